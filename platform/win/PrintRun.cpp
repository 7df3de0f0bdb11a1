/*
 * Carries one print from the painter's start to its end, with a detour for PDF files. When the
 * constructor finds a PDF printer with a file name, begin() points it at a temporary file, and
 * end() passes to finishPdf(), which reads that file back, checks it, mends it and writes it under
 * the user's name. Other devices are painted directly. The calls go constructor, begin(),
 * painting, end(); m_outcome carries the result between them, and failed() is the way out for each
 * failure.
 */
#include "platform/win/PrintRun.h"

#include "platform/win/PdfText.h"

#include "core/DiagnosticLog.h"
#include "core/WholeFile.h"

#include <QByteArrayView>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryFile>

namespace platform::win {
namespace {

// The number written from `at` on, after blanks; -1 when there is none.
qsizetype numberAt(QByteArrayView bytes, qsizetype &at)
{
    // Stops on the first byte that is no digit and leaves `at` there, so that successive calls
    // read "0 6" as 0 and then 6. Without digits, or with a number too large, the conversion fails
    // and gives -1.
    while (at < bytes.size() && (bytes[at] == ' ' || bytes[at] == '\r' || bytes[at] == '\n'))
        ++at;
    const qsizetype first = at;
    while (at < bytes.size() && bytes[at] >= '0' && bytes[at] <= '9')
        ++at;
    bool ok = false;
    const qsizetype number = bytes.sliced(first, at - first).toLongLong(&ok);
    return ok ? number : -1;
}

}  // namespace

bool isWholePdf(const QByteArray &pdf)
{
    const QByteArrayView bytes(pdf);
    if (!bytes.startsWith("%PDF-") || !pdf.trimmed().endsWith("%%EOF"))
        return false;
    // The last "startxref" counts, as the file's end is what names the table; 9 is the length of
    // that word.
    qsizetype at = pdf.lastIndexOf("startxref");
    if (at < 0)
        return false;
    at += 9;
    const qsizetype table = numberAt(bytes, at);
    if (table < 0 || table >= bytes.size() || !bytes.sliced(table).startsWith("xref"))
        return false;
    // Subsections "first count", then entries of twenty bytes: offset, generation, "n" or "f".
    at = table + 4;
    for (;;) {
        const qsizetype lineStart = at;
        const qsizetype first = numberAt(bytes, at);
        // No number here means that the subsections are over. The position goes back so that the
        // check after the loop can look for "trailer".
        if (first < 0) {
            at = lineStart;
            break;
        }
        const qsizetype count = numberAt(bytes, at);
        if (count < 0)
            return false;
        while (at < bytes.size() && bytes[at] != '\n')
            ++at;
        ++at;
        for (qsizetype i = 0; i < count; ++i, at += 20) {
            if (at + 20 > bytes.size())
                return false;
            // In an entry the offset fills bytes 0 to 9, the generation 11 to 15, and the letter
            // stands at 17. Free entries point at no object and are passed over.
            if (bytes[at + 17] != 'n')
                continue;
            qsizetype offsetAt = at;
            const qsizetype offset = numberAt(bytes.first(at + 10), offsetAt);
            // The blank is part of the match: in a subsection starting at 0, entry 1 needs "1 " at
            // its offset, and "12 0 obj" does not pass for it.
            const QByteArray object = QByteArray::number(first + i) + ' ';
            if (offset < 0 || offset >= bytes.size() || !bytes.sliced(offset).startsWith(object))
                return false;
        }
    }
    while (at < bytes.size() && (bytes[at] == ' ' || bytes[at] == '\r' || bytes[at] == '\n'))
        ++at;
    return bytes.sliced(at).startsWith("trailer");
}

PrintRun::PrintRun(QPagedPaintDevice &device) : m_device(device)
{
    // The file must be chosen before the run is built: a PDF printer without a name is treated
    // here like any other device.
    auto *printer = dynamic_cast<QPrinter *>(&device);
    if (printer && printer->outputFormat() == QPrinter::PdfFormat && !printer->outputFileName().isEmpty()) {
        m_pdf = printer;
        m_file = printer->outputFileName();
    }
}

PrintRun::~PrintRun()
{
    restoreFile();
}

QString PrintRun::printerName() const
{
    const auto *printer = dynamic_cast<const QPrinter *>(&m_device);
    return printer ? printer->printerName() : QString();
}

PrintTarget PrintRun::failed(const QString &why)
{
    // The printer gets its name back before the temporary file is dropped, and dropping it deletes
    // it from the disk.
    restoreFile();
    m_aside.reset();
    m_outcome = {PrintTarget::Failed, why, QString()};
    return m_outcome;
}

void PrintRun::restoreFile()
{
    // A printer still being painted on keeps its present name.
    if (m_pdf && m_pdf->outputFileName() != m_file && !m_pdf->paintingActive())
        m_pdf->setOutputFileName(m_file);
}

bool PrintRun::begin(QPainter &painter)
{
    if (m_pdf) {
        const QFileInfo file(m_file);
        if (!file.absoluteDir().exists()) {
            failed(QStringLiteral("ﾌｫﾙﾀﾞ \"%1\" がありません").arg(file.absolutePath()));
            return false;
        }
        const QString cannotWrite = QStringLiteral("ﾌｧｲﾙ \"%1\" に書き込めません").arg(file.absoluteFilePath());
        // An existing folder of that name or a read-only file is refused before anything is
        // painted.
        if (file.exists() && (!file.isFile() || !file.isWritable())) {
            failed(cannotWrite);
            return false;
        }
        // The name keeps ".pdf" last, so that the printer stays a PDF printer.
        m_aside = std::make_unique<QTemporaryFile>(file.absolutePath() + QStringLiteral("/.") + file.fileName() +
                                                   QStringLiteral(".XXXXXX.pdf"));
        if (!m_aside->open()) {
            failed(cannotWrite);
            return false;
        }
        // Closing keeps the file and its unique name, while the printer opens it by name for
        // itself. It is deleted when m_aside goes.
        m_aside->close();
        m_pdf->setOutputFileName(m_aside->fileName());
    }
    if (painter.begin(&m_device)) {
        // Set in advance: end() returns this value unchanged when all goes well. For a device that
        // is no PDF file, m_file is empty.
        m_outcome = {PrintTarget::Ready, QString(), m_file};
        return true;
    }
    if (m_pdf)
        failed(QStringLiteral("ﾌｧｲﾙ \"%1\" に書き込めません").arg(QFileInfo(m_file).absoluteFilePath()));
    else
        failed(QStringLiteral("ﾌﾟﾘﾝﾀ \"%1\" で印刷を始められません").arg(printerName()));
    return false;
}

PrintTarget PrintRun::end(QPainter &painter)
{
    // Covers a begin() that failed, and one never called, since a PrintTarget starts as Failed.
    if (m_outcome.state != PrintTarget::Ready)
        return m_outcome;
    // The PDF is complete only once the painter has ended, so this comes before the file is read
    // back.
    const bool ended = painter.end();
    if (m_pdf)
        return ended ? finishPdf() : failed(QStringLiteral("ﾌｧｲﾙ \"%1\" を書き終えられませんでした").arg(m_file));
    if (!ended)
        return failed(QStringLiteral("ﾌﾟﾘﾝﾀ \"%1\" で印刷を終えられませんでした").arg(printerName()));
    return m_outcome;
}

PrintTarget PrintRun::finishPdf()
{
    restoreFile();
    QFile written(m_aside->fileName());
    if (!written.open(QIODevice::ReadOnly))
        return failed(QStringLiteral("ﾌｧｲﾙ \"%1\" を読み直せません: %2").arg(m_file, written.errorString()));
    const QByteArray pdf = written.readAll();
    written.close();
    // Gone before the file is written under its name: a full disk needs room for one copy only.
    m_aside.reset();
    if (!isWholePdf(pdf))
        return failed(QStringLiteral("ﾌｧｲﾙ \"%1\" を最後まで書き込めませんでした (ﾃﾞｨｽｸの空きを確認して下さい)").arg(m_file));
    QByteArray mended = PdfText::withIdeographs(pdf);
    // A mend that broke the file would lose the print for the sake of its search text.
    if (mended != pdf && !isWholePdf(mended)) {
        core::DiagnosticLog::write(QStringLiteral("PrintRun"), QStringLiteral("finishPdf"),
                                   QStringLiteral("the text maps of %1 were left as written").arg(m_file));
        mended = pdf;
    }
    core::WriteFailure failure;
    if (!core::writeWholeFile(m_file, mended, failure))
        return failed(failure.message());
    return m_outcome;
}

}  // namespace platform::win

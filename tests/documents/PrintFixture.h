// What the page view's tests share: printers that write one PDF file per print job, a print
// dialog that answers as scripted, what pdfinfo and pdftotext make of the files, and a
// document of numbered pages under a header.
#pragma once

#include "EditorFixture.h"

#include "documents/print/PrnDialog.h"
#include "documents/print/sbTvw.h"
#include "platform/win/Printers.h"
#include "tests/support/Waits.h"

#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace documents_test {

// Each job on printer "name" writes "<folder>/<name>-<job>.pdf", jobs counted from 1.
class JobPdfPrinters : public platform::win::PrinterList {
public:
    explicit JobPdfPrinters(QStringList names, QString current = QString()) : m_names(std::move(names))
    {
        platform::win::setPrinterList(this);
        platform::win::setCurrentPrinter(current.isEmpty() ? m_names.value(0) : current);
    }
    ~JobPdfPrinters() override { platform::win::setPrinterList(nullptr); }
    QStringList names() const override { return m_names; }
    QString defaultName() const override { return m_names.value(0); }
    bool select(QPrinter &printer, const QString &name) const override
    {
        if (!m_names.contains(name))
            return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_folder.filePath(name + u'-' + QString::number(++m_jobs) + QStringLiteral(".pdf")));
        return true;
    }
    // The files the jobs wrote, in order (selecting a printer counts as a job until it prints).
    QStringList jobs() const
    {
        QStringList files;
        for (int n = 1; n <= m_jobs; ++n)
            for (const QString &name : m_names)
                if (QFile::exists(m_folder.filePath(name + u'-' + QString::number(n) + QStringLiteral(".pdf"))))
                    files << m_folder.filePath(name + u'-' + QString::number(n) + QStringLiteral(".pdf"));
        return files;
    }

private:
    QStringList m_names;
    QTemporaryDir m_folder;
    mutable int m_jobs = 0;
};

// Answers every print dialog with the scripted answer and notes how it was asked.
class ScriptedPrintDialog : public documents::PrnDialog {
public:
    ScriptedPrintDialog() { documents::setPrnDialog(this); }
    ~ScriptedPrintDialog() override { documents::setPrnDialog(nullptr); }
    documents::PrnDialogAnswer exec(QPrinter &printer, bool setup, int pageCount, QWidget *) const override
    {
        asked.push_back({setup, pageCount, printer.pageLayout()});
        return answer;
    }
    struct Asked {
        bool setup;
        int pageCount;
        QPageLayout layout;
    };
    documents::PrnDialogAnswer answer;
    mutable std::vector<Asked> asked;
};

inline bool havePdfTools()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty()
           && !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

inline QString runTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(testing_support::waitCeilingMs());
    return QString::fromUtf8(process.readAllStandardOutput());
}

inline int pdfPages(const QString &pdf)
{
    const auto match = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(runTool(QStringLiteral("pdfinfo"), {pdf}));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// The first page's size in points, rounded.
inline QSize pdfPageSize(const QString &pdf)
{
    const auto match = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+)")).match(runTool(QStringLiteral("pdfinfo"), {pdf}));
    return match.hasMatch() ? QSize(qRound(match.captured(1).toDouble()), qRound(match.captured(2).toDouble())) : QSize();
}

inline QString pdfText(const QString &pdf)
{
    // As a reader's search and copy find it: no radical stands for a kanji.
    return runTool(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf, QStringLiteral("-")});
}

// Pages "Page A", "Page B", ... of a page each under the header text (letters: the PDF text
// layer of the test fonts loses digits).
inline void fillPages(TxControl &control, int pages, const QString &header = QStringLiteral("Header ABC"))
{
    control.setHeaderFooterFlags(1);
    control.editHeaderFooter(1);
    control.setSelText(header);
    control.editHeaderFooter(0);
    QString text;
    for (int page = 1; page <= pages; ++page) {
        if (page > 1)
            text += QChar(12) + QStringLiteral("\n");  // the break ends its page after its paragraph
        const QChar letter(u'A' + page - 1);
        text += QStringLiteral("Page ") + letter + QStringLiteral("\nline two of page ") + letter;
    }
    control.setSelText(text);
}

}  // namespace documents_test

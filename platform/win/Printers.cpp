/*
 * Decides which printer a print uses and, for a PDF, which file it goes to. aimPrinter() lets the
 * list in force select the device, then chooseOutputFile() looks at the resulting output format
 * and asks for a path if a PDF has none. The list, the current printer and the file asker are
 * globals without a lock, each with a fallback while nothing is set.
 */
#include "platform/win/Printers.h"

#include "core/Messages.h"

#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>

namespace platform::win {
namespace {

const PrinterList *g_installed = nullptr;
QString g_current;
// Kept apart from the name, so that until a choice is made the default printer is looked up afresh
// on each call.
bool g_currentChosen = false;
PdfFileAsker g_pdfFileAsker;

// The dialog gives a name typed without an extension its ".pdf" before it asks about replacing.
QString askWithSaveDialog(const QString &suggested, QWidget *owner)
{
    QFileDialog dialog(owner, QStringLiteral("PDF ﾌｧｲﾙに印刷"), suggested, QStringLiteral("PDF (*.pdf)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.selectFile(suggested);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

// "<job>_<yyyymmdd>.pdf" in the documents folder, or in the home folder when there is none.
// A separator in the job's name must not move the file elsewhere.
QString suggestedPdfFile(const QString &jobName)
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The platform may name a documents folder that does not exist, hence the check on the disk.
    const QDir folder(!documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath());
    QString name = jobName.trimmed();
    name.replace(u'/', u'_');
    // A job "a/b" gives "a_b_" and the date. An empty name becomes "print" and ".x" becomes
    // "print.x", so the file never starts with a dot.
    if (name.isEmpty() || name.startsWith(u'.'))
        name.prepend(QStringLiteral("print"));
    return folder.filePath(name + u'_' + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".pdf"));
}

}  // namespace

QString pdfFilePrinterName()
{
    return QStringLiteral("PDF file");
}

QStringList PrinterList::names() const
{
    const QStringList installed = QPrinterInfo::availablePrinterNames();
    return installed.isEmpty() ? QStringList{pdfFilePrinterName()} : installed;
}

QString PrinterList::defaultName() const
{
    const QString name = QPrinterInfo::defaultPrinterName();
    return name.isEmpty() ? names().value(0) : name;
}

bool PrinterList::select(QPrinter &printer, const QString &name) const
{
    if (!names().contains(name))
        return false;
    // A platform printer that happens to bear this name goes before the built-in PDF output.
    if (name == pdfFilePrinterName() && QPrinterInfo::printerInfo(name).isNull()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        return true;
    }
    printer.setPrinterName(name);
    return true;
}

const PrinterList &printerList()
{
    static const PrinterList platform;
    return g_installed ? *g_installed : platform;
}

void setPrinterList(const PrinterList *list)
{
    g_installed = list;
    // A name chosen from the former list may not exist in the new one, so the choice is dropped.
    g_currentChosen = false;
}

QString currentPrinter()
{
    return g_currentChosen ? g_current : printerList().defaultName();
}

void setCurrentPrinter(const QString &name)
{
    g_current = name;
    g_currentChosen = true;
}

PrintTarget aimPrinter(QPrinter &printer, const QString &name, const QString &jobName, QWidget *owner)
{
    // Selecting comes first because it can change the output format, on which the choice of a file
    // depends.
    if (!printerList().select(printer, name))
        return {PrintTarget::Failed, QStringLiteral("ﾌﾟﾘﾝﾀ \"%1\" がありません").arg(name), QString()};
    return chooseOutputFile(printer, jobName, owner);
}

PrintTarget chooseOutputFile(QPrinter &printer, const QString &jobName, QWidget *owner)
{
    if (printer.outputFormat() != QPrinter::PdfFormat)
        return {PrintTarget::Ready, QString(), QString()};
    // The name stays on the printer after a print, so a printer object used again writes to the
    // same file without asking.
    if (!printer.outputFileName().isEmpty())
        return {PrintTarget::Ready, QString(), printer.outputFileName()};
    QString path = (g_pdfFileAsker ? g_pdfFileAsker : askWithSaveDialog)(suggestedPdfFile(jobName), owner);
    if (path.isEmpty())
        return {PrintTarget::Cancelled, QString(), QString()};
    // Any suffix counts: "report" becomes "report.pdf", but "report.v2" stays as it is. The longer
    // name is a different file, which the asker has not checked.
    if (QFileInfo(path).suffix().isEmpty()) {
        path += QStringLiteral(".pdf");
        bool refused = false;
        if (QFileInfo::exists(path))
            Sys::syMsgBox(QStringLiteral("問合:%1 は既にあります。上書きしますか?").arg(QFileInfo(path).fileName()), &refused);
        if (refused)
            return {PrintTarget::Cancelled, QString(), QString()};
    }
    // Reached only when nothing was cancelled; until here the printer is unchanged.
    printer.setOutputFileName(path);
    return {PrintTarget::Ready, QString(), path};
}

void setPdfFileAsker(PdfFileAsker asker)
{
    g_pdfFileAsker = std::move(asker);
}

}  // namespace platform::win

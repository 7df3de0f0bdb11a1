#include "platform/win/Printers.h"

#include <QDir>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>

namespace platform::win {
namespace {

const PrinterList *g_installed = nullptr;
QString g_current;
bool g_currentChosen = false;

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
    if (name == pdfFilePrinterName() && QPrinterInfo::printerInfo(name).isNull()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        if (printer.outputFileName().isEmpty()) {
            const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
            printer.setOutputFileName(QDir(folder.isEmpty() ? QDir::homePath() : folder).filePath(QStringLiteral("print.pdf")));
        }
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

}  // namespace platform::win

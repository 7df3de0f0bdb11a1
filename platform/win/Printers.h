// The printers the program offers and its current printer. The program lists the platform's
// printers, or one printer that writes a PDF file when none is installed; tests install a list
// of their own whose printers write PDF files.
#pragma once

#include <QString>
#include <QStringList>

class QPrinter;

namespace platform::win {

class PrinterList {
public:
    virtual ~PrinterList() = default;
    // Device names in the platform's order.
    virtual QStringList names() const;
    virtual QString defaultName() const;
    // Points the printer at the named device; false when there is no such printer.
    virtual bool select(QPrinter &printer, const QString &name) const;
};

// The printer offered when the platform has none: it writes a PDF file, by default in the
// user's documents folder.
QString pdfFilePrinterName();

// The installed list; the platform's while none is installed. The object must outlive its
// installation.
const PrinterList &printerList();
void setPrinterList(const PrinterList *list);

// The device name of the program's current printer: the default printer until a preview
// chooses another.
QString currentPrinter();
void setCurrentPrinter(const QString &name);

}  // namespace platform::win

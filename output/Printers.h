// The printers the print previews offer and the program's current printer. The program lists
// the platform's printers; tests install a list of their own whose printers write PDF files.
#pragma once

#include <QString>
#include <QStringList>

class QPrinter;

namespace output {

class PrinterList {
public:
    virtual ~PrinterList() = default;
    // Device names in the platform's order.
    virtual QStringList names() const;
    virtual QString defaultName() const;
    // Points the printer at the named device; false when there is no such printer.
    virtual bool select(QPrinter &printer, const QString &name) const;
};

// The installed list; the platform's while none is installed. The object must outlive its
// installation.
const PrinterList &printerList();
void setPrinterList(const PrinterList *list);

// The device name of the program's current printer: the default printer until a preview
// chooses another.
QString currentPrinter();
void setCurrentPrinter(const QString &name);

}  // namespace output

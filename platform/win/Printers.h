// The printers the program offers and its current printer. The program lists the platform's
// printers, or one printer that writes a PDF file when none is installed; tests install a list
// of their own whose printers write PDF files.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QPrinter;
class QWidget;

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

// The printer offered when the platform has none: it writes a PDF file that the user names
// for each print.
QString pdfFilePrinterName();

// The installed list; the platform's while none is installed. The object must outlive its
// installation.
const PrinterList &printerList();
void setPrinterList(const PrinterList *list);

// The device name of the program's current printer: the default printer until a preview
// chooses another.
QString currentPrinter();
void setCurrentPrinter(const QString &name);

// What became of aiming a printer at a device for one print, and of the print itself (PrintRun):
// ready or done, refused by the user (no file chosen), or impossible, with the reason in words
// for the user.
struct PrintTarget {
    enum State { Ready, Cancelled, Failed };
    State state = Failed;
    QString why;
    QString file;  // the PDF the print goes to, when it goes to a file
};

// Points the printer at the named device for one print of a job, then chooses its file.
PrintTarget aimPrinter(QPrinter &printer, const QString &name, const QString &jobName, QWidget *owner);
// A printer writing a PDF without a file asks where this print goes, suggesting the job's name
// and the date in the documents folder; a file chosen before (a print dialog's) stays. A name
// given without an extension gets ".pdf", and when a file of that name exists the user is asked
// before it is replaced (the dialog asked about the name as given).
PrintTarget chooseOutputFile(QPrinter &printer, const QString &jobName, QWidget *owner);

// Asks for a PDF file's path with the suggested one filled in; empty when the user cancelled.
// The desktop's save dialog unless a test installs its own (nullptr restores it).
using PdfFileAsker = std::function<QString(const QString &suggested, QWidget *owner)>;
void setPdfFileAsker(PdfFileAsker asker);

}  // namespace platform::win

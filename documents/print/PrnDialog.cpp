/*
 * Shows Qt's print dialog on a printer already set up and turns what the printer then holds into a
 * plain answer, unless another dialog has been installed.
 */
#include "documents/print/PrnDialog.h"

#include "platform/win/Printers.h"

#include <QPrintDialog>
#include <QPrinter>

namespace documents {

namespace {

const PrnDialog *g_installed = nullptr;

}  // namespace

PrnDialogAnswer PrnDialog::exec(QPrinter &printer, bool setup, int pageCount, QWidget *owner) const
{
    QPrintDialog dialog(&printer, owner);
    if (setup) {
        dialog.setWindowTitle(QStringLiteral("ﾌﾟﾘﾝﾀの設定"));
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    } else {
        dialog.setMinMax(1, pageCount);
        // Presets the whole document as the range shown when the dialog opens.
        printer.setFromTo(1, pageCount);
    }
    const bool toFile = printer.outputFormat() == QPrinter::PdfFormat;
    dialog.setOption(QAbstractPrintDialog::PrintToFile, toFile);
    PrnDialogAnswer answer;
    answer.confirmed = dialog.exec() == QDialog::Accepted;
    // A cancelled dialog leaves the answer's defaults, so a caller must check confirmed before
    // using the rest.
    if (!answer.confirmed)
        return answer;
    answer.deviceName = printer.outputFormat() == QPrinter::PdfFormat ? QString() : printer.printerName();
    // The format is read again above because the dialog may change it; a printer that began as PDF
    // and yields no device name gets the PDF-file printer's.
    if (toFile && answer.deviceName.isEmpty())
        answer.deviceName = platform::win::pdfFilePrinterName();
    // Any choice other than an explicit page range is answered as 1 to pageCount.
    const bool range = printer.printRange() == QPrinter::PageRange;
    answer.first = range ? printer.fromPage() : 1;
    answer.last = range ? printer.toPage() : pageCount;
    answer.copies = printer.copyCount();
    return answer;
}

const PrnDialog &prnDialog()
{
    static const PrnDialog platform;
    return g_installed ? *g_installed : platform;
}

void setPrnDialog(const PrnDialog *dialog)
{
    g_installed = dialog;
}

}  // namespace documents

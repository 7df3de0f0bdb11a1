// The print dialog and its print-setup variant as the page view reaches them: Qt's print dialog
// in the program, a scripted answer in tests.
#pragma once

#include <QString>

class QPrinter;
class QWidget;

namespace documents {

struct PrnDialogAnswer {
    bool confirmed = false;
    // The device the user chose; empty when the dialog printed to a file of its own choosing.
    QString deviceName;
    int first = 1;
    int last = 1;
    int copies = 1;
};

class PrnDialog {
public:
    virtual ~PrnDialog() = default;
    // The printer comes set up from the settings record; the page range is offered from 1 to
    // pageCount (not in the setup variant). Printing to a file stays offered only for the
    // program's PDF-file printer.
    virtual PrnDialogAnswer exec(QPrinter &printer, bool setup, int pageCount, QWidget *owner) const;
};

// The installed dialog; Qt's while none is installed. The object must outlive its installation.
const PrnDialog &prnDialog();
void setPrnDialog(const PrnDialog *dialog);

}  // namespace documents

// The application's postcode and address completion, as the dialogs without a controller of
// their own (sbKhF, sbDnp) ask it: postcode, address lines 1 and 2 and workplace by reference,
// then the cell's left, top and height in screen twips, so that its choice shows below the
// cell. An empty postcode afterwards is no answer. Without one installed nothing is completed.
#pragma once

#include <QPoint>
#include <QString>

#include <functional>

class QWidget;

namespace windows {

using AddressCompletion = std::function<void(QString &postcode, QString &address1, QString &address2,
                                             QString &workplace, int left, int top, int height)>;
AddressCompletion &usAdComp();

// A point of a view given in twips from the view's own corner (as GtCllPs gives the active
// cell), in screen twips.
QPoint screenTwips(const QWidget &view, int left, int top);

// Asks the completion on the field sFL ("sa郵便" with a postcode and the workplace, or "sz住所1"
// with the address lines and the workplace) of a record whose cells `cell` reads, the cell at left, top and height in screen twips. True
// with the four texts when a postcode came back.
struct AddressTexts {
    QString postcode, address1, address2, workplace;
};
bool completeAddress(const QString &sFL, const std::function<QString(const QString &field)> &cell,
                     int left, int top, int height, AddressTexts &answer);

}  // namespace windows

// What the settings editor Fe00 asks of the controller of its job and what it tells it: the keys
// shown with their group headings, a pick list for a setting, and two notices. The window owns
// this interface; an application derives from it and installs a maker (Fe00ControllerFactory).
#pragma once

#include "windows/frame/ControllerFactory.h"
#include "windows/lists/ListController.h"

#include <QString>

namespace admin {

class Fe00;

class Fe00Controller : public windows::ListController {
public:
    // The keys shown, joined by ","; the headings as key + "," + heading + ":" each.
    virtual void SetUsr(QString &sFds, QString &sPr);

    // Events, in their declared order.
    // A look-up for the setting sFld whose value text is sEn: sSQ may become look-up SQL or a
    // fixed pick list, caption + "⇒" + items joined by ",".
    virtual void eAskSQ(QString &sFld, QString &sEn, QString &sSQ);
    // The window entered the edited state on the row with this caption.
    virtual void eUdtMsg(QString &sTx);
    // The installation table was saved.
    virtual void eChkUdt();
};

using Fe00ControllerFactory = windows::ControllerFactory<Fe00Controller, Fe00>;

}  // namespace admin

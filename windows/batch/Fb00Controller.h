// What the bulk-registration window Fb00 asks of the controller of its job: the label's text and
// the run. The window owns this interface; an application derives from it and installs a maker
// (Fb00ControllerFactory).
#pragma once

#include "windows/frame/ControllerFactory.h"
#include "windows/lists/ListController.h"

#include <QString>

namespace windows {

class Fb00;

class Fb00Controller : public ListController {
public:
    // The text after the label's "  ■".
    virtual QString sGtLbl();
    // The registration.
    virtual void dtRet();
};

using Fb00ControllerFactory = ControllerFactory<Fb00Controller, Fb00>;

}  // namespace windows

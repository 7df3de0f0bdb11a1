// What the batch-run window Fb10 asks of the controller of its job: the list's statement and the
// local tools at set-up, and the run itself. The window owns this interface; an application
// derives from it and installs a maker (Fb10ControllerFactory).
#pragma once

#include "windows/frame/ControllerFactory.h"
#include "windows/lists/ListController.h"

#include <QString>

namespace windows {

class Fb10;

class Fb10Controller : public ListController {
public:
    // The statement of the records the job touches and the tools menu's "|" list.
    virtual void SetUsr(QString &sSQ, QString &sLc);
    // The run: logs through the window's LstMsg, and at its end leaves the busy state before it
    // gives the window fnMenu(5, 0) to read the list again.
    virtual void RetDt();
};

using Fb10ControllerFactory = ControllerFactory<Fb10Controller, Fb10>;

}  // namespace windows

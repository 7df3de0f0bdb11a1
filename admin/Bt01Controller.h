// What the batch-job window Bt01 asks of the controller of its job: the job list and the two
// counter options at set-up, and the run of a job that the window does not know itself. The
// window owns this interface; the application derives from it and installs a maker.
#pragma once

#include "windows/frame/ControllerFactory.h"
#include "windows/lists/ListController.h"

#include <QString>

namespace admin {

class Bt01;

class Bt01Controller : public windows::ListController {
public:
    // The job list: entries "caption:description" joined by ","; an entry without description
    // is a separator row. bDoki and bRept admit the counters of km同期 and kr帳票 to the number
    // re-synchronisation.
    virtual void SetUsr(QString &sJb, bool &bDoki, bool &bRept);
    // Runs the application's job of that caption; sets bEr when it failed.
    virtual void BatAct(const QString &sJb, bool &bEr);
};

using Bt01ControllerFactory = windows::ControllerFactory<Bt01Controller, Bt01>;

}  // namespace admin

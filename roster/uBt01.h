// uBt01, the controller of the batch-job window for the job "一括": the seven built-in jobs in
// their order and both counter options off. The roster adds no job of its own.
#pragma once

#include "admin/Bt01Controller.h"

namespace roster {

class uBt01 final : public admin::Bt01Controller {
public:
    void SetUsr(QString &sJb, bool &bDoki, bool &bRept) override;
    void BatAct(const QString &sJb, bool &bEr) override;

    // The job list of "一括".
    static QString jobList();
};

}  // namespace roster

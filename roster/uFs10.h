// uFs10, the controller of the six person lists shown in the search list window: per job the
// list statement and the standard conditions of a person list. No job has a pick list or a
// sort list, so each list is ordered by its first column.
#pragma once

#include "windows/Fs10Controller.h"

namespace roster {

class uFs10 final : public windows::Fs10Controller {
public:
    void SetUsr(QString &sJk, QString &sSQ, QString &sJK1, QString &sJK2, QString &sSrt, float &gRwHi, QString &sFmr,
                QString &sGrp) override;
    void SetLcMnu(QString &sLc) override;
    void RetLcMnu(QString &sCp) override;

    // The list statement of a job; empty for a job outside the six.
    static QString listSql(const QString &job);
};

}  // namespace roster

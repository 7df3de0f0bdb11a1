// vKhE, the controller of the master maintenance dialog for the roster: per master of the person
// ledger the edit mode, the condition definition and the SELECT (for the staff master its table
// with the alias N, which the dialog turns into a SELECT).
#pragma once

#include "windows/dialogs/sbKhEController.h"

namespace roster {

class vKhE final : public windows::sbKhEController {
public:
    explicit vKhE(windows::sbKhE &window) : mFrm(window) {}

    void SetUsr(QString &sTb, std::int16_t &iEd, QString &sJk, QString &sSQ, QString &sLk, QString &sUnLk) override;
    void SetDef(bool bAftAct) override;
    // A code still used by persons is marked deleted only after the user agreed.
    void eKhEDelRw(std::int32_t &nRw, bool &bCn) override;

private:
    windows::sbKhE &mFrm;
    QString m_master;  // the master's word: "担当", "区分1", …; empty for another table
};

}  // namespace roster

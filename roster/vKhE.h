// vKhE, the controller of the master maintenance dialog for the roster: per master of the person
// ledger the edit mode, the condition definition and the SELECT (for the staff master its table
// with the alias N, which the dialog turns into a SELECT).
#pragma once

#include "windows/sbKhEController.h"

namespace roster {

class vKhE final : public windows::sbKhEController {
public:
    void SetUsr(QString &sTb, std::int16_t &iEd, QString &sJk, QString &sSQ, QString &sLk, QString &sUnLk) override;
    void SetDef(bool bAftAct) override;
};

}  // namespace roster

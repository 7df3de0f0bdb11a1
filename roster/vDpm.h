// vDpm and vDpF, the controllers of the two table maintenance dialogs on the person table: the
// person statements, the end of set-up (the condition dialog also takes the list window's filled
// conditions), the answers to the editor's questions, and the prefecture from a new telephone number.
#pragma once

#include "windows/dialogs/TableMaintenanceController.h"

namespace roster {

class vDpm final : public windows::sbDpmController {
public:
    explicit vDpm(windows::sbDpm &window) : mFrm(window) {}

    void SetUsr(const QString &sTb, QString &sJk, QString &sWhr, QString &sFL, QString &sQK, QString &sQD,
                QString &sEnb, bool &bHno) override;
    void SetDef() override;
    void eDnpAsk(QString &sFL, QString &sEn, QString &sQ, QString &sNxt, std::int16_t &iAns, bool &bMs) override;
    void eDnpChng(core::Variant &vVL, QString &sCel, bool &bAsk) override;

private:
    windows::sbDpm &mFrm;
};

class vDpF final : public windows::sbDpFController {
public:
    explicit vDpF(windows::sbDpF &window) : mFrm(window) {}

    void SetUsr(const QString &sTb, QString &sWhr, QString &sFL, QString &sQK, QString &sQD, QString &sEnb,
                bool &bHno) override;
    void SetDef() override;
    void eDnpAsk(QString &sFL, QString &sEn, QString &sQ, QString &sNxt, std::int16_t &iAns, bool &bMs) override;
    void eDnpChng(core::Variant &vVL, QString &sCel, bool &bAsk) override;

private:
    windows::sbDpF &mFrm;
};

}  // namespace roster

// What the table maintenance dialogs (with a condition bar, sbDpm, or a reading search, sbDpF) ask
// of their controller and what they tell it: the table's statements and layout name once while
// they load, the end of set-up, and the editor's questions and changes relayed one to one. The
// dialogs own these interfaces; an application derives from them and installs a maker.
#pragma once

#include "windows/frame/ControllerFactory.h"

#include "core/Variant.h"

#include <QString>

#include <cstdint>

namespace windows {

class sbDpm;
class sbDpF;

// What both dialogs relay; every member is absent.
class TableMaintenanceController {
public:
    virtual ~TableMaintenanceController() = default;

    // After the views and keys are set up.
    virtual void SetDef();
    // The editor's eAsk, eChng, ePrUdt and eAftUdt, with the same arguments.
    virtual void eDnpAsk(QString &sFL, QString &sEn, QString &sQ, QString &sNxt, std::int16_t &iAns, bool &bMs);
    virtual void eDnpChng(core::Variant &vVL, QString &sCel, bool &bAsk);
    virtual void eDnpPrUdt(QString &sEd, QString &vKy);
    virtual void eDnpAftUdt(QString &sEd, QString &vKy);
};

class sbDpmController : public TableMaintenanceController {
public:
    // For table sTb: the condition definition, the editor's key condition (one "?"), its layout
    // name, the list and editor statements, the editor's enterable fields and whether a new
    // record takes the next number of the table's counter.
    virtual void SetUsr(const QString &sTb, QString &sJk, QString &sWhr, QString &sFL, QString &sQK, QString &sQD,
                        QString &sEnb, bool &bHno);
};

class sbDpFController : public TableMaintenanceController {
public:
    // As sbDpmController without the condition definition.
    virtual void SetUsr(const QString &sTb, QString &sWhr, QString &sFL, QString &sQK, QString &sQD, QString &sEnb,
                        bool &bHno);
};

using sbDpmControllerFactory = ControllerFactory<sbDpmController, sbDpm>;
using sbDpFControllerFactory = ControllerFactory<sbDpFController, sbDpF>;

}  // namespace windows

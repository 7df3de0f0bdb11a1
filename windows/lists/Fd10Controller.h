// What the checked list window Fd10 asks of the controller of its job and what it tells it: the
// job's definitions, the resolution of a pick-list item that begins with "?", the list window
// hooks and its three events as direct calls. The window owns this interface; an application
// derives from it and installs a maker (Fd10ControllerFactory).
#pragma once

#include "windows/frame/ControllerFactory.h"
#include "windows/lists/ListController.h"

#include "data/FieldRowArray.h"

#include <QString>

namespace windows {

class Fd10;

class Fd10Controller : public ListController {
public:
    // The condition definition, the rows' SELECT, the pick list's captions and values ("|"
    // lists; both empty: no pick list), the rows' layout template, the sort fields (comma list)
    // and whether the rows are for reference only. Called once, at set-up.
    virtual void SetUsr(QString &sJk, QString &sSQ, QString &sJK1, QString &sJK2, QString &sFL, QString &sSrt,
                        bool &bVew);
    // A pick-list value beginning with "?": replaced by its WHERE clause. Left as it is, the
    // extraction stops.
    virtual void GetWhrE(QString &sWhr);

    // Events, in their declared order.
    // An extraction starts, before the conditions are read.
    virtual void eBfrSelect();
    // Rows were extracted and the status text set.
    virtual void eAftrSelect();
    // Rows read for reference are about to be shown (field first, then row); the values may change.
    virtual void eAftSAry(data::FieldRowArray &vAry);
};

using Fd10ControllerFactory = ControllerFactory<Fd10Controller, Fd10>;

}  // namespace windows

// What the master maintenance dialog sbKhE asks of the controller of its masters: for a table
// name, the edit mode, the condition definition, the SELECT (or a table name with its alias)
// and the fields to protect and to leave free; a hook after loading and after 初期化, and one
// before a row is marked deleted. The dialog owns this interface; an application derives from it
// and installs a maker.
#pragma once

#include "windows/frame/ControllerFactory.h"

#include <QString>

#include <cstdint>

namespace windows {

class sbKhE;

class sbKhEController {
public:
    virtual ~sbKhEController() = default;

    // An output the controller does not set stays as the dialog passed it (empty, 0).
    virtual void SetUsr(QString &sTb, std::int16_t &iEd, QString &sJk, QString &sSQ, QString &sLk, QString &sUnLk);
    // false at the end of loading, true after 初期化.
    virtual void SetDef(bool bAftAct);
    // Before row nRw of the table is marked deleted; bCn true keeps it.
    virtual void eKhEDelRw(std::int32_t &nRw, bool &bCn);
};

using sbKhEControllerFactory = ControllerFactory<sbKhEController, sbKhE>;

}  // namespace windows

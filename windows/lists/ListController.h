// The hooks every list window calls on its controller, whatever the window: the local tools menu
// and the end of set-up. Each window's own controller interface adds its set-up values and its
// events. Every member answers "absent": the arguments stay as the window passed them.
#pragma once

#include <QString>

namespace windows {

class ListController {
public:
    virtual ~ListController() = default;

    // The tools menu's captions joined by "|" ("-" a separator line); empty for no tools menu.
    virtual void SetLcMnu(QString &sLc);
    // A tools item was chosen: its caption cut before its first "(".
    virtual void RetLcMnu(QString &sCp);
    // After set-up; bAftAct is true when the window was cleared again later.
    virtual void SetDef(bool bAftAct);
};

}  // namespace windows

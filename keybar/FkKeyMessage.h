// One key event as the keyboard hook hands it to the controls: which key, whether it goes up,
// whether it is an automatic repeat of a held key, and the modifiers the event carries.
#pragma once

#include <Qt>

namespace keybar {

struct FkKeyMessage {
    int key = 0;  // Qt::Key
    bool goingUp = false;
    bool autoRepeat = false;
    Qt::KeyboardModifiers modifiers = {};

    bool isShiftOrCtrl() const { return key == Qt::Key_Shift || key == Qt::Key_Control; }
    // The keys the hook looks at: F1 to F24, Shift, Ctrl and Alt.
    bool isHookKey() const { return (key >= Qt::Key_F1 && key <= Qt::Key_F24) || isShiftOrCtrl() || key == Qt::Key_Alt; }
    // 1 to 12 for F1 to F12, else 0.
    static int functionKeyNumber(int key) { return key >= Qt::Key_F1 && key <= Qt::Key_F12 ? key - Qt::Key_F1 + 1 : 0; }
};

}  // namespace keybar

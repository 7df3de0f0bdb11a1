// Key strokes the program types itself, as the keyboard would: queued for a widget, so that
// shortcuts see them before the widget does. Keys are named by Windows virtual-key codes, as
// the program's settings and callers name them.
#pragma once

#include <Qt>

class QWidget;

namespace platform::win {

// The Qt key of a virtual-key code (letters, digits, F1 to F12, editing and arrow keys);
// Qt::Key_unknown for any other.
Qt::Key keyOfVirtualKey(int virtualKey);

// Queues Ctrl down, the key down and up, and Ctrl up for the widget. A code without a Qt key
// queues nothing.
void postCtrlKey(QWidget &target, int virtualKey);

}  // namespace platform::win

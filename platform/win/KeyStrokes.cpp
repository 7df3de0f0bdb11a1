/*
 * Translates virtual-key codes by range or table and posts the resulting strokes to the event
 * queue, so postCtrlKey returns before the widget has seen them.
 */
#include "platform/win/KeyStrokes.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include <array>
#include <utility>

namespace platform::win {

Qt::Key keyOfVirtualKey(int virtualKey)
{
    // Letters and digits share their codes with Qt.
    if ((virtualKey >= '0' && virtualKey <= '9') || (virtualKey >= 'A' && virtualKey <= 'Z'))
        return Qt::Key(virtualKey);
    // The codes of F1 to F12 are consecutive, as are Qt's: 0x74 is 4 past 0x70 and gives
    // Qt::Key_F5.
    if (virtualKey >= 0x70 && virtualKey <= 0x7B)
        return Qt::Key(Qt::Key_F1 + (virtualKey - 0x70));
    static constexpr std::array<std::pair<int, Qt::Key>, 16> others{{
        {0x08, Qt::Key_Backspace}, {0x09, Qt::Key_Tab},   {0x0D, Qt::Key_Return}, {0x1B, Qt::Key_Escape},
        {0x20, Qt::Key_Space},     {0x21, Qt::Key_PageUp}, {0x22, Qt::Key_PageDown}, {0x23, Qt::Key_End},
        {0x24, Qt::Key_Home},      {0x25, Qt::Key_Left},  {0x26, Qt::Key_Up},     {0x27, Qt::Key_Right},
        {0x28, Qt::Key_Down},      {0x2D, Qt::Key_Insert}, {0x2E, Qt::Key_Delete}, {0x11, Qt::Key_Control},
    }};
    for (const auto &[code, key] : others) {
        if (code == virtualKey)
            return key;
    }
    return Qt::Key_unknown;
}

void postCtrlKey(QWidget &target, int virtualKey)
{
    const Qt::Key key = keyOfVirtualKey(virtualKey);
    if (key == Qt::Key_unknown)
        return;
    const auto post = [&target](QEvent::Type type, Qt::Key k, Qt::KeyboardModifiers modifiers) {
        // The event queue takes ownership of a posted event and deletes it, so each one must be
        // allocated with new.
        QCoreApplication::postEvent(&target, new QKeyEvent(type, k, modifiers));
    };
    post(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    post(QEvent::KeyPress, key, Qt::ControlModifier);
    post(QEvent::KeyRelease, key, Qt::ControlModifier);
    // Ctrl is released last, so that both events of the key carry its modifier; its own release
    // carries none, because it is up by then.
    post(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
}

}  // namespace platform::win

// Keys as a keyboard sends them: each to the widget that has the focus when it is pressed, the
// cell's editor while one is open, so that a test takes the same way through the widgets a user's
// key does.
#pragma once

#include <QString>
#include <Qt>

namespace testing_support {

// False (with a test failure) when no widget has the focus.
bool pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Types ASCII text key by key.
bool typeKeys(const QString &text);

}  // namespace testing_support

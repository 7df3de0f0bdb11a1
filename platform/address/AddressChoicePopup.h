// The choice of the tables component when a postcode or an address fits several areas: a list
// that pops up below the cell and returns when the user has chosen (Enter, a double click) or
// closed it (Esc, a click elsewhere).
#pragma once

#include <QPoint>
#include <QStringList>

namespace platform::address {

// The index of the chosen line, or -1. `at` is the list's top-left corner in screen twips; the
// list stays on the screen.
int chooseFromPopup(const QStringList &lines, const QPoint &at);

}  // namespace platform::address

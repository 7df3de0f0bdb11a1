// Menu codes: a window's menu item as two characters, its menu group and its index within the
// group's menu array, each written as one character (0 to 9 as digits, 10 and above from "A").
// The function-key bar keeps its key bindings and menu trees in these codes.
#pragma once

#include <QString>

namespace shell {

// The code of item `index` of group `group`; empty for a negative value or one too large for
// a single character.
QString sHex(int group, int index);
// Reads a code back; false when it is not two characters.
bool iHex(const QString &code, int &group, int &index);

// The name of the menu array of a group (1 "mnJb" to 16 "mnRep"), empty for any other group.
QString menuArrayName(int group);

}  // namespace shell

// The editable fields of the program's windows and dialogs, each under an entry rule: the cells
// of the tables, cards, slips and lists by their columns' rules, the fields outside them by their
// column's, and the fields that take no column's value listed with what they take instead.
#pragma once

#include <QStringList>

class QWidget;

namespace roster_testing {

// Checks every editable field of the window (and of the widgets inside it): a grid's cells take
// their columns' rules; any other field must be listed, under its column's rule (the one its
// column gives) or as taking no column's value. Gives the places of the fields it met, so that a
// test can tell that the window had fields at all.
QStringList expectEveryFieldUnderARule(QWidget &window);

}  // namespace roster_testing

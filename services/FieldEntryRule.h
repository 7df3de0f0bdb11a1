// The entry rule of a field outside the grids (a name box, a message's title or date) from its
// column's definition in the dictionary, so that the field takes what its column holds.
#pragma once

#include "core/EntryRule.h"

#include <QString>

namespace services {

// A text field takes as many characters as its format's length ("X * 32" 32, none without a
// length) on one line, a memo any text; a number field a number of its format's width; a date
// field a date. Any other field is judged only for broken characters.
core::EntryRule fieldEntryRule(const QString &field);

}  // namespace services

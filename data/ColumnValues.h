// What a column's type prefix means for the values the readers hand out: the value that stands
// for Null, and the long-text columns whose line breaks are stored as "∥".
#pragma once

#include "core/Variant.h"

#include <QString>

namespace data {

// The Null default of a prefix: "" for one beginning with "s", Empty for "d" and "o", else 0.
core::Variant nullDefaultOfPrefix(const QString &prefix);
// The same for a column, by its prefix.
core::Variant nullDefaultOf(const QString &column);
// The prefix counts as numeric: its first letter is one of y b i n g w c (an empty prefix too).
bool isNumericPrefix(const QString &prefix);

// How a reader gives a column's value back.
struct ValueRules {
    bool nullDefaults = true;     // Null becomes the column's Null default
    bool restoreLineBreaks = false;  // "∥" becomes CR LF in "st" columns
};

core::Variant readerValue(const core::Variant &value, const QString &column, const ValueRules &rules);

// The literal of a flag ("bo") column, one rule for conditions and statements alike: "0" and "2"
// as they are; Null, empty text, a false flag and the text "False" (any case) 0; anything else 1.
QString flagLiteral(const core::Variant &value);

// Trim: blanks (U+0020 only) removed at both ends, as cell texts and statement values are.
QString trimBlanks(const QString &text);

}  // namespace data

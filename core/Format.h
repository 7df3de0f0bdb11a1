// Format: values written by a pattern, as the program's lists, exports, stored widths and SQL
// write them.
//
// Date patterns (letters case-insensitive): yyyy yy y, mmmm mmm mm m (minutes when they follow
// an hour or precede seconds), dd d ddd dddd, hh h, nn n, ss s, AM/PM am/pm A/P; "/" and ":"
// are written as they are. Examples: "yyyy/MM/dd", "yy/MM/dd", "yymmdd", "mm/dd/yy",
// "hh:mm:ss".
//
// Number patterns: "0" a digit always written, "#" (and "9") a digit written only when
// significant, "." the decimal point, "," digit grouping (when between digit places) or a
// thousands scaling (when just before the point or at the end), "%" percent, "E+"/"E-"
// exponent; up to four sections split by ";" for positive, negative, zero and Null.
// Examples: "#,##0", "0.0", "9,999,999", "#.#" (at most one decimal: 12 gives "12.", 0.5
// gives ".5" and 0 gives "."). Rounding is half away from zero on the value's 15-digit decimal form, so 0.15 with
// "0.0" gives "0.2".
//
// Text patterns: "@" a character or a blank, "&" a character or nothing, "<" lower case,
// ">" upper case, "!" fill from the left.
//
// In every kind "\x" writes x and "..." writes its content. Empty and Null give "" (or the
// Null section); an empty pattern gives CStr of the value.
#pragma once

#include "core/Variant.h"

#include <QString>

namespace core {

QString Format(const Variant &value, const QString &pattern = QString());

}  // namespace core

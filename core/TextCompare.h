// Comparing text "as text", the way the program's searches and the database's text columns
// compare: without regard to letter case, and full-width letters, digits and signs equal to
// their half-width forms ("ＡＢＣ" equals "abc"). Kana are compared as written.
#pragma once

#include <QString>

namespace core {

// The text in its comparison form. Every character maps to exactly one, so positions in the
// folded text are positions in the original.
QString foldForCompare(const QString &text);

// One UTF-16 unit in its comparison form.
char16_t foldForCompare(char16_t unit);

// <0, 0 or >0, comparing the folded forms by code point.
int compareText(const QString &a, const QString &b);

// InStr with text comparison: the 1-based position of find in text at or after start, 0 when
// absent. An empty find gives start (when start is within text + 1), as the platform does.
qsizetype inStrText(const QString &text, const QString &find, qsizetype start = 1);

}  // namespace core

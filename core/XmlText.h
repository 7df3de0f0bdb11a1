// Text inside XML elements written in a legacy code page: the three characters that break
// markup become entities, and characters the code page lacks become character references,
// so nothing is lost on the way through CP932.
#pragma once

#include <QString>

namespace core::xmltext {

// A UTF-16 unit that XML 1.0 forbids in any form: control characters other than TAB, LF and
// CR, U+FFFE, U+FFFF, and a surrogate without its partner (`paired` tells).
bool isForbidden(QChar c, bool paired = false);
// The text with every forbidden unit replaced by U+FFFD.
QString withoutForbidden(const QString &text);

// "&", "<" and ">" as entities; characters without a CP932 form as "&#x...;". A forbidden unit,
// which no XML reader takes in any form, is written "&#38;#x...;": a standard reader sees the
// text "&#x...;", and unescape() gives the unit back (a "&" typed in a value is always "&amp;").
// For a file that declares Shift-JIS, `shiftJisOnly` writes every character that strict
// Shift_JIS readers would not take ("①", "髙") as a reference too.
QString escape(const QString &text, bool shiftJisOnly = false);
// The five predefined entities and character references back to text, and the forbidden
// units that escape() wrote; anything else that starts with "&" stays as written.
QString unescape(const QString &text);

}  // namespace core::xmltext

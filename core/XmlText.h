// Text inside XML elements written in a legacy code page: the three characters that break
// markup become entities, and characters the code page lacks become character references,
// so nothing is lost on the way through CP932.
#pragma once

#include <QString>

namespace core::xmltext {

// "&", "<" and ">" as entities; characters without a CP932 form as "&#x...;".
QString escape(const QString &text);
// The five predefined entities and character references back to text; anything else that
// starts with "&" stays as written.
QString unescape(const QString &text);

}  // namespace core::xmltext

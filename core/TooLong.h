// What an entry with a length limit says when it refuses typed or pasted text: a value is never
// cut or dropped without a word.
#pragma once

#include <QString>

namespace Sys {

// That the entry takes at most `limit` characters, or bytes when `bytes` (a full-width character
// counts two), and that the longer input was not taken.
QString tooLongText(int limit, bool bytes);
// Says it on the status line.
void syTooLong(int limit, bool bytes);

}  // namespace Sys

// What an entry with a length limit says when it refuses typed or pasted text: a value is never
// cut or dropped without a word.
#pragma once

namespace Sys {

// Says on the status line that the entry takes at most `limit` characters, or bytes when `bytes`
// (a full-width character counts two), and that the longer input was not taken.
void syTooLong(int limit, bool bytes);

}  // namespace Sys

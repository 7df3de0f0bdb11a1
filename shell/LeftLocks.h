// The record locks an earlier run of this terminal left: a copy of the program killed or crashed
// while editing never let go of its records, and every other terminal would find them held for
// good. One copy runs per data folder, so at start every lock under this terminal's name is such
// a lock.
#pragma once

namespace Sys {

// Lets them go and, where a record was held, says which; run at start, with the data folder's
// lock held and the terminal name settled.
void releaseLeftLocks();

}  // namespace Sys

// The record locks the earlier runs of this data folder left: a copy of the program killed or
// crashed while editing never let go of its records, and every other terminal would find them
// held for good. One copy runs per data folder, so at start every lock under a name the folder
// has had (registered for its id on a main database) is such a lock, on the database open now
// and on those the folder used before it was switched to this one.
#pragma once

namespace Sys {

// Lets them go and says which, under which name and on which database; the names the folder no
// longer uses are then let go too, for any terminal to take. Locks that cannot be let go (a
// database that cannot be reached or written) are said, with the records and the reason, and
// tried again at the next start. Run at start, with the data folder's lock held and the terminal
// name settled.
void releaseLeftLocks();

}  // namespace Sys

// The rollback journal of a database file that several terminals share on a network folder:
// kept beside the file between transactions, its header cleared at each commit, rather than made
// and deleted by every transaction (the file system's work that the first write of each save paid).
// A journal mode that needs shared memory beside the file (WAL) cannot work on such a folder.
#pragma once

struct sqlite3;

namespace platform::db {

// Sets the kept journal for every database of the connection, and for those it attaches later.
// False when the engine kept another mode (a file another connection holds in WAL): every mode
// keeps the data whole, this one only spares the file system's work.
bool keepJournal(sqlite3 *db);

}  // namespace platform::db

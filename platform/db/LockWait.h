// How a statement waits for a lock another connection holds: in short sleeps up to the
// connection's limit, and not at all once the program is asked to end, so that the operation
// that waits comes back with the engine's refusal and can undo its work.
#pragma once

struct sqlite3;

namespace platform::db {

// Waits of the connection end after *seconds (read at each wait, so a change of the limit holds).
void waitForLocks(sqlite3 *db, const int *seconds);

// Every wait under way or to come gives up. Safe to call from a signal handler.
void abandonLockWaits() noexcept;

}  // namespace platform::db

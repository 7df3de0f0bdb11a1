// The end of the program: the orderly end once the user has agreed, and the end of the desktop
// session, which asks nothing.
#pragma once

namespace Sys {

// Does nothing while busy or while an operation runs. Otherwise offers to keep the window position, compacts the local
// database when it has grown, closes every window and both databases, writes User.xml and
// raises the application's hook "EndJob"; each step runs even when an earlier one failed.
void EndJob();

// The local database has grown enough to be compacted now: past twice the size recorded at its
// last compaction, or no size is recorded. Never when the terminal's setting boCmpct is 0.
bool syCmpChk();

// The session ends (logout, shutdown, SIGTERM or SIGHUP) or the program is asked to quit: only
// the steps that ask nothing run, once. The business windows close (releasing the records they
// hold), both databases are closed, User.xml is written and the hook "EndJob" raised; the main
// window then closes without a question. While an operation is under way its windows and
// databases stay open under it and only User.xml is written.
void EndSession();

}  // namespace Sys

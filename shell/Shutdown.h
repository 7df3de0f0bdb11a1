// The orderly end of the program, run by the end-of-work check once the user has agreed.
#pragma once

namespace Sys {

// Does nothing while busy. Otherwise closes every window, writes User.xml and raises the
// application's hook "EndJob"; each step runs even when an earlier one failed.
void EndJob();

}  // namespace Sys

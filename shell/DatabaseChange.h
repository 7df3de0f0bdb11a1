// What a start says about the main database it opened: one made from the template, or a change
// between lesson mode and a real database since the data folder's last start. Either changes
// where the office's entries go, so neither happens unsaid.
#pragma once

#include "core/WholeFile.h"

namespace Sys {

// Says a change of the main database once both databases are open, and keeps this start's
// database in the local database for the next start to compare with. False when the record
// could not be written (said on the status line).
bool sayDatabaseChange();

// Says that the record written by sayDatabaseChange() was lost with the transaction it was
// written in, which could not be committed.
void sayDatabaseRecordLost(const core::WriteFailure &failure);

}  // namespace Sys

// What a start says about the main database it opened: one made from the template, or a change
// between lesson mode and a real database since the data folder's last start. Either changes
// where the office's entries go, so neither happens unsaid.
#pragma once

#include "core/WholeFile.h"

#include <QString>

namespace Sys {

// Says a change of the main database once both databases are open; gives back this start's
// database as the local database keeps it, for the next start to compare with.
QString sayDatabaseChange();

// Keeps the record sayDatabaseChange() gave back in the local database. False when it could not
// be written (said on the status line).
bool keepDatabaseRecord(const QString &record);

// Says that the record written by keepDatabaseRecord() was lost with the transaction it was
// written in, which could not be committed.
void sayDatabaseRecordLost(const core::WriteFailure &failure);

}  // namespace Sys

// The SQLite functions and the collation that give translated statements Jet's answers:
// jet_add ("+"), jet_like (Like), jet_format, jet_val, jet_left, the jet_stdev, jet_stdevp,
// jet_var and jet_varp aggregates, and the JETTEXT collation of text columns.
#pragma once

#include <sqlite3.h>

namespace platform::db {

// SQLITE_OK, or the code of the first registration that failed.
int registerJetFunctions(sqlite3 *connection);

}  // namespace platform::db

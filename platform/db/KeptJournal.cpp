#include "platform/db/KeptJournal.h"

#include <sqlite3.h>

#include <cstring>

namespace platform::db {

bool keepJournal(sqlite3 *db)
{
    // The pragma answers with the mode now in force; a database in memory keeps its journal there.
    sqlite3_stmt *mode = nullptr;
    bool kept = false;
    if (sqlite3_prepare_v2(db, "PRAGMA journal_mode = PERSIST", -1, &mode, nullptr) == SQLITE_OK &&
        sqlite3_step(mode) == SQLITE_ROW) {
        const auto *taken = reinterpret_cast<const char *>(sqlite3_column_text(mode, 0));
        kept = taken && (std::strcmp(taken, "persist") == 0 || std::strcmp(taken, "memory") == 0);
    }
    sqlite3_finalize(mode);
    // A large transaction (a yearly update of every person) leaves no journal of its size behind:
    // past 4 MiB the file is cut back after the commit.
    return sqlite3_exec(db, "PRAGMA journal_size_limit = 4194304", nullptr, nullptr, nullptr) == SQLITE_OK && kept;
}

}  // namespace platform::db

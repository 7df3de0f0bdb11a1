// Which files are the program's own databases: SQLite files holding the tables that every
// database of their kind has. Each database is checked before anything is written to it, so that
// an empty file (what a failed copy, a full disk or a sync tool leaves) or another program's file
// is refused with a message instead of being filled with new, empty tables.
#pragma once

#include <QString>

namespace platform::db {
class Database;
}

namespace data {

enum class DatabaseKind {
    Main,   // the main database, the practice database and their templates
    Local,  // the local database and its template
};

// The file holds the tables of its kind; it is only read. A missing or empty file holds none.
bool isProgramDatabase(const QString &file, DatabaseKind kind);
// The same for a database already open.
bool holdsProgramTables(platform::db::Database &database, DatabaseKind kind);

}  // namespace data

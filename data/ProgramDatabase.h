// Which files are the program's own databases: SQLite files holding the tables that every
// database of their kind has. Each database is checked before anything is written to it, so that
// another program's file is refused with a message instead of being filled with new, empty
// tables, and a damaged one (cut short by a full disk or a failed copy, emptied, overwritten) is
// said to be damaged rather than another program's.
#pragma once

#include <QString>

#include <memory>

namespace platform::db {
class Database;
struct DbError;
}

namespace data {

class SqliteConnection;

enum class DatabaseKind {
    Main,   // the main database, the practice database and their templates
    Local,  // the local database and its template
};

struct DatabaseCheck {
    enum class Verdict {
        Program,     // holds the tables of its kind
        Foreign,     // a database without them
        Damaged,     // its content is broken or gone
        Unreadable,  // it could not be read now (held by another program, refused by the system)
    };
    Verdict verdict = Verdict::Program;
    QString reason;  // why a damaged or unreadable file could not be read

    bool isProgram() const { return verdict == Verdict::Program; }
};

// The file, which is only read. A missing file is Foreign; an empty one, Damaged. When it is the
// program's, opened (when given) receives the connection that read it, open for use as the
// database of its kind, so that the file need not be opened again.
DatabaseCheck checkProgramDatabase(const QString &file, DatabaseKind kind,
                                   std::shared_ptr<SqliteConnection> *opened = nullptr);
// The same for a database already open.
DatabaseCheck checkProgramTables(platform::db::Database &database, DatabaseKind kind);
// A database file that could not be opened or read: Damaged when its content is broken.
DatabaseCheck checkFailedOpen(const platform::db::DbError &error);
// What the user is told of a file that is not the program's: the file, then why.
QString refusalText(const QString &file, const DatabaseCheck &check);

}  // namespace data

// One compiled SQLite statement with the translation it came from and its Jet column names.
// The statement cache and the Statement that uses it share it; only one user at a time.
#pragma once

#include "platform/db/ResultSet.h"
#include "platform/db/SqliteValue.h"
#include "platform/db/Translation.h"

#include <sqlite3.h>

#include <memory>
#include <vector>

namespace platform::db {

class PreparedStatement {
public:
    PreparedStatement(sqlite3_stmt *handle, std::shared_ptr<const Translation> translation);
    ~PreparedStatement();
    PreparedStatement(const PreparedStatement &) = delete;
    PreparedStatement &operator=(const PreparedStatement &) = delete;

    sqlite3_stmt *handle() const { return m_handle; }
    const Translation &translation() const { return *m_translation; }
    const std::vector<ResultColumn> &columns() const { return m_columns; }
    // Names the columns again when a change of the schema changed their number ("*").
    bool refreshColumns();

    // Back to its start, ready for new values.
    void rewind()
    {
        sqlite3_reset(m_handle);
        stepped = false;
    }

    bool inUse = false;
    // Run since it was last rewound: only then does a new binding need a rewind first.
    bool stepped = false;
    sqlitevalue::BoundTexts boundTexts;  // the literals' texts bound to it, alive while bound
    // The literals of the text are bound: SQLite keeps them from run to run.
    bool literalsBound = false;
    // Per placeholder, the caller's value bound last (see sqlitevalue::KeptBinding).
    std::vector<sqlitevalue::KeptBinding> keptBindings;
    // Nothing is bound any more: the next run binds every value and literal again.
    void forgetBindings()
    {
        literalsBound = false;
        boundTexts.clear();
        for (sqlitevalue::KeptBinding &kept : keptBindings)
            kept.forget();
    }
    // The last #date# literal bound and its stored form: a statement run again with other values
    // mostly writes the same date.
    QString lastDateLiteral;
    QString lastStoredDate;

private:
    sqlite3_stmt *m_handle;
    std::shared_ptr<const Translation> m_translation;
    std::vector<ResultColumn> m_columns;
};

}  // namespace platform::db

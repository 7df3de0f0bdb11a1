// A query's result taken once, into a temporary table of the connection that holds its rows in
// the query's order: any run of rows is then read by its place, which is the table's row id, so
// a page deep in the result costs what the first page does. Changes made afterwards, by this
// connection or another, leave the snapshot as it was (a row deleted since shows as it stood
// when the snapshot was taken). Once the result is held, no lock on the database is held
// between reads. The table goes with the snapshot, or with the connection when that closes
// first.
//
// A snapshot can also be taken in two steps (Database::deferredSnapshot): the first rows are
// read at once and kept in memory, and the whole result is copied later, by complete() or by
// the first read past them; a result no longer than them is never copied. The copy holds the
// result as it stands when it starts: firstRowsKept() tells whether it still begins with the
// rows read before (a change saved in between may have moved them).
//
// The copy can also be made a slice at a time (copySome), between which the program goes on:
// the query stays open meanwhile, so the result stays as it stood when the copy started (no
// other connection can write the file while it reads it). Any write through this process to
// the file, from this connection or another, and any other connection's read of it, first
// completes the copies under way (the write would otherwise wait for a read that only this
// thread can finish, or change rows the copy has yet to read).
#pragma once

#include "platform/db/DbError.h"
#include "platform/db/ResultSet.h"
#include "platform/db/Statement.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

namespace platform::db {

class Snapshot {
public:
    ~Snapshot();
    Snapshot(const Snapshot &) = delete;
    Snapshot &operator=(const Snapshot &) = delete;

    const std::vector<ResultColumn> &columns() const { return m_columns; }
    // The number of rows; only known once the whole result is held (see isComplete()).
    qint64 rowCount() const { return m_rows; }
    // Appends up to maxRows rows (all that are left when negative) from row first (0 the
    // first) on; false on failure, with error() telling why.
    bool read(qint64 first, qint64 maxRows, ResultSet &into);
    // Whether the result has a row at that place; false also when completing failed.
    bool hasRowAt(qint64 row);
    const DbError &error() const { return m_error; }

    // The whole result is held: copied, or all read with the first rows.
    bool isComplete() const { return !m_startCopy; }
    // Copies the whole result now when it is not held yet; false on failure.
    bool complete();
    // Copies on until the result is held or the time is up (checked every few rows); false on
    // failure. Nothing is copied while the connection is inside a transaction: the copy would
    // go with it if it were rolled back.
    bool copySome(std::chrono::steady_clock::time_point until);
    // The first rows read before the copy are its first rows too.
    bool firstRowsKept() const { return m_firstRowsKept; }

    // Completes the copies under way that a statement of `db` would otherwise disturb or wait
    // for: on db itself when the statement writes, on another connection to the same file in
    // any case. Cheap while no copy is under way.
    static void completeCopiesBefore(sqlite3 *db, bool writes)
    {
        if (s_copying > 0)
            completeCopiesFor(db, writes);
    }

private:
    friend class Database;
    // Creates the table, then either copies the whole result into it (whole: m_copied is set and
    // the statement given back is not valid) or gives the query to copy from, bound. Nullopt on
    // failure.
    using StartCopy = std::function<std::optional<Statement>(Snapshot &, bool whole)>;

    Snapshot(sqlite3 *db, std::weak_ptr<const void> connection, QString table,
             std::vector<ResultColumn> columns, qint64 rows);
    bool fail();
    bool closed();
    bool readCopy(qint64 first, qint64 maxRows, ResultSet &into);
    bool finishCopy();
    // Ends the copy under way: its query is closed and it is no longer under way.
    void stopCopy();
    void abandonCopy();
    static void completeCopiesFor(sqlite3 *db, bool writes);

    static int s_copying;  // copies under way in the process

    sqlite3 *m_db;
    std::weak_ptr<const void> m_connection;  // expires when the connection closes
    QString m_table;
    std::vector<ResultColumn> m_columns;
    qint64 m_rows;
    sqlite3_stmt *m_page = nullptr;  // prepared on the first read, reset after each
    DbError m_error;

    // Taken in two steps: the rows read first, the whole result when no copy is left to make.
    // Until the copy they are handed over once, by a read of exactly them: read again, they are
    // read from the copy, which is then compared with them.
    StartCopy m_startCopy;             // until the copy is made
    Statement m_source;                // the query, open while the copy runs
    sqlite3_stmt *m_insert = nullptr;  // a row into the table
    qint64 m_copied = 0;
    ResultSet m_first;
    qint64 m_firstCount = 0;
    bool m_more = false;  // a row follows the first ones
    ResultSet m_shown;  // the rows read first, kept sharing their texts until the comparison
    bool m_firstRowsKept = true;
};

}  // namespace platform::db

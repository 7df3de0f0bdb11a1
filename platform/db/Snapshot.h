// A query's result taken once, into a temporary table of the connection that holds its rows in
// the query's order: any run of rows is then read by its place, which is the table's row id, so
// a page deep in the result costs what the first page does. Changes made afterwards, by this
// connection or another, leave the snapshot as it was (a row deleted since shows as it stood
// when the snapshot was taken). No lock on the database is held between reads. The table goes
// with the snapshot, or with the connection when that closes first.
#pragma once

#include "platform/db/DbError.h"
#include "platform/db/ResultSet.h"

#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace platform::db {

class Snapshot {
public:
    ~Snapshot();
    Snapshot(const Snapshot &) = delete;
    Snapshot &operator=(const Snapshot &) = delete;

    const std::vector<ResultColumn> &columns() const { return m_columns; }
    qint64 rowCount() const { return m_rows; }
    // Appends up to maxRows rows (all that are left when negative) from row first (0 the
    // first) on; false on failure, with error() telling why.
    bool read(qint64 first, qint64 maxRows, ResultSet &into);
    const DbError &error() const { return m_error; }

private:
    friend class Database;
    Snapshot(sqlite3 *db, std::weak_ptr<const void> connection, QString table,
             std::vector<ResultColumn> columns, qint64 rows);

    sqlite3 *m_db;
    std::weak_ptr<const void> m_connection;  // expires when the connection closes
    QString m_table;
    std::vector<ResultColumn> m_columns;
    qint64 m_rows;
    sqlite3_stmt *m_page = nullptr;  // prepared on the first read, reset after each
    DbError m_error;
};

}  // namespace platform::db

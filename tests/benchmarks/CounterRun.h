// The best SQLite does for numbers taken from the counter table inside one transaction: the
// counter read once, the numbers handed out in memory, its new value written once. A counter
// not there yet starts after 1000, as the program's does.
#pragma once

#include "tests/benchmarks/RawSqlite.h"

#include <sqlite3.h>

#include <string>

namespace bench {

class CounterRun {
public:
    CounterRun(sqlite3 *db, std::string table)
        : m_table(std::move(table)), m_read(rawPrepare(db, "SELECT no伝票 FROM ka伝票 WHERE sk伝票 = ?")),
          m_update(rawPrepare(db, "UPDATE ka伝票 SET no伝票 = ? WHERE sk伝票 = ?")),
          m_insert(rawPrepare(db, "INSERT INTO ka伝票 (no伝票, sk伝票) VALUES (?, ?)"))
    {
    }
    ~CounterRun()
    {
        for (sqlite3_stmt *statement : {m_read, m_update, m_insert})
            sqlite3_finalize(statement);
    }
    CounterRun(const CounterRun &) = delete;
    CounterRun &operator=(const CounterRun &) = delete;

    // Reads the counter: called first in each transaction.
    void start()
    {
        bindTable(m_read, 1);
        m_stored = sqlite3_step(m_read) == SQLITE_ROW;
        m_last = m_stored ? sqlite3_column_int(m_read, 0) : 1000;
        sqlite3_reset(m_read);
    }
    // The first of count numbers.
    int take(int count = 1)
    {
        const int first = m_last + 1;
        m_last += count;
        return first;
    }
    // Writes the counter's new value; false when that failed.
    bool finish()
    {
        sqlite3_stmt *write = m_stored ? m_update : m_insert;
        sqlite3_bind_int(write, 1, m_last);
        bindTable(write, 2);
        const bool done = sqlite3_step(write) == SQLITE_DONE;
        sqlite3_reset(write);
        return done;
    }

private:
    void bindTable(sqlite3_stmt *statement, int index)
    {
        sqlite3_bind_text(statement, index, m_table.data(), int(m_table.size()), SQLITE_STATIC);
    }

    std::string m_table;
    sqlite3_stmt *m_read;
    sqlite3_stmt *m_update;
    sqlite3_stmt *m_insert;
    bool m_stored = false;
    int m_last = 1000;
};

// The change-log row a save writes for each row it changes, with its own counter number.
inline constexpr char kChangeLogInsert[] =
    "INSERT INTO km更新 (no更新, sb更新, sa表名, sk登録, sa条件) VALUES (?, ?, ?, ?, ?)";

// Binds that row: its number, the change, the table and the changed row's key.
inline void bindChangeLog(sqlite3_stmt *log, int number, const char *change, const char *table, int key)
{
    const std::string keyText = std::to_string(key);
    sqlite3_bind_int(log, 1, number);
    sqlite3_bind_text(log, 2, change, -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(log, 3, table, -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(log, 4, keyText.data(), int(keyText.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(log, 5, "", 0, SQLITE_TRANSIENT);
}

}  // namespace bench

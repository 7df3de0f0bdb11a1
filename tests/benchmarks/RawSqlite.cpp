/*
 * Reads SQLite directly into the program's value type, as the plain side of a comparison.
 * Connections are opened with the program's SQL functions and journal, statements are prepared on
 * them, and the readers step these to the end, turning each column into a value by its stored
 * type. The readers that are handed a statement reset it, so it can be stepped again; whoever
 * prepared it still owns it, except that timeReadAll finalizes the one it is given.
 */
#include "tests/benchmarks/RawSqlite.h"

#include "platform/db/JetFunctions.h"
#include "platform/db/KeptJournal.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtGlobal>

#include <string_view>

namespace bench {

core::Variant rawValue(sqlite3_stmt *statement, int column)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        return core::Variant(std::int32_t(sqlite3_column_int64(statement, column)));
    case SQLITE_FLOAT:
        return core::Variant(sqlite3_column_double(statement, column));
    case SQLITE_TEXT:
        return core::Variant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, column)),
                                               sqlite3_column_bytes(statement, column)));
    case SQLITE_BLOB:
        return core::Variant(QByteArray(static_cast<const char *>(sqlite3_column_blob(statement, column)),
                                        sqlite3_column_bytes(statement, column)));
    default:
        return core::Variant::null();
    }
}

// Appends to values without clearing them, so row r of a fresh list starts at r times the column
// count.
size_t readAll(sqlite3_stmt *statement, std::vector<core::Variant> &values)
{
    const int columns = sqlite3_column_count(statement);
    size_t rows = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c)
            values.push_back(rawValue(statement, c));
        ++rows;
    }
    sqlite3_reset(statement);
    return rows;
}

// Splits a join into one header per group and the details of its rows, giving the number of
// groups. Rows of a group must come next to each other, since column 0 is compared only with the
// row before. When outer is set, the column after the headers only tells whether a detail exists:
// with 2 header columns of 5, column 2 is tested and columns 3 and 4 are kept.
size_t readGrouped(sqlite3 *connection, sqlite3_stmt *join, int headerColumns, bool outer,
                   std::vector<core::Variant> &headers, std::vector<core::Variant> &details)
{
    sqlite3_exec(connection, "BEGIN", nullptr, nullptr, nullptr);
    const int columns = sqlite3_column_count(join);
    size_t count = 0;
    std::string key;
    while (sqlite3_step(join) == SQLITE_ROW) {
        const char *first = reinterpret_cast<const char *>(sqlite3_column_text(join, 0));
        const std::string_view text(first ? first : "", size_t(sqlite3_column_bytes(join, 0)));
        // The key starts empty, so without the count a first row whose key is empty or null would
        // get no header.
        if (count == 0 || text != key) {
            for (int c = 0; c < headerColumns; ++c)
                headers.push_back(rawValue(join, c));
            // A copy, because SQLite's text is gone after the next step.
            key = text;
            ++count;
        }
        // A header without details: the group is counted, but adds nothing to details.
        if (outer && sqlite3_column_type(join, headerColumns) == SQLITE_NULL)
            continue;
        for (int c = headerColumns + (outer ? 1 : 0); c < columns; ++c)
            details.push_back(rawValue(join, c));
    }
    // Reset first, so that the read has ended when the transaction closes.
    sqlite3_reset(join);
    sqlite3_exec(connection, "COMMIT", nullptr, nullptr, nullptr);
    return count;
}

sqlite3 *rawOpen(const QString &path, int flags)
{
    sqlite3 *connection = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &connection, flags | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
        qFatal("%s: %s", qPrintable(path), sqlite3_errmsg(connection));
    // Before any statement is prepared, as SQLite looks up a function's name while preparing.
    platform::db::registerJetFunctions(connection);
    // The same journal as the program's connections keep.
    platform::db::keepJournal(connection);
    return connection;
}

sqlite3_stmt *rawPrepare(sqlite3 *connection, const std::string &sql)
{
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(connection, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
        qFatal("%s", sqlite3_errmsg(connection));
    return statement;
}

std::vector<int> rawStamps(sqlite3 *connection, const std::string &table, const std::string &key, int first, int last)
{
    std::vector<int> stamps;
    // Names cannot be bound as parameters, so table and key are joined into the text; only the
    // range is bound. Both ends count, and absent keys leave no gap: 5 to 8 without a 6 gives
    // three stamps if keys are unique.
    sqlite3_stmt *read = rawPrepare(connection, "SELECT no版 FROM " + table + " WHERE " + key + " BETWEEN ? AND ? ORDER BY " + key);
    sqlite3_bind_int(read, 1, first);
    sqlite3_bind_int(read, 2, last);
    while (sqlite3_step(read) == SQLITE_ROW)
        stamps.push_back(sqlite3_column_int(read, 0));
    sqlite3_finalize(read);
    return stamps;
}

void timeReadAll(benchmark::State &state, sqlite3_stmt *statement, size_t expectedRows)
{
    for (auto _ : state) {
        // New in each iteration, so the growth of the list is part of the time measured.
        std::vector<core::Variant> values;
        if (readAll(statement, values) != expectedRows)
            state.SkipWithError("the rows were not read");
        benchmark::DoNotOptimize(values);
    }
    sqlite3_finalize(statement);
}

}  // namespace bench

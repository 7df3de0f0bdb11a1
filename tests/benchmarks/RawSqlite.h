// The baseline every benchmark compares with: the same work done directly on SQLite, each value
// read into a core::Variant as the layers do, so that a ratio measures only what they add.
#pragma once

#include "core/Variant.h"

#include <QString>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>
#include <vector>

namespace bench {

core::Variant rawValue(sqlite3_stmt *statement, int column);

// Steps the statement to its end, appending every value; the number of rows read.
size_t readAll(sqlite3_stmt *statement, std::vector<core::Variant> &values);

// Steps a join ordered by its header's key (its first column) inside one read transaction of the
// connection: a row's first headerColumns values go to headers when they start a new header, the
// rest to details; where the details come from an outer join, their first column is the detail's
// key, Null for a header without detail rows, and is not kept. The number of headers.
size_t readGrouped(sqlite3 *connection, sqlite3_stmt *join, int headerColumns, bool outer,
                   std::vector<core::Variant> &headers, std::vector<core::Variant> &details);

// Times reading every row of the statement, each iteration; finalizes it at the end. A read
// that does not give the expected number of rows is an error of the run.
void timeReadAll(benchmark::State &state, sqlite3_stmt *statement, size_t expectedRows);

// Opens the file on SQLite in the layer's connection mode (one thread, no locking inside SQLite)
// with the program's functions and collation, so that the text columns compare as they do
// there; a failure ends the run.
sqlite3 *rawOpen(const QString &path, int flags = SQLITE_OPEN_READWRITE);

// Prepares SQLite text on the connection; a failure ends the run.
sqlite3_stmt *rawPrepare(sqlite3 *connection, const std::string &sql);

// The record stamps of table's rows whose key is first to last, in key order, as a window read
// them before it writes; fewer than the keys when some row is missing.
std::vector<int> rawStamps(sqlite3 *connection, const std::string &table, const std::string &key, int first, int last);

}  // namespace bench

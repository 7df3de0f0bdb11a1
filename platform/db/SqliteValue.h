// Values between the program and SQLite. Going in: Empty and Null become NULL, a flag -1 or 0
// (Jet's True), a date its stored text. Coming out: whole numbers as Long (Double beyond 32
// bits), so flags read back exactly as written; a date column's stored text as a date.
#pragma once

#include "platform/db/ResultSet.h"

#include "core/Variant.h"

#include <QByteArray>
#include <QStringView>

#include <sqlite3.h>

#include <vector>

namespace platform::db::sqlitevalue {

// The UTF-8 of the texts bound to one statement, written one after another into blocks the
// statement keeps, so that SQLite need not copy them and binding allocates nothing once the
// blocks are big enough. Texts stay valid until clear().
class BoundTexts {
public:
    void clear();
    // kUnpairedSurrogate, binding nothing, for a text that UTF-8 cannot hold as it is.
    int bind(sqlite3_stmt *statement, int index, QStringView text);
    int bindUtf8(sqlite3_stmt *statement, int index, QByteArrayView utf8);

private:
    // Room for needed bytes after the texts bound so far.
    char *room(qsizetype needed);
    std::vector<QByteArray> m_blocks;
    size_t m_block = 0;
    qsizetype m_used = 0;
};

// What BoundTexts::bind answers for a text holding half of a surrogate pair: the encoder would
// store a replacement character in its place. (SQLite's binds never answer it.)
constexpr int kUnpairedSurrogate = SQLITE_MISMATCH;

// SQLITE_OK, SQLITE_RANGE for a date outside the years 100-9999, or kUnpairedSurrogate.
int bind(sqlite3_stmt *statement, int index, const core::Variant &value, BoundTexts &texts);

core::Variant column(sqlite3_stmt *statement, int column, bool dateColumn);
// The same value appended to a result, its text decoded straight into the result's storage.
void appendColumn(ResultSet &into, sqlite3_stmt *statement, int column, bool dateColumn);

// A function argument; a text in the stored date form reads as a date.
core::Variant argument(sqlite3_value *value);

}  // namespace platform::db::sqlitevalue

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

// The UTF-8 of the texts of a statement's literals bound to it, written one after another into
// blocks the statement keeps, so that SQLite need not copy them and binding allocates nothing
// once the blocks are big enough. Texts stay valid until clear().
class BoundTexts {
public:
    void clear();
    // kUnpairedSurrogate, binding nothing, for a text that UTF-8 cannot hold as it is.
    int bind(sqlite3_stmt *statement, int index, QStringView text);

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

// The value bound last to one placeholder, kept with the UTF-8 that SQLite reads in place, so
// that the value is bound again only when it changed: SQLite keeps a binding from run to run, and
// a statement run row after row mostly binds the same update time, flags and names again.
class KeptBinding {
public:
    // SQLITE_OK (nothing bound when the value is the one kept), SQLITE_RANGE for a date outside
    // the years 100-9999, or kUnpairedSurrogate. text: what a text value is bound as, when
    // given (a date column's text in its stored form); the value is still what is compared.
    template <class TextOf>
    int bind(sqlite3_stmt *statement, int index, const core::Variant &value, const TextOf &textOf)
    {
        if (m_kept && sameBinding(m_value, value))
            return SQLITE_OK;
        m_kept = false;
        const int rc = value.type() == core::Variant::Type::String ? bindText(statement, index, textOf(value.stringValue()))
                                                                   : bindValue(statement, index, value);
        // (Bytes are not kept: they are mostly large and bound once.)
        m_kept = rc == SQLITE_OK && value.type() != core::Variant::Type::Bytes;
        if (m_kept)
            m_value = value;
        return rc;
    }
    // The placeholder was bound otherwise or cleared: the value kept is let go too.
    void forget()
    {
        m_kept = false;
        m_value = core::Variant();
    }

private:
    static bool sameBinding(const core::Variant &kept, const core::Variant &value);
    int bindText(sqlite3_stmt *statement, int index, QStringView text);
    int bindValue(sqlite3_stmt *statement, int index, const core::Variant &value);

    core::Variant m_value;
    QByteArray m_utf8;
    bool m_kept = false;
};

core::Variant column(sqlite3_stmt *statement, int column, bool dateColumn);
// The same value appended to a result, its text decoded straight into the result's storage.
void appendColumn(ResultSet &into, sqlite3_stmt *statement, int column, bool dateColumn);

// A function argument; a text in the stored date form reads as a date.
core::Variant argument(sqlite3_value *value);

}  // namespace platform::db::sqlitevalue

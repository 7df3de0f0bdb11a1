// What the Jet translator makes of one statement: the SQLite text with numbered placeholders,
// where each placeholder's value comes from, and what the reader needs to name and type the
// result columns the way Jet does.
#pragma once

#include "platform/db/JetTokenizer.h"

#include <QString>

#include <utility>
#include <vector>

namespace platform::db {

// The type an expression has whatever the rows hold, where the text alone tells it.
enum class ValueType { Unknown, Null, Number, Text, Date };

struct Binding {
    enum class Source { Literal, Parameter };
    // JetDate: the inside of a #...# literal. DateText: a value compared with or stored into a
    // date column; a text that reads as a date is stored in the date form.
    enum class Conversion { None, JetDate, DateText };

    Source source = Source::Literal;
    int index = 0;  // literal index, or the caller's parameter index
    JetToken::Kind literalKind = JetToken::Kind::String;
    Conversion conversion = Conversion::None;
};

struct ResultColumnHint {
    enum class Kind { Named, Column, Expression, Star };

    Kind kind = Kind::Expression;
    QString name;       // the alias, or the column's own name
    QString qualifier;  // the table or alias written before the column or "*"
    ValueType type = ValueType::Unknown;
};

struct Translation {
    enum class Kind { Query, Change, Schema, SelectInto };

    Kind kind = Kind::Query;
    QString sql;                    // placeholders written ?1, ?2 ...
    std::vector<Binding> bindings;  // placeholder n takes bindings[n - 1]
    int parameterCount = 0;         // "?" placeholders the caller must give values for
    int limitLiteral = -1;          // the literal of "Top n", which tells how many rows to expect
    // Literal values written into the text itself (numbers in ORDER BY, schema statements): a
    // statement of the same shape with other values here needs a translation of its own.
    std::vector<std::pair<int, QString>> inlinedLiterals;
    std::vector<ResultColumnHint> columns;  // queries: one per select item

    // A query of one table: the table, and a query of the same rows giving their row ids
    // ("jet_row"), for editing the first row.
    QString singleTable;
    QString rowSelect;

    // SELECT ... INTO: the new table and, with IN, the literal holding the other file's path.
    QString intoTable;
    int intoPathLiteral = -1;
};

}  // namespace platform::db

// Column types: the Jet types of CREATE TABLE and ALTER TABLE with the SQLite declaration each
// becomes, and the type a column name's two-letter prefix stands for. Text columns carry the
// collation that compares them as Jet does.
#pragma once

#include "platform/db/Translation.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace platform::db::columntypes {

// The collation of text columns: letter case and full-width ASCII ignored.
inline constexpr char kTextCollation[] = "JETTEXT";

struct ColumnType {
    QString declaration;  // "INTEGER", "REAL", "TEXT(50)", "TEXT", "DATETIME", "BLOB"
    bool text = false;
    bool counter = false;  // an automatic number
};

// The SQLite form of a Jet type name ("Long", "Text" with size 50, "Memo", "YesNo" ...);
// nullopt for a name this layer does not take.
std::optional<ColumnType> fromJet(QStringView typeName, std::optional<int> size);

// Type names of the server dialect ("nvarchar", "ntext", "nchar").
bool isServerTypeName(QStringView typeName);

// The type a column name stands for by its two-letter prefix, the naming rule of every table:
// "dy" a date, "s" a text, "bo", "yk", "ik", "in", "nk", "no", "ns", "gs", "ws" a number.
// A qualifier ("A.dy更新") is skipped.
ValueType fromPrefix(QStringView columnName);

// The declaration for a column of a table made by SELECT ... INTO: the source column's declared
// type when there is one, otherwise the one its name prefix stands for.
ColumnType forCopiedColumn(const QString &declaredType, const QString &name);

// The column's declared type names a date.
bool isDateDeclaration(QStringView declaredType);

}  // namespace platform::db::columntypes

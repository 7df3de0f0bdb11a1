/*
 * Decides the name, declared type and date flag of each column of a prepared statement. The hints
 * from the translation are first spread over the actual columns, then each column takes its name
 * from its hint or from SQLite. Names are made unique in a second pass, which needs all first
 * names settled and uses the qualifiers kept beside them.
 */
#include "platform/db/JetColumnNaming.h"

#include "platform/db/ColumnTypes.h"

#include <QHash>

namespace platform::db {

namespace {

QString utf8(const char *text)
{
    // SQLite gives a null pointer where it has nothing to tell, such as the declared type of an
    // expression.
    return text ? QString::fromUtf8(text) : QString();
}

// Which hint each result column comes from: items map one to one, and a single "*" takes
// whatever the other items leave. With several stars the columns keep SQLite's names.
std::vector<const ResultColumnHint *> hintPerColumn(int count,
                                                    const std::vector<ResultColumnHint> &hints)
{
    const size_t size = size_t(count);
    std::vector<const ResultColumnHint *> perColumn(size, nullptr);
    int stars = 0;
    for (const ResultColumnHint &hint : hints)
        stars += hint.kind == ResultColumnHint::Kind::Star;
    // With 5 columns and the hints A, *, B the star is 5 - (3 - 1) = 3 wide: column 0 is A, 1 to 3
    // are the star's and 4 is B.
    const int starWidth = count - (int(hints.size()) - stars);
    // Hints that cannot be laid over the columns exactly are dropped as a whole, since a partial
    // match would give columns the wrong names.
    if (hints.empty() || stars > 1 || starWidth < 0 || (stars == 0 && starWidth != 0))
        return perColumn;
    size_t column = 0;
    for (const ResultColumnHint &hint : hints) {
        const int width = hint.kind == ResultColumnHint::Kind::Star ? starWidth : 1;
        // These point into the caller's hints, which must outlive the result.
        for (int i = 0; i < width; ++i)
            perColumn[column++] = &hint;
    }
    return perColumn;
}

}  // namespace

std::vector<ResultColumn> nameResultColumns(sqlite3_stmt *statement,
                                            const std::vector<ResultColumnHint> &hints)
{
    const int count = sqlite3_column_count(statement);
    const size_t size = size_t(count);
    const std::vector<const ResultColumnHint *> perColumn = hintPerColumn(count, hints);
    std::vector<ResultColumn> columns(size);
    std::vector<QString> qualifiers(size);
    int expressions = 0;
    for (int i = 0; i < count; ++i) {
        ResultColumn &column = columns[size_t(i)];
        const ResultColumnHint *hint = perColumn[size_t(i)];
        column.declaredType = utf8(sqlite3_column_decltype(statement, i));
        const QString table = utf8(sqlite3_column_table_name(statement, i));
        ValueType type = hint ? hint->type : ValueType::Unknown;
        if (!hint || hint->kind == ResultColumnHint::Kind::Star) {
            column.name = utf8(sqlite3_column_name(statement, i));
            qualifiers[size_t(i)] = hint && !hint->qualifier.isEmpty() ? hint->qualifier : table;
            // A star stands for several columns, so its hint's type says nothing about one of
            // them.
            type = ValueType::Unknown;
        } else if (hint->kind == ResultColumnHint::Kind::Expression) {
            // The number counts the unnamed expressions, not the column's position.
            column.name = QStringLiteral("Expr%1").arg(1000 + expressions++);
        } else {
            column.name = hint->name;
            if (hint->kind == ResultColumnHint::Kind::Column)
                qualifiers[size_t(i)] = hint->qualifier.isEmpty() ? table : hint->qualifier;
        }
        // A stated type wins: Format() of a date column is text even when named "dy...".
        column.date = type == ValueType::Date ||
                      (type == ValueType::Unknown &&
                       (columntypes::isDateDeclaration(column.declaredType) ||
                        columntypes::fromPrefix(column.name) == ValueType::Date));
    }
    // All names are counted before one is changed, so both columns of a pair get their qualifier.
    // Names differing only in case count as the same.
    QHash<QString, int> uses;
    for (const ResultColumn &column : columns)
        ++uses[column.name.toCaseFolded()];
    for (int i = 0; i < count; ++i) {
        ResultColumn &column = columns[size_t(i)];
        // An alias or an expression has no qualifier and keeps its name even when it is shared.
        if (uses.value(column.name.toCaseFolded()) > 1 && !qualifiers[size_t(i)].isEmpty())
            column.name = qualifiers[size_t(i)] + u'.' + column.name;
    }
    return columns;
}

}  // namespace platform::db

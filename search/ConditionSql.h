// The SQL of one search condition and the helpers it shares with typed entry and value prompting:
// the type prefix of a condition's column, the operators each prefix allows, the split of a range.
// Every value reaches the SQL through one literal builder: text between apostrophes (each one
// doubled), a number only when it is wholly a number, a date only when it reads as a date.
#pragma once

#include <QString>

namespace search {

// The type prefix of a condition field: its key column after a "-", else the field itself.
QString conditionPrefix(const QString &field);
// Operators by type prefix; an empty code is always allowed, a text that is none of the eleven
// codes never. A code is allowed when it occurs anywhere in the prefix's list, so "<" passes for
// "sb" (inside "<>").
bool conditionOperatorAllowed(const QString &prefix, const QString &op);
// "'" for text columns, else empty.
QString conditionQuote(const QString &prefix);

// A range value cut at its first separator (" - ", "~", "- ", " -", "-") into ordered bounds:
// numbers as numbers, dates as dates, texts in character-code order. On a date column the bounds
// become date literals, and a bound that is no date makes the range unusable. `column` gives the
// date literal its dialect; false when the value is no range.
bool splitConditionRange(const QString &value, QString &low, QString &high, const QString &prefix,
                         const QString &column = QString());

struct ConditionSql {
    QString sql;           // "( condition )", empty when the row gives no condition
    bool refused = false;  // the operator does not fit the column or a value is not of its kind
};

// The SQL of one condition on the main database (`local` false: Like takes "%") or the local one
// ("*"). An empty operator becomes "=" in the caller's variable. `cutQualifier` drops the alias.
ConditionSql conditionSql(const QString &field, QString &op, const QString &value, bool cutQualifier,
                          bool local = false);

}  // namespace search

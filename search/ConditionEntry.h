// Typed condition entry: an operator typed in front of or around a value is taken out of it,
// the operator is made to fit the column, and the row gets its readable description.
#pragma once

#include "search/ConditionText.h"

#include <QString>

namespace search {

// A typed value parsed (the forms "> 5", ">= 5", "- 10", "10 -", "a, b", "a - b", "a ~ b" or a
// plain value) into operator, value and description.
void parseTypedCondition(const QString &prefix, const QString &label, QString &op, QString &value,
                         QString &description, bool typing);
// The operator made to fit the column and the description of operator and value. While typing,
// a number or date value is cut at its first "-" (unless a range) or ",".
void describeCondition(const QString &prefix, const QString &label, QString &op, QString &value,
                       QString &description, bool typing);

// The row after its operator (valueColumn false) or value (true) changed: operator, value and
// description as the grid shows them. False when the row has neither operator nor value, or is
// a flag row: nothing is written then.
bool enterCondition(ConditionRow &row, bool valueColumn, bool typing);

// The operator chooser's list for a type prefix ("code label" items joined by "|"); empty for
// flags, which have no chooser.
QString conditionOperatorChoices(const QString &prefix);

}  // namespace search

// The condition definition text: the one form in which a set of search conditions travels
// ("caption,label,field{op value:description}/..."), read into condition rows and written back,
// and the alias table of a list query that decides which rows a list can use.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace search {

struct ConditionRow {
    QString caption;      // with its marks: "*" mandatory, "⇒" depends on the rows above
    QString label;
    QString field;        // column expression, up to the preset's "{"
    QString op;           // operator code of the preset
    QString value;        // for a flag row "0", "1" or "2"
    QString description;
    QString tip;          // help text over the label; empty for most rows
    bool checkBox = false;  // a flag row, shown as a three-state box
};

// The operator codes in the order a preset is recognised by: every two-character code before
// the one-character code that begins it.
const QStringList &conditionOperators();
// The code a text begins with, tried in that order; empty when none.
QString leadingConditionOperator(const QString &text);

// The rows of a definition whose field's alias occurs in the alias list ("K." for a query
// " From ms個人 K"), with their tips and presets. Malformed pieces are dropped silently.
std::vector<ConditionRow> readConditionDefinition(QString text, const QString &aliasList);

// One row as the definition writes it, "/" included. A flag row keeps only its check state
// (none while grey); any other row keeps operator, value and description when it has a value.
QString conditionDefinitionRow(const ConditionRow &row, bool checkBox);

// The FROM items of the first line of a list query, each "alias:table", and the alias list
// (each alias followed by ".").
struct QueryAliases {
    QStringList table;
    QString list;
};
QueryAliases queryAliases(const QString &query);

}  // namespace search

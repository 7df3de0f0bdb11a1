/*
 * Turns what was entered in a condition row into an operator, a value and a Japanese description.
 * enterCondition trims the row and sends a changed value through parseTypedCondition, which takes
 * a typed operator off and, for most forms, passes the rest to describeCondition; a changed
 * operator goes to describeCondition directly. Both change operator and value through references,
 * so enterCondition gives them copies and writes the row once at the end.
 */
#include "search/ConditionEntry.h"

#include "search/ConditionSql.h"

#include "data/zClt.h"

#include "services/QueryText.h"

namespace search {

namespace querytext = services::querytext;

namespace {

QString quotedIn(const QString &quote, const QString &text, const QString &suffix)
{
    return quote + text + quote + suffix;
}

// Each separator in the value shown as "' から '".
QString rangeText(const QString &quote, QString value, const QString &separator)
{
    // On a text column "A - C" comes out as 'A' から 'C'.
    return quote + value.replace(separator, quote + QStringLiteral(" から ") + quote) + quote;
}

QString descriptionOf(const QString &prefix, const QString &op, const QString &value, const QString &quote)
{
    static const QList<std::pair<QString, QString>> comparisons = {
        {QStringLiteral("="), QStringLiteral(" と等しい")},   {QStringLiteral(">="), QStringLiteral(" 以上")},
        {QStringLiteral(">"), QStringLiteral(" より大きい")}, {QStringLiteral("<="), QStringLiteral(" 以下")},
        {QStringLiteral("<"), QStringLiteral(" より小さい")}, {QStringLiteral("<>"), QStringLiteral(" でない")},
        {QStringLiteral("*"), QStringLiteral(" を含む")},     {QStringLiteral(",*"), QStringLiteral(" 等を含む(複数ｷｰﾜｰﾄﾞ)")},
    };
    for (const auto &[code, words] : comparisons) {
        if (op == code)
            return quotedIn(quote, value, words);
    }
    // On a text column "a,b" becomes 'a','b'のいずれ, each item in its own quotes.
    if (op == u",")
        return quote + QString(value).replace(u',', quote + u',' + quote) + quote + QStringLiteral("のいずれ");
    if (op == u"=*") {
        if (!quote.isEmpty())
            return quotedIn(quote, value, QStringLiteral(" で始まる"));
        // On a number column only a value ending in "*" is expanded to the lowest and highest key
        // it covers; without the star it is shown as it is.
        if (!value.endsWith(u'*'))
            return value;
        QString low, high;
        zClt::instance().T_MxMnKy(value, low, high);
        return low + u'~' + high;
    }
    if (op == u"~") {
        QString low, high;
        // The split puts the bounds in order, so a number range "9-5" is described from 5 to 9.
        // Date bounds come back as literals and appear that way.
        if (!splitConditionRange(value, low, high, prefix))
            return QString();
        return quote + low + quote + QStringLiteral("から") + quote + high + quote;
    }
    return QString();
}

}  // namespace

void describeCondition(const QString &prefix, const QString &label, QString &op, QString &value,
                       QString &description, bool typing)
{
    // The operator is fitted before the empty-value return, so a row without a value still gets a
    // valid one.
    if (!conditionOperatorAllowed(prefix, op))
        op = QStringLiteral("=");
    description.clear();
    if (value.isEmpty())
        return;
    const QString quote = conditionQuote(prefix);
    // Applies to number and date columns only, as text may contain "-" and ",". "2024-05" is cut
    // to "2024" and "-5-3" to "-5", while a list keeps its commas and a range its dash.
    if (typing && quote.isEmpty() && op != u",") {
        // A minus before the first digit is the number's sign, not a range.
        const bool signed_ = value.size() > 1 && value[0] == u'-' && (value[1].isDigit() || value[1] == u'.');
        const qsizetype dash = value.indexOf(u'-', signed_ ? 1 : 0);
        if (dash >= 0 && op != u"~")
            value = querytext::trimmed(value.left(dash));
        else if (value.contains(u','))
            value = querytext::trimmed(value.left(value.indexOf(u',')));
    }
    description = descriptionOf(prefix, op, value, quote);
    if (!description.isEmpty() && label == u"名･ｺｰﾄﾞ")
        description += QStringLiteral("(ｺｰﾄﾞ) ");
}

void parseTypedCondition(const QString &prefix, const QString &label, QString &op, QString &value,
                         QString &description, bool typing)
{
    if (!conditionOperatorAllowed(prefix, op))
        op = QStringLiteral("=");
    // On "no" columns the trailing star decides: "12*" forces "=*", and "12" under an old "=*"
    // goes back to "=".
    if (prefix == u"no") {
        if (value.endsWith(u'*'))
            op = QStringLiteral("=*");
        else if (op == u"=*")
            op = QStringLiteral("=");
    }
    if (value.isEmpty())
        return;
    const QString quote = conditionQuote(prefix);
    const auto describe = [&] { describeCondition(prefix, label, op, value, description, typing); };

    // The bars make the first characters match as a whole, and the blank after the operator is
    // required: "> 5" gives ">" and "5", whereas ">5" is not taken apart here.
    if (QStringLiteral("|= |> |< |* |~ |, |").contains(u'|' + value.left(2) + u'|')) {
        op = value.left(1);
        value = value.mid(2);
        describe();
    } else if (QStringLiteral("|>= |<= |<> |=* |").contains(u'|' + value.left(3) + u'|')) {
        op = value.left(2);
        value = value.mid(3);
        describe();
    } else if (value.startsWith(QStringLiteral("- "))) {
        // "- 10" means up to 10 and "10 -" from 10 on. The description is set here directly, so
        // describeCondition's cut at "-" or "," does not run.
        op = QStringLiteral("<=");
        value = querytext::trimmed(value.mid(2));
        description = quotedIn(quote, value, QStringLiteral(" 以下"));
    } else if (value.endsWith(QStringLiteral(" -"))) {
        op = QStringLiteral(">=");
        value = querytext::trimmed(value.chopped(2));
        description = quotedIn(quote, value, QStringLiteral(" 以上"));
    } else if (value.contains(u',')) {
        // A comma makes the value a list, unless the row already asks for several keywords with
        // ",*".
        if (op != u",*")
            op = QStringLiteral(",");
        describe();
    } else if (value.contains(QStringLiteral(" - "))) {
        op = QStringLiteral("~");
        // describe runs first for its operator check, which can turn "~" back into "=" on a column
        // without ranges. Its text is then replaced so that the bounds read in typed order: "9 -
        // 5" stays 9 から 5.
        describe();
        description = rangeText(quote, value, QStringLiteral(" - "));
    } else if (value.contains(QStringLiteral(" ~ "))) {
        op = QStringLiteral("~");
        description = rangeText(quote, value, QStringLiteral(" ~ "));
    } else {
        describe();
    }
}

bool enterCondition(ConditionRow &row, bool valueColumn, bool typing)
{
    const QString op = querytext::trimmed(row.op);
    const QString value = querytext::trimmed(row.value);
    if (op.isEmpty() && value.isEmpty())
        return false;
    const QString prefix = conditionPrefix(row.field);
    if (prefix == u"bo")
        return false;
    QString newOp = op, newValue = value, description;
    // Only the value cell can carry a typed operator; after a change of the operator cell it is
    // enough to fit the operator and renew the description.
    if (valueColumn)
        parseTypedCondition(prefix, querytext::trimmed(row.label), newOp, newValue, description, typing);
    else
        describeCondition(prefix, querytext::trimmed(row.label), newOp, newValue, description, typing);
    // A value left without an operator searches by "contains" on st and sm columns and by equality
    // elsewhere.
    if (newOp.isEmpty() && !value.isEmpty())
        newOp = prefix == u"st" || prefix == u"sm" ? QStringLiteral("*") : QStringLiteral("=");
    row.op = newOp;
    row.value = newValue;
    row.description = description;
    return true;
}

// Each code offered here must also be accepted by conditionOperatorAllowed for the same prefix.
// Otherwise describeCondition would replace the user's choice with "=", so the two sets of lists
// have to change together.
QString conditionOperatorChoices(const QString &prefix)
{
    if (prefix == u"bo")
        return QString();
    if (prefix == u"dy")
        return QStringLiteral("= 等しい|>= 以上|> より大きい|<= 以下|< 未満|<> でない|~ 範囲");
    if (prefix == u"sa" || prefix == u"sz" || prefix == u"sk")
        return QStringLiteral("= 等しい|>= 以上|> より大きい|<= 以下|< 未満|<> でない|, 列挙|~ 範囲|=* 左一致|* を含む|,* 等を含む");
    if (prefix == u"st" || prefix == u"sm")
        return QStringLiteral("=* 左一致|* を含む|,* 等を含む|");
    if (prefix == u"sb")
        return QStringLiteral("= 等しい|<> でない|, 列挙|~ 範囲");
    return QStringLiteral("= 等しい|>= 以上|> より大きい|<= 以下|< 未満|<> でない|, 列挙|~ 範囲|=* 左一致");
}

}  // namespace search

/*
 * Builds the SQL text of a single search condition. conditionSql reduces the field to a column,
 * takes the type prefix from its key, checks the operator against that prefix and passes the value
 * to the builder for that operator. In the builders nullopt means refused and an empty string
 * means no condition, and conditionSql turns both into its result. Typed entry uses the same
 * operator check and range split, so a change to either alters the descriptions in the grid as
 * well as the query.
 */
#include "search/ConditionSql.h"
#include "search/ConditionText.h"

#include "data/zClt.h"

#include "services/QueryText.h"

#include "core/Sys.h"
#include "core/Variant.h"

#include <QStringList>

#include <optional>
#include <utility>

namespace search {

namespace querytext = services::querytext;

namespace {

enum class Kind { Text, Number, Date };

// Prefixes beginning with "s" are text and whatever is neither that nor "dy" counts as a number.
// conditionQuote applies the same "s" rule, so the two must stay in step.
Kind kindOf(const QString &prefix)
{
    if (prefix == u"dy")
        return Kind::Date;
    return prefix.startsWith(u's') ? Kind::Text : Kind::Number;
}

// Cuts at the first dash: "N.sz担当-sk担当" gives "sk担当", and a field without a dash comes back whole.
QString keyColumn(const QString &field)
{
    const qsizetype dash = field.indexOf(u'-');
    return dash >= 0 ? field.mid(dash + 1) : field;
}

std::optional<double> dateOf(const QString &text)
{
    double serial = 0;
    if (!zClt::instance().TbChkDy(text, &serial))
        return std::nullopt;
    return serial;
}

QString dateLiteral(const QString &column, double serial)
{
    return zClt::instance().QsVL(column, core::Variant::date(serial));
}

// The one literal builder: nullopt when the text is not a value of the column's kind.
std::optional<QString> literal(Kind kind, const QString &text, const QString &column)
{
    switch (kind) {
    case Kind::Text:
        return querytext::quoted(text);
    case Kind::Number:
        // Numbers enter the SQL unquoted and exactly as typed, so the whole text has to pass this
        // check first.
        if (!querytext::isPlainNumber(text))
            return std::nullopt;
        return text;
    case Kind::Date:
        if (const std::optional<double> serial = dateOf(text))
            return dateLiteral(column, *serial);
        return std::nullopt;
    }
    return std::nullopt;
}

// The column of a condition field: "⇒" and a trailing ">" are marks, and with prefixed names a
// "name-key" pair stands for its key column under the same alias.
QString conditionColumn(const QString &field, bool cutQualifier)
{
    QString column = field;
    // Only one of the three rules applies to a field; an arrow takes precedence and drops
    // everything after it.
    if (const qsizetype arrow = column.indexOf(u'⇒'); arrow >= 0) {
        column = column.left(arrow);
    } else if (column.endsWith(u'>')) {
        column.chop(1);
    } else if (Sys::bPfx && column.contains(u'-')) {
        // Keeps the one-letter alias with its dot and puts the key behind it: "N.sz担当-sk担当"
        // becomes "N.sk担当". If the key part carries " As name", that name replaces it, still under
        // the alias.
        column = column.left(2) + column.mid(column.indexOf(u'-') + 1);
        if (const qsizetype as = querytext::find(column, QStringLiteral(" As ")); as >= 0)
            column = column.left(2) + column.mid(as + 4);
    }
    if (cutQualifier && column.contains(u'.'))
        column = column.mid(column.indexOf(u'.') + 1);
    return column;
}

// Two double quotes typed as the value ask for empty text, since conditionWhere skips a row whose
// value is really empty.
const QString kEmptyText = QStringLiteral("\"\"");

std::optional<QString> comparison(const QString &column, const QString &op, const QString &value, Kind kind,
                                  const QString &prefixColumn)
{
    if (kind == Kind::Text && value == kEmptyText) {
        // Equality with empty text also takes Null, which ='' alone would miss. The "or" depends
        // on the brackets conditionSql adds, because And binds tighter when conditions are joined.
        // Operators other than "=" and "<>" give no condition here.
        if (op == u"=")
            return QStringLiteral(" %1='' or %1 is Null").arg(column);
        if (op == u"<>")
            return QStringLiteral(" %1<>'' ").arg(column);
        return QString();
    }
    const std::optional<QString> right = literal(kind, value, prefixColumn);
    if (!right)
        return std::nullopt;
    return column + op + *right;
}

// "A, B" on a text column gives In ('A','B'). A single piece that is not of the column's kind
// refuses the whole list, so no item is dropped unnoticed.
std::optional<QString> inList(const QString &column, const QString &value, Kind kind, const QString &prefixColumn)
{
    QStringList items;
    for (const QString &piece : value.split(u',')) {
        const std::optional<QString> item = literal(kind, querytext::trimmed(piece), prefixColumn);
        if (!item)
            return std::nullopt;
        items << *item;
    }
    return column + QStringLiteral(" In (") + items.join(u',') + u')';
}

std::optional<QString> between(const QString &column, const QString &value, const QString &prefix,
                               const QString &prefixColumn)
{
    QString low, high;
    // The bounds arrive in order, which Between needs: "9 - 5" on a number column ends as Between
    // 5 And 9.
    if (!splitConditionRange(value, low, high, prefix, prefixColumn))
        return std::nullopt;
    const Kind kind = kindOf(prefix);
    if (kind != Kind::Date) {  // date bounds are literals already
        const std::optional<QString> lowLiteral = literal(kind, low, prefixColumn);
        const std::optional<QString> highLiteral = literal(kind, high, prefixColumn);
        if (!lowLiteral || !highLiteral)
            return std::nullopt;
        low = *lowLiteral;
        high = *highLiteral;
    }
    return column + QStringLiteral(" Between ") + low + QStringLiteral(" And ") + high;
}

// Text uses Like with a trailing wildcard. Numbers have no such pattern, so T_MxMnKy supplies the
// lowest and highest key for the typed beginning, and both must be plain numbers before they go
// into Between.
std::optional<QString> beginsWith(const QString &column, const QString &value, Kind kind, const QString &any)
{
    if (kind == Kind::Text)
        return column + QStringLiteral(" Like '") + querytext::likeText(value) + any + u'\'';
    QString low, high;
    zClt::instance().T_MxMnKy(value, low, high);
    if (!querytext::isPlainNumber(low) || !querytext::isPlainNumber(high))
        return std::nullopt;
    return column + QStringLiteral(" Between ") + low + QStringLiteral(" And ") + high;
}

QString contains(const QString &column, const QString &word, const QString &any)
{
    return column + QStringLiteral(" Like '") + any + querytext::likeText(word) + any + u'\'';
}

}  // namespace

QString conditionPrefix(const QString &field)
{
    return zClt::instance().ksPfx(keyColumn(field));
}

bool conditionOperatorAllowed(const QString &prefix, const QString &op)
{
    if (op.isEmpty())
        return true;
    // Only the operator codes: a typed "=|" would otherwise pass as part of a prefix's list.
    if (!conditionOperators().contains(op))
        return false;
    if (prefix == u"b")
        return true;
    QString allowed;
    if (prefix == u"dy")
        allowed = QStringLiteral("|=|>=|>|<=|<|<>|~|");
    else if (prefix == u"sa" || prefix == u"sz" || prefix == u"sk")
        allowed = QStringLiteral("|=|>=|>|<=|<|<>|,|~|=*|*|,*|");
    else if (prefix == u"st" || prefix == u"sm")
        allowed = QStringLiteral("|=*|*|,*|");
    else if (prefix == u"sb")
        allowed = QStringLiteral("|=|<>|,|~|");
    else
        allowed = QStringLiteral("|=|>=|>|<=|<|<>|,|~|=*|");
    // Finding a code inside a longer one also lets "=" pass for st and sm, through "=*". Typed
    // entry relies on this, as it falls back to "=" for a refused operator.
    return allowed.contains(op);
}

QString conditionQuote(const QString &prefix)
{
    return prefix.startsWith(u's') ? QStringLiteral("'") : QString();
}

bool splitConditionRange(const QString &value, QString &low, QString &high, const QString &prefix,
                         const QString &column)
{
    // The order matters: separators with blanks on both sides come before a bare dash, so "-5 -
    // -3" splits into -5 and -3 and not at the first sign. Likewise "~" is found before the dashes
    // inside two dates.
    static const QStringList separators = {QStringLiteral(" - "), QStringLiteral("~"), QStringLiteral("- "),
                                           QStringLiteral(" -"), QStringLiteral("-")};
    qsizetype at = -1;
    qsizetype length = 0;
    for (const QString &separator : separators) {
        at = value.indexOf(separator);
        if (at >= 0) {
            length = separator.size();
            break;
        }
    }
    if (at < 0)
        return false;
    low = querytext::trimmed(value.left(at));
    high = querytext::trimmed(value.mid(at + length));

    switch (kindOf(prefix)) {
    case Kind::Text:
        // Texts compare by character, not by numeric value: "9 - 10" becomes low "10" and high
        // "9".
        if (high < low)
            std::swap(low, high);
        return true;
    case Kind::Number: {
        bool lowOk = false, highOk = false;
        const double lowNumber = low.toDouble(&lowOk);
        const double highNumber = high.toDouble(&highOk);
        // Bounds that are not both numbers keep their order and still count as a split; between
        // refuses them later through literal.
        if (lowOk && highOk && highNumber < lowNumber)
            std::swap(low, high);
        return true;
    }
    case Kind::Date: {
        const std::optional<double> lowDate = dateOf(low);
        const std::optional<double> highDate = dateOf(high);
        if (!lowDate || !highDate)
            return false;
        // Callers that only want a description pass no column, and "dy" then stands in for it.
        const QString dateColumn = column.isEmpty() ? QStringLiteral("dy") : column;
        low = dateLiteral(dateColumn, std::min(*lowDate, *highDate));
        high = dateLiteral(dateColumn, std::max(*lowDate, *highDate));
        return true;
    }
    }
    return false;
}

ConditionSql conditionSql(const QString &field, QString &op, const QString &value, bool cutQualifier, bool local)
{
    const QString column = conditionColumn(field, cutQualifier);
    // The prefix comes from the cleaned column, so marks such as "⇒" cannot affect the type.
    const QString prefix = conditionPrefix(column);
    if (!conditionOperatorAllowed(prefix, op))
        return {QString(), true};
    if (op.isEmpty())
        op = QStringLiteral("=");
    const Kind kind = kindOf(prefix);
    const QString prefixColumn = keyColumn(column);
    const QString v = querytext::trimmed(value);
    const QString any = local ? QStringLiteral("*") : QStringLiteral("%");

    std::optional<QString> condition;
    if (op == u"=" || op == u">=" || op == u">" || op == u"<=" || op == u"<" || op == u"<>") {
        condition = comparison(column, op, v, kind, prefixColumn);
    } else if (op == u",") {
        condition = inList(column, v, kind, prefixColumn);
    } else if (op == u"~") {
        condition = between(column, v, prefix, prefixColumn);
    } else if (op == u"=*") {
        condition = beginsWith(column, v, kind, any);
    } else if (op == u"*") {
        condition = contains(column, v, any);
    } else if (op == u",*") {
        // All the words must occur: "a,b" on the main database gives Like '%a%' And Like '%b%' on
        // the same column.
        QStringList words;
        for (const QString &piece : v.split(u','))
            words << contains(column, querytext::trimmed(piece), any);
        condition = words.join(QStringLiteral(" And "));
    } else {
        condition = QString();
    }
    if (!condition)
        return {QString(), true};
    // An empty condition is not an error, for instance ">" against the empty-text mark; the caller
    // just leaves the row out.
    if (condition->isEmpty())
        return {};
    // The brackets keep an inner "or" together, and conditionWhere recognises a finished condition
    // by the opening one.
    return {QStringLiteral("( ") + *condition + QStringLiteral(" )"), false};
}

}  // namespace search

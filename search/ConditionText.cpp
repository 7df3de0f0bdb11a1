/*
 * Converts condition definitions between their text form and rows, and reads the table aliases out
 * of a list query. readConditionDefinition shields slashes inside presets, cuts the text into
 * pieces, drops those whose alias is not in the list, and lets splitPreset separate the field from
 * operator, value and description. conditionDefinitionRow writes the same form back, so the two
 * must agree on the separators. The list from queryAliases has the form that the alias filter
 * expects.
 */
#include "search/ConditionText.h"

#include "services/QueryText.h"

#include <optional>

namespace search {

namespace querytext = services::querytext;

namespace {

// A "/" inside a preset (a date) is held as "#" while the text is cut into rows. Only a text
// with a ":" can hold a preset, as every written preset carries one.
QString protectPresets(QString text)
{
    if (!text.contains(u':'))
        return text;
    // Closing slashes are reduced to the one added at the end, so that the caller's removeLast
    // drops exactly the empty piece behind it.
    while (text.endsWith(u'/'))
        text.chop(1);
    for (qsizetype open = text.indexOf(u'{'); open >= 0; open = text.indexOf(u'{', open + 1)) {
        const qsizetype close = text.indexOf(u'}', open + 1);
        if (close < 0)
            continue;
        for (qsizetype i = open; i < close; ++i) {
            // One character replaces one character, so the positions found for the braces stay
            // valid during the loop.
            if (text[i] == u'/')
                text[i] = u'#';
        }
    }
    return text + u'/';
}

// The field part of a piece, or nullopt when the piece has no "," before its preset.
std::optional<QString> fieldPart(const QString &piece)
{
    const qsizetype brace = piece.indexOf(u'{');
    // Searching backwards from the brace ignores commas inside the preset: "区分,,N.sk区分1{,1,2:x}"
    // yields "N.sk区分1{,1,2:x}".
    const qsizetype boundary = brace >= 0 ? piece.lastIndexOf(u',', brace) : piece.lastIndexOf(u',');
    if (boundary < 0)
        return std::nullopt;
    return querytext::trimmed(piece.mid(boundary + 1));
}

QString tipOf(const QString &caption, const QString &label, const QString &field)
{
    if (label.contains(QStringLiteral("(名)")) || label.contains(QStringLiteral("名･"))) {
        const qsizetype dash = field.indexOf(u'-');
        if (dash < 0)
            return QString();
        // Skips the dash and the two-letter type prefix: "N.sz担当-sk担当" gives 担当 as the name in the
        // tip.
        return field.mid(dash + 3) + QStringLiteral("名(部分)を指定してﾎﾟｯﾌﾞｱｯﾌﾟを参照可能です");
    }
    if (!label.isEmpty())
        return caption + label + QStringLiteral("を指定して下さい");
    return QString();
}

void splitPreset(ConditionRow &row, const QString &fieldPartText)
{
    const qsizetype brace = fieldPartText.indexOf(u'{');
    if (brace < 0) {
        row.field = fieldPartText;
        return;
    }
    row.field = fieldPartText.left(brace);
    // Brings back the slashes held as "#". "{>=2024#05#01:以上}" then splits into ">=", "2024/05/01"
    // and "以上", with the first colon ending the value.
    QString preset = fieldPartText.mid(brace + 1).replace(u'#', u'/');
    while (preset.endsWith(u'}'))
        preset.chop(1);
    row.op = leadingConditionOperator(preset);
    const QString rest = preset.mid(row.op.size());
    const qsizetype colon = rest.indexOf(u':');
    row.value = colon >= 0 ? rest.left(colon) : rest;
    row.description = colon >= 0 ? rest.mid(colon + 1) : QString();
}

}  // namespace

const QStringList &conditionOperators()
{
    static const QStringList codes = QStringLiteral(">=|<=|<>|=*|,*|>|<|=|,|~|*").split(u'|');
    return codes;
}

QString leadingConditionOperator(const QString &text)
{
    for (const QString &code : conditionOperators()) {
        if (text.startsWith(code))
            return code;
    }
    return QString();
}

std::vector<ConditionRow> readConditionDefinition(QString text, const QString &aliasList)
{
    if (!text.endsWith(u'/'))
        text += u'/';
    QStringList pieces = protectPresets(text).split(u'/');
    pieces.removeLast();

    std::vector<ConditionRow> rows;
    for (const QString &piece : pieces) {
        const std::optional<QString> part = fieldPart(piece);
        // Only the first character of the field is compared, so the filter works with one-letter
        // aliases. With the list "K." a row on N.sk担当 is dropped.
        if (!part || !aliasList.contains(part->left(1), Qt::CaseInsensitive))
            continue;
        // The first two commas delimit caption and label; everything after them belongs to the
        // field, including commas in a preset.
        const qsizetype first = piece.indexOf(u',');
        const qsizetype second = piece.indexOf(u',', first + 1);
        ConditionRow row;
        row.caption = querytext::trimmed(piece.left(first));
        row.label = querytext::trimmed(piece.mid(first + 1, second - first - 1));
        const QString field = querytext::trimmed(piece.mid(second + 1));
        row.tip = tipOf(row.caption, row.label, field);
        splitPreset(row, field);
        rows.push_back(row);
    }
    return rows;
}

QString conditionDefinitionRow(const ConditionRow &row, bool checkBox)
{
    QString text = row.caption + u',' + row.label + u',' + row.field;
    const QString value = querytext::trimmed(row.value);
    if (!value.isEmpty()) {
        if (!checkBox)
            text += u'{' + row.op + value + u':' + row.description + u'}';
        else if (value != u"2")
            text += QStringLiteral("{=") + value + QStringLiteral(":}");
    }
    return text + u'/';
}

QueryAliases queryAliases(const QString &query)
{
    QueryAliases aliases;
    const qsizetype from = querytext::find(query, QStringLiteral("From"));
    if (from < 0)
        return aliases;
    // Skips the word From and the blank after it.
    const qsizetype start = from + 5;
    qsizetype end = -1;
    // SQL puts these clauses in this order, so the first one found is the one that ends the table
    // list.
    for (const QString &word : {QStringLiteral("Where"), QStringLiteral("Group"), QStringLiteral("Order")}) {
        end = querytext::find(query, word, start);
        if (end >= 0)
            break;
    }
    QString items = query.mid(start, end >= 0 ? end - start : -1);
    // With As removed, "ms個人 As K" and "ms個人 K" read the same.
    items = querytext::replaceAll(items, QStringLiteral(" As "), QStringLiteral(" "));
    for (const QString &item : items.split(u',')) {
        const QString trimmedItem = querytext::trimmed(item);
        const qsizetype blank = trimmedItem.indexOf(u' ');
        const QString table = blank >= 0 ? trimmedItem.left(blank) : trimmedItem;
        const QString alias = blank >= 0 ? querytext::trimmed(trimmedItem.mid(blank + 1)) : QString();
        // "ms担当 N, ms個人 K" gives the entries "N:ms担当" and "K:ms個人" and the list "N.K."; a table
        // without an alias adds only a dot to the list.
        aliases.table << alias + u':' + table;
        aliases.list += alias + u'.';
    }
    return aliases;
}

}  // namespace search

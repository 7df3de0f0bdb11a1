/*
 * Turns raw column values into what readers and statements use, led by the column's type prefix,
 * which comes from the installed common services. Prefix letters are compared in lower case, the
 * form ksPfx returns.
 */
#include "data/ColumnValues.h"

#include "data/CommonServices.h"

#include "platform/db/SqlText.h"

#include "core/Convert.h"

namespace data {

core::Variant nullDefaultOfPrefix(const QString &prefix)
{
    if (prefix.startsWith(u's'))
        return QString();
    if (prefix.startsWith(u'd') || prefix.startsWith(u'o'))
        return core::Variant();
    return std::int32_t(0);
}

core::Variant nullDefaultOf(const QString &column)
{
    return nullDefaultOfPrefix(commonServices().ksPfx(column));
}

bool isNumericPrefix(const QString &prefix)
{
    // The empty test must come first, because front() needs at least one character.
    return prefix.isEmpty() || QStringLiteral("ybingwc").contains(prefix.front());
}

QString flagLiteral(const core::Variant &value)
{
    if (value.isNull())
        return QStringLiteral("0");
    // Trimming comes before the comparisons, so " 2 " gives "2", while -1 becomes "-1" and falls
    // through to "1".
    const QString text = trimBlanks(core::CStr(value));
    if (text == u"0" || text == u"2")
        return text;
    if (text.isEmpty() || text.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("0");
    return QStringLiteral("1");
}

core::Variant readerValue(const core::Variant &value, const QString &column, const ValueRules &rules)
{
    if (value.isNull())
        return rules.nullDefaults ? nullDefaultOf(column) : value;
    // The prefix is looked up last, only for string values when the rule asks for it.
    if (rules.restoreLineBreaks && value.type() == core::Variant::Type::String &&
        commonServices().ksPfx(column) == QStringLiteral("st"))
        return platform::db::restoreLineBreaks(value.stringValue());
    return value;
}

QString trimBlanks(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    // For all-blank text this loop stops at last, the next one does nothing, and the result is
    // empty.
    while (first < last && text[first] == u' ')
        ++first;
    while (last > first && text[last - 1] == u' ')
        --last;
    return text.mid(first, last - first);
}

}  // namespace data

/*
 * Converts between the value a cell keeps and its shown and raw texts, with one rule per cell
 * type. Text coming in passes plainOrBlank first and only then the reader of its type; a string
 * written by the program to a typed cell takes the raw text path through fromValue. The functions
 * share no state, but they read the style's optional fields without testing them, so those a type
 * uses must be set. An empty optional is not an empty Variant: the first means no result, the
 * second a blank cell.
 */
#include "platform/spread/CellFormat.h"

#include "core/Convert.h"
#include "core/Format.h"

#include <cmath>

namespace platform::spread {

using core::Variant;

namespace {

// Two decimals with the separator give "#,##0.00"; none without it gives "0".
QString numberPattern(const CellStyle &style)
{
    const int decimals = style.decimals.value_or(0);
    QString pattern = *style.separator ? QStringLiteral("#,##0") : QStringLiteral("0");
    if (decimals > 0)
        pattern += u'.' + QString(decimals, u'0');
    return pattern;
}

// A format set in the style wins; an empty one selects the default of the type.
QString dateTimePattern(const CellStyle &style)
{
    if (!style.dateFormat->isEmpty())
        return *style.dateFormat;
    return *style.type == CellType::Time ? QStringLiteral("hh:mm") : QStringLiteral("yyyy/MM/dd");
}

std::optional<Variant> checkedNumber(double number, const CellStyle &style)
{
    // Both bounds belong to the range. NaN must be caught by isfinite, since it compares false
    // with either bound and would pass.
    if (!std::isfinite(number) || number < *style.minimum || number > *style.maximum)
        return std::nullopt;
    return Variant(number);
}

std::optional<double> readNumber(QString text)
{
    // Commas are dropped wherever they stand, so "1,234" is read as 1234.
    text.remove(u',');
    text = text.trimmed();
    const Variant asText(text);
    if (text.isEmpty() || !core::IsNumeric(asText))
        return std::nullopt;
    return core::toDouble(asText);
}

std::optional<Variant> checkState(const QString &text, const CellStyle &style)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return Variant();
    const std::optional<bool> flag = core::toBoolean(Variant(trimmed));
    // Decided before the flag is looked at, so a box with two states refuses "2" whatever
    // toBoolean makes of it.
    if (trimmed == u"2")
        return *style.threeState ? std::optional<Variant>(Variant(std::int32_t(2))) : std::nullopt;
    if (!flag)
        return std::nullopt;
    return Variant(std::int32_t(*flag ? 1 : 0));
}

std::optional<Variant> dateOrTime(const QString &text, const CellStyle &style)
{
    const std::optional<double> serial = core::parseDateText(text.trimmed());
    if (!serial)
        return std::nullopt;
    // The whole part of a serial is the day and the fraction the time: 45443.75 is kept as 0.75 in
    // a time cell and as 45443 in a date cell.
    if (*style.type == CellType::Time)
        return Variant::date(*serial - std::floor(*serial));
    return Variant::date(std::floor(*serial));
}

// A typed date outside the cell's earliest and latest days is refused, as numbers out of range are.
std::optional<Variant> checkedDate(const QString &text, const CellStyle &style)
{
    std::optional<Variant> value = dateOrTime(text, style);
    if (!value || *style.type != CellType::Date)
        return value;
    // Serial day 0 is 30 December 1899, so 45443 gives 31 May 2024, which can be compared with the
    // style's dates.
    const QDate day = QDate(1899, 12, 30).addDays(qint64(core::toDouble(*value).value_or(0)));
    if (day < *style.earliest || day > *style.latest)
        return std::nullopt;
    return value;
}

// "20240531" or "093000"; anything else is read as formatted text.
std::optional<Variant> compactDateOrTime(const QString &text, const CellStyle &style)
{
    // The length counts only together with the cell's type: "20240531" becomes "2024/05/31" in a
    // date cell and "093000" becomes "09:30:00" in a time cell. Eight digits in a time cell are
    // left to the ordinary reading.
    const QString digits = text.trimmed();
    bool ok = false;
    digits.toInt(&ok);
    if (ok && digits.size() == 8 && *style.type == CellType::Date)
        return dateOrTime(digits.left(4) + u'/' + digits.mid(4, 2) + u'/' + digits.mid(6), style);
    if (ok && digits.size() == 6 && *style.type == CellType::Time)
        return dateOrTime(digits.left(2) + u':' + digits.mid(2, 2) + u':' + digits.mid(4), style);
    return dateOrTime(text, style);
}

// Text-like cells keep the text as it is, and a blank text empties a typed cell; null when the
// text needs reading by the type.
std::optional<Variant> plainOrBlank(const QString &text, CellType type)
{
    // Asked before the blank test, so that spaces typed into a text cell are kept, while in a
    // number cell they empty it.
    if (isTextLike(type))
        return Variant(text);
    if (text.trimmed().isEmpty())
        return Variant();
    return std::nullopt;
}

}  // namespace

QString displayText(const Variant &value, const CellStyle &style)
{
    if (value.isEmpty() || value.isNull())
        return QString();
    // A string in a typed cell is one that did not convert (see fromValue); it is shown
    // unformatted so the user sees what was written.
    if (value.type() == Variant::Type::String && !isTextLike(*style.type))
        return value.stringValue();
    switch (*style.type) {
    case CellType::Number:
        return core::Format(value, numberPattern(style));
    case CellType::Percent:
        // The cell keeps the fraction and the percent pattern shows it times 100: 0.5 appears as
        // "50%". fromDisplayText divides by 100 to undo this.
        return core::Format(value, numberPattern(style) + u'%');
    case CellType::Date:
    case CellType::Time:
        return core::Format(value, dateTimePattern(style));
    default:
        return core::CStr(value);
    }
}

QString rawText(const Variant &value, const CellStyle &style)
{
    // Strings go out unchanged, including those kept in typed cells because they did not convert.
    if (value.type() == Variant::Type::String)
        return value.stringValue();
    switch (*style.type) {
    case CellType::Date:
        // Blank values are answered here so that they are not formatted as a date. The digits of
        // this pattern and the next lie where compactDateOrTime cuts them, so the two must change
        // together.
        return value.isEmpty() || value.isNull() ? QString() : core::Format(value, QStringLiteral("yyyymmdd"));
    case CellType::Time:
        return value.isEmpty() || value.isNull() ? QString() : core::Format(value, QStringLiteral("hhnnss"));
    default:
        return core::CStr(value);
    }
}

std::optional<Variant> fromDisplayText(const QString &text, const CellStyle &style)
{
    const CellType type = *style.type;
    // Tests whether there is an answer, not whether it holds something: a blank typed cell returns
    // an Empty value from here.
    if (std::optional<Variant> plain = plainOrBlank(text, type))
        return plain;
    switch (type) {
    case CellType::Number: {
        const std::optional<double> number = readNumber(text);
        return number ? checkedNumber(*number, style) : std::nullopt;
    }
    case CellType::Percent: {
        QString digits = text.trimmed();
        // The sign is optional, so "50%" and "50" both end as 0.5.
        const bool hasSign = digits.endsWith(u'%');
        if (hasSign)
            digits.chop(1);
        const std::optional<double> number = readNumber(digits);
        // The range is that of the number shown, as the user types it.
        if (!number || !checkedNumber(*number, style))
            return std::nullopt;
        return Variant(*number / 100);
    }
    case CellType::Date:
    case CellType::Time:
        return checkedDate(text, style);
    case CellType::CheckBox:
        return checkState(text, style);
    default:
        return Variant(text);
    }
}

std::optional<Variant> fromShownValue(const Variant &value, CellType type)
{
    // Comes before the blank test, so an Empty value in a text cell goes through CStr and stays
    // text.
    if (isTextLike(type))
        return Variant(core::CStr(value));
    if (value.isEmpty() || value.isNull())
        return Variant();
    return std::nullopt;
}

std::optional<Variant> fromShownValue(const Variant &value, const CellStyle &style)
{
    const CellType type = *style.type;
    // A whole number in a typed cell, the value a fill writes most, goes straight to its type's
    // rule; anything else is what the type alone makes of it.
    if (isTextLike(type))
        return fromShownValue(value, type);
    std::int32_t whole = 0;
    // Only the two integer types take the short way; a Double, even a whole one, goes to the rule
    // by type alone.
    if (value.type() == Variant::Type::Long)
        whole = value.longValue();
    else if (value.type() == Variant::Type::Integer)
        whole = value.integerValue();
    else
        return fromShownValue(value, type);
    // A number out of range stays the text it was written as.
    switch (type) {
    case CellType::Number:
        // The text is made only when needed: value_or would make it for every number read.
        if (std::optional<Variant> number = checkedNumber(whole, style))
            return number;
        return Variant(core::CStr(value));
    case CellType::Percent:
        // The range is compared with the number as shown: with a maximum of 100, 50 passes and is
        // kept as 0.5, while 250 is kept as the text "250".
        return checkedNumber(whole, style) ? Variant(double(whole) / 100) : Variant(core::CStr(value));
    case CellType::CheckBox:
        // 2 is the third state, and a box without it keeps the text "2". Other nonzero numbers, -1
        // among them, tick the box.
        if (whole == 2)
            return *style.threeState ? Variant(std::int32_t(2)) : Variant(core::CStr(value));
        return Variant(std::int32_t(whole != 0 ? 1 : 0));
    default:
        // Date and time cells end here: the caller has to have the number's text read.
        return std::nullopt;
    }
}

std::optional<Variant> fromRawText(const QString &text, const CellStyle &style)
{
    const CellType type = *style.type;
    if (std::optional<Variant> plain = plainOrBlank(text, type))
        return plain;
    switch (type) {
    case CellType::Number:
    case CellType::Percent: {
        const std::optional<double> number = readNumber(text);
        // Raw percent text already is the stored fraction, so "0.5" stays 0.5; the shown form
        // would divide it by 100.
        return number ? std::optional<Variant>(Variant(*number)) : std::nullopt;
    }
    case CellType::Date:
    case CellType::Time:
        return compactDateOrTime(text, style);
    default:
        return fromDisplayText(text, style);
    }
}

Variant fromValue(const Variant &value, const CellStyle &style)
{
    if (value.isEmpty() || value.isNull())
        return Variant();
    const CellType type = *style.type;
    // Text that cannot be read is kept as the original string, which displayText and rawText then
    // pass through.
    if (value.type() == Variant::Type::String && !isTextLike(type))
        return fromRawText(value.stringValue(), style).value_or(value);
    if (type == CellType::CheckBox) {
        const std::int32_t state = value.type() == Variant::Type::Boolean ? (value.boolValue() ? 1 : 0)
                                                                          : core::CLng(value);
        // With three states 2 stays 2; with two it counts as nonzero and gives 1, unlike in
        // fromShownValue, where it stays text.
        return Variant(std::int32_t(state == 2 && *style.threeState ? 2 : state != 0 ? 1 : 0));
    }
    return fromValue(value, type);
}

// Knows no range or states, so strings for typed cells and all check-box values belong to the
// overload with the style; needsWholeLook picks out exactly these.
Variant fromValue(const Variant &value, CellType type)
{
    if (value.isEmpty() || value.isNull())
        return Variant();
    if (isTextLike(type))
        return value.type() == Variant::Type::String ? value : Variant(core::CStr(value));
    switch (type) {
    case CellType::Number:
    case CellType::Percent:
        return Variant(core::CDbl(value));
    case CellType::Date:
        // Drops the time of day, as dateOrTime does for typed text, so both ways of entry keep the
        // same value for a day.
        return Variant::date(std::floor(core::CDbl(value)));
    case CellType::Time: {
        const double serial = core::CDbl(value);
        return Variant::date(serial - std::floor(serial));
    }
    default:
        return value;
    }
}

core::EntryRule entryRule(const CellStyle &style)
{
    switch (*style.type) {
    case CellType::Edit:
    case CellType::Pattern:
    case CellType::StaticText:
        return core::textRule(*style.maxLength, *style.multiLine);
    case CellType::Number:
    case CellType::Percent: {
        core::EntryRule rule = core::numberRule(*style.minimum, *style.maximum, *style.decimals, false);
        // Tells the rule that its bounds are percentages as shown, the same scale fromDisplayText
        // checks against.
        rule.percent = *style.type == CellType::Percent;
        return rule;
    }
    case CellType::Date:
    case CellType::Time:
        return core::dateRule();
    default:
        return {};
    }
}

}  // namespace platform::spread

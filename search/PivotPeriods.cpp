/*
 * Reads a period axis text into a PivotPeriod and steps through periods of one unit. PrsYmn works
 * out the unit from the number of "/" parts, then the end, then the lead-in. Its caller can pass
 * the resulting start, unit and count to periodsFrom, which steps with NxtYmn. Both sides write
 * their texts through the same helpers, so an end worked out here matches the text reached by
 * stepping.
 */
#include "search/PivotPeriods.h"

#include "core/Convert.h"
#include "core/DateTime.h"

#include <QDate>

#include <cmath>

namespace search {

namespace {

bool onlyDigitsAndSlashes(const QString &text)
{
    // Without this an empty text would pass, since the loop finds nothing to reject.
    if (text.isEmpty())
        return false;
    for (const QChar ch : text) {
        if (!(ch >= u'0' && ch <= u'9') && ch != u'/')
            return false;
    }
    return true;
}

std::int32_t roundedValue(const QString &text) { return std::int32_t(std::nearbyint(core::Val(text))); }

// "2010/04" or, for years up to 1000, "10/04".
QString yearMonthText(int year, int month)
{
    const QString yearText = year > 1000 ? QString::number(year) : QStringLiteral("%1").arg(year, 2, 10, QChar(u'0'));
    return yearText + u'/' + QStringLiteral("%1").arg(month, 2, 10, QChar(u'0'));
}

// Gives no date unless there are three whole numbers that form a real calendar day, so
// "2010/02/30" is refused.
std::optional<QDate> dayOf(const QString &text)
{
    const QStringList parts = text.split(u'/');
    if (parts.size() != 3)
        return std::nullopt;
    bool okYear = false, okMonth = false, okDay = false;
    int year = parts[0].toInt(&okYear);
    const int month = parts[1].toInt(&okMonth);
    const int day = parts[2].toInt(&okDay);
    if (!okYear || !okMonth || !okDay)
        return std::nullopt;
    // A year of one or two digits is given its century before the date is built.
    if (parts[0].size() <= 2)
        year = core::windowYear(year);
    const QDate date(year, month, day);
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

// Day texts keep the form of the text they step from.
QString dayText(const QDate &date, bool longYear)
{
    return date.toString(longYear ? QStringLiteral("yyyy/MM/dd") : QStringLiteral("yy/MM/dd"));
}

}  // namespace

PivotPeriod PrsYmn(const QString &text)
{
    PivotPeriod period;
    // The first three characters are dropped without being checked.
    QString rest = text.mid(3);
    if (const qsizetype colon = rest.indexOf(u':'); colon >= 0) {
        period.from = rest.left(colon).trimmed();
        rest = rest.mid(colon + 1);
    }
    const qsizetype dash = rest.indexOf(u'-');
    // Without a dash there is no count, so the period stays invalid with count 0.
    if (dash < 0)
        return period;
    period.count = roundedValue(rest.mid(dash + 1));
    period.start = rest.left(dash).trimmed();
    if (!onlyDigitsAndSlashes(period.start) || (!period.from.isEmpty() && !onlyDigitsAndSlashes(period.from)))
        return period;
    const QStringList parts = period.start.split(u'/');
    // Kept in a local and stored in the period only at the very end, so each early return leaves
    // the period invalid.
    const std::int16_t unit = std::int16_t(parts.size());
    // An empty part, as in "2010/" or "2010//04", is refused too.
    if (unit > 3 || parts.contains(QString()))
        return period;
    const std::int32_t count = period.count;
    switch (unit) {
    case 1:
        period.end = QString::number(roundedValue(period.start) + count - 1);
        break;
    case 2: {
        // Months are counted from zero so that division splits them again: 2010/04 with count 12
        // gives 24134, which is year 2011 and remainder 2, so "2011/03".
        const int months = roundedValue(parts[0]) * 12 + roundedValue(parts[1]) - 1 + count - 1;
        period.end = yearMonthText(months / 12, months % 12 + 1);
        break;
    }
    default: {
        const auto day = dayOf(period.start);
        if (!day)
            return period;
        // The start is itself the first day, hence count - 1. A start longer than "10/04/30" gets
        // a four-digit year.
        period.end = dayText(day->addDays(count - 1), period.start.size() > 8);
        break;
    }
    }
    if (!period.from.isEmpty()) {
        const QStringList fromParts = period.from.split(u'/');
        // The lead-in must be of the same unit as the start, or their distance has no meaning.
        if (fromParts.size() != unit)
            return period;
        std::int32_t lead = 0;
        if (unit == 1) {
            lead = roundedValue(period.start) - roundedValue(period.from);
        } else if (unit == 2) {
            // "YMN2009/10:2010/04-12" gives a lead of 12 + 4 - 10 = 6, so shown becomes 12 and
            // count 18.
            lead = (roundedValue(parts[0]) - roundedValue(fromParts[0])) * 12 + roundedValue(parts[1]) -
                   roundedValue(fromParts[1]);
        } else {
            const auto from = dayOf(period.from);
            if (!from)
                return period;
            // The start can be read without a check because the switch above has already returned
            // for a day that does not parse.
            lead = std::int32_t(from->daysTo(*dayOf(period.start)));
        }
        period.shown = std::int16_t(count);
        period.count = count + lead;
    }
    period.unit = unit;
    return period;
}

QString NxtYmn(const QString &period, std::int16_t unit)
{
    switch (unit) {
    case 1:
        return QString::number(roundedValue(period) + 1);
    case 2: {
        const qsizetype slash = period.indexOf(u'/');
        if (slash < 0)
            return period;
        int year = roundedValue(period.left(slash));
        int month = roundedValue(period.mid(slash + 1)) + 1;
        // December steps to month 13, which becomes January of the next year.
        if (month > 12) {
            month -= 12;
            ++year;
        }
        return yearMonthText(year, month);
    }
    case 3: {
        const auto day = dayOf(period);
        return day ? dayText(day->addDays(1), period.size() > 8) : period;
    }
    default:
        return period;
    }
}

QStringList periodsFrom(const QString &first, std::int16_t unit, std::int32_t count)
{
    // A count of zero or less gives an empty list. With a lead-in, the full count has to be
    // stepped from the lead-in start to finish at the period's end.
    QStringList periods;
    QString period = first;
    for (std::int32_t i = 0; i < count; ++i) {
        periods << period;
        period = NxtYmn(period, unit);
    }
    return periods;
}

}  // namespace search

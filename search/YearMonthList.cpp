/*
 * Converts "yy/MM" texts to running month numbers and back, and builds the list rows from them.
 * Working on plain integers lets a range cross the century: "99/11" is 23999 and "00/02" is 24002,
 * which makes four rows.
 */
#include "search/YearMonthList.h"

#include "core/DateTime.h"

#include <algorithm>

namespace search {

namespace {

constexpr int kLongest = 100 * 12;

}  // namespace

int yearMonthIndex(const QString &yearMonth)
{
    const int year = core::windowYear(yearMonth.left(2).toInt());
    return year * 12 + yearMonth.mid(3).toInt();
}

// Index 24000 gives year 23999 / 12 = 1999 and month 24000 - 23988 = 12, so "99/12".
QString yearMonthText(int index)
{
    // Month 0 of a year is December of the year before, as the list counts down.
    const int year = (index - 1) / 12;
    const int month = index - year * 12;
    return QStringLiteral("%1/%2").arg(year % 100, 2, 10, QChar(u'0')).arg(month, 2, 10, QChar(u'0'));
}

YearMonthRange yearMonthRange(const QString &minBefore2000, const QString &maxBefore2000, const QString &minFrom2000,
                              const QString &maxFrom2000)
{
    // Any value before 2000 is older than any from 2000, so the lowest prefers the first group and
    // the highest the second.
    return {minBefore2000.isEmpty() ? minFrom2000 : minBefore2000,
            maxFrom2000.isEmpty() ? maxBefore2000 : maxFrom2000};
}

QStringList yearMonthRows(const YearMonthRange &range, const QString &current)
{
    if (range.lowest.isEmpty() || range.highest.isEmpty())
        return {QStringLiteral("00/00")};
    int lowest = yearMonthIndex(range.lowest);
    const int highest = yearMonthIndex(range.highest);
    bool ascending = false;
    if (!current.isEmpty()) {
        const int from = yearMonthIndex(current);
        if (lowest < from && from <= highest) {
            lowest = from;
            ascending = true;
        }
    }
    // A highest below the lowest still gives one row, the highest itself. When the limit cuts the
    // list, both directions keep the newest months.
    const int count = std::clamp(highest - lowest + 1, 1, kLongest);
    QStringList rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i)
        rows << yearMonthText(ascending ? highest - count + 1 + i : highest - i);
    return rows;
}

}  // namespace search

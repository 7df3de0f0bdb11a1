// The rows of the value dialog's year-month list. Year-months are stored "yy/MM" with the
// century left out; every count and comparison here reads "yy" by the program's two-digit-year
// rule (1930 to 2029), so that a list running from "99/11" to "00/02" has four months.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace search {

// The month number of "yy/MM" (years times 12 plus the month), the year read by the rule.
int yearMonthIndex(const QString &yearMonth);
QString yearMonthText(int index);

// The extremes of a column's stored year-months, given the Min and Max of the values before
// 2000 ("30/01" to "99/12") and of those from 2000 ("00/01" to "29/12"); empty texts where a
// group has none. Either is empty only when no value is stored.
struct YearMonthRange {
    QString lowest;
    QString highest;
};
YearMonthRange yearMonthRange(const QString &minBefore2000, const QString &maxBefore2000, const QString &minFrom2000,
                              const QString &maxFrom2000);

// The list from the highest down to the lowest, newest first; when the current value lies after
// the lowest and not after the highest, from the current value up to the highest, oldest first.
// No stored value gives the one row "00/00". The list never runs longer than the rule's hundred
// years.
QStringList yearMonthRows(const YearMonthRange &range, const QString &current);

}  // namespace search

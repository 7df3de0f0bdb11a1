// The periods of a cross-table's period axis: the text "YMN[lead-in:]start-count" read into its
// unit, first and last period and counts, and the stepping from one period to the next. Period
// texts go into SQL between quotes, so only digits and "/" are accepted in them.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

namespace search {

struct PivotPeriod {
    std::int16_t unit = 0;   // 0 invalid, 1 year, 2 year/month, 3 day
    std::int32_t count = 0;  // every period, the lead-in ones included
    std::int16_t shown = 0;  // periods from the start on, when there is a lead-in (else 0)
    QString from;            // the lead-in start, or empty
    QString start;           // the first shown period
    QString end;             // the last period
    bool valid() const { return unit > 0; }
};

// Reads a text that begins with three letters of kind ("YMN2010/04-12"). An invalid text gives
// unit 0 and keeps the count when it was read before the fault showed.
PivotPeriod PrsYmn(const QString &text);

// The next period of the unit, written in the form of the text itself ("2010/12" gives
// "2011/01"; "10/04/30" gives "10/05/01"). Other units, and texts that do not read, stay.
QString NxtYmn(const QString &period, std::int16_t unit);

// count periods from first on.
QStringList periodsFrom(const QString &first, std::int16_t unit, std::int32_t count);

}  // namespace search

#include "core/DateTime.h"

#include <array>
#include <cmath>
#include <limits>

namespace core {
namespace {

constexpr qint64 secondsPerDay = 86400;

const QDate &epoch()
{
    static const QDate day(1899, 12, 30);
    return day;
}

// The dates a value can hold.
bool inRange(const QDate &date)
{
    static const QDate first(100, 1, 1);
    static const QDate last(9999, 12, 31);
    return date.isValid() && date >= first && date <= last;
}

qint64 floorDiv(qint64 a, qint64 b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// A date value as its day and its time of day, rounded to the second.
struct DayTime {
    QDate date;
    qint64 seconds = 0;  // 0 to 86399
};

// A time given as seconds from a day's midnight, carried into whole days.
DayTime carry(const QDate &date, qint64 seconds)
{
    const qint64 days = floorDiv(seconds, secondsPerDay);
    return {date.addDays(days), seconds - days * secondsPerDay};
}

std::optional<DayTime> split(double serial)
{
    // Wide enough for every date in range; it keeps the casts below defined.
    constexpr double limit = 4e6;
    if (!(std::abs(serial) < limit))
        return std::nullopt;
    const double day = std::trunc(serial);
    const qint64 seconds = std::llround(std::abs(serial - day) * secondsPerDay);
    const DayTime moment = carry(epoch().addDays(qint64(day)), seconds);
    if (!inRange(moment.date))
        return std::nullopt;
    return moment;
}

// Before day 0 the time of day is subtracted: the fraction always counts forward from the
// day's midnight, whatever the sign of the day.
double join(const QDate &date, double fractionOfDay)
{
    if (!date.isValid())
        return 0;
    const qint64 day = epoch().daysTo(date);
    return double(day) + (day < 0 ? -fractionOfDay : fractionOfDay);
}

std::optional<double> joinInRange(const QDate &date, qint64 seconds)
{
    if (!inRange(date))
        return std::nullopt;
    return join(date, double(seconds) / secondsPerDay);
}

enum class Unit { Month, Day, Second };
enum class Count { Boundaries, WholeWeeks };

struct Interval {
    const char *name;
    Unit unit;
    qint64 size;  // in units
    Count count;
};

// DateAdd moves by size units per step; DateDiff counts the size-unit boundaries crossed,
// except "w", which counts whole weeks of days.
constexpr std::array<Interval, 10> intervals = {{
    {"yyyy", Unit::Month, 12, Count::Boundaries},
    {"q", Unit::Month, 3, Count::Boundaries},
    {"m", Unit::Month, 1, Count::Boundaries},
    {"y", Unit::Day, 1, Count::Boundaries},
    {"d", Unit::Day, 1, Count::Boundaries},
    {"w", Unit::Day, 1, Count::WholeWeeks},
    {"ww", Unit::Day, 7, Count::Boundaries},
    {"h", Unit::Second, 3600, Count::Boundaries},
    {"n", Unit::Second, 60, Count::Boundaries},
    {"s", Unit::Second, 1, Count::Boundaries},
}};

const Interval *findInterval(const QString &name)
{
    const QString key = name.toLower();
    for (const Interval &interval : intervals) {
        if (key == QLatin1String(interval.name))
            return &interval;
    }
    return nullptr;
}

// The position of a moment counted in a unit. Days count from a Sunday, so that a week
// boundary falls on every Sunday.
qint64 indexIn(Unit unit, const DayTime &moment)
{
    static const QDate sunday(1899, 12, 31);
    const qint64 day = sunday.daysTo(moment.date);
    switch (unit) {
    case Unit::Month:
        return qint64(moment.date.year()) * 12 + moment.date.month() - 1;
    case Unit::Day:
        return day;
    case Unit::Second:
        return day * secondsPerDay + moment.seconds;
    }
    return 0;
}

QDate datePart(double serial)
{
    const auto parts = dateAndTime(serial);
    return parts ? parts->date : QDate();
}

QTime timePart(double serial)
{
    const auto parts = dateAndTime(serial);
    return parts ? parts->time : QTime();
}

}  // namespace

double toSerial(const QDateTime &dateTime)
{
    return toSerial(dateTime.date(), dateTime.time());
}

double toSerial(const QDate &date, const QTime &time)
{
    const double msecs = time.isValid() ? time.msecsSinceStartOfDay() : 0;
    return join(date, msecs / (secondsPerDay * 1000));
}

QDateTime fromSerial(double serial)
{
    const auto parts = dateAndTime(serial);
    return parts ? QDateTime(parts->date, parts->time) : QDateTime();
}

std::optional<DateAndTime> dateAndTime(double serial)
{
    const auto moment = split(serial);
    if (!moment)
        return std::nullopt;
    return DateAndTime{moment->date, QTime::fromMSecsSinceStartOfDay(int(moment->seconds * 1000))};
}

// Asking the clock for local time reads the time zone each time. A zone's offset from UTC
// changes only at its transitions, and those fall on a quarter hour of UTC (every zone's
// offsets are whole quarter hours), so the offset is asked once per quarter hour.
double Now()
{
    constexpr qint64 quarterHour = 900;
    static qint64 offsetQuarter = std::numeric_limits<qint64>::min();
    static qint64 offset = 0;
    const qint64 utc = QDateTime::currentSecsSinceEpoch();
    const qint64 quarter = floorDiv(utc, quarterHour);
    if (quarter != offsetQuarter) {
        offset = QDateTime::fromSecsSinceEpoch(utc).offsetFromUtc();
        offsetQuarter = quarter;
    }
    const qint64 local = utc + offset;
    const qint64 day = floorDiv(local, secondsPerDay);
    static const QDate unixEpoch(1970, 1, 1);
    return toSerial(unixEpoch.addDays(day), QTime::fromMSecsSinceStartOfDay(int(local - day * secondsPerDay) * 1000));
}

double Today()
{
    return toSerial(QDate::currentDate());
}

int windowYear(int year)
{
    if (year >= 0 && year < 30)
        return year + 2000;
    if (year >= 30 && year < 100)
        return year + 1900;
    return year;
}

std::optional<double> DateSerial(int year, int month, int day)
{
    const qint64 months = qint64(windowYear(year)) * 12 + month - 1;
    const qint64 wholeYears = floorDiv(months, 12);
    constexpr qint64 farYear = 100000;  // far outside the range, and still a valid QDate
    if (wholeYears < -farYear || wholeYears > farYear)
        return std::nullopt;
    const QDate first(int(wholeYears), int(months - wholeYears * 12) + 1, 1);
    return joinInRange(first.addDays(qint64(day) - 1), 0);
}

double TimeSerial(int hour, int minute, int second)
{
    const DayTime moment = carry(epoch(), qint64(hour) * 3600 + qint64(minute) * 60 + second);
    return join(moment.date, double(moment.seconds) / secondsPerDay);
}

int Year(double serial)
{
    return datePart(serial).year();
}

int Month(double serial)
{
    return datePart(serial).month();
}

int Day(double serial)
{
    return datePart(serial).day();
}

int Hour(double serial)
{
    return timePart(serial).hour();
}

int Minute(double serial)
{
    return timePart(serial).minute();
}

int Second(double serial)
{
    return timePart(serial).second();
}

int Weekday(double serial)
{
    const QDate date = datePart(serial);
    return date.isValid() ? date.dayOfWeek() % 7 + 1 : 0;
}

std::optional<double> DateAdd(const QString &interval, double number, double serial)
{
    const Interval *found = findInterval(interval);
    const auto moment = split(serial);
    // Beyond this many steps every interval leaves the range of dates.
    constexpr double maxSteps = 1e12;
    if (!found || !moment || !(std::abs(number) < maxSteps))
        return std::nullopt;
    const qint64 steps = qint64(std::trunc(number)) * found->size;
    switch (found->unit) {
    case Unit::Month:
        if (std::abs(steps) > 12 * 10000)
            return std::nullopt;
        return joinInRange(moment->date.addMonths(int(steps)), moment->seconds);
    case Unit::Day:
        return joinInRange(moment->date.addDays(steps), moment->seconds);
    case Unit::Second: {
        const DayTime moved = carry(moment->date, moment->seconds + steps);
        return joinInRange(moved.date, moved.seconds);
    }
    }
    return std::nullopt;
}

std::optional<qint64> DateDiff(const QString &interval, double from, double to)
{
    const Interval *found = findInterval(interval);
    const auto start = split(from);
    const auto end = split(to);
    if (!found || !start || !end)
        return std::nullopt;
    const qint64 first = indexIn(found->unit, *start);
    const qint64 last = indexIn(found->unit, *end);
    switch (found->count) {
    case Count::Boundaries:
        return floorDiv(last, found->size) - floorDiv(first, found->size);
    case Count::WholeWeeks:
        return (last - first) / 7;
    }
    return std::nullopt;
}

}  // namespace core

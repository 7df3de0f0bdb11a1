/*
 * Checks the conversion between calendar moments and serial day numbers, and the date functions
 * that work on such serials. In the table tests a row names a moment as text, at() parses it,
 * core::toSerial turns it into a double, and the result of the function under test is compared
 * directly or read back through core::fromSerial. Reading back rounds to the whole second, which
 * lets moments be compared exactly although their fractions are not exact in binary. Where a
 * function can refuse its input, the row's expected value is a null pointer or an invalid QDate,
 * and the test first checks that a result exists.
 */
#include "core/DateTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace {

// Without a time the result is a whole number, since midnight has the fraction 0.
double serialOf(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return core::toSerial(QDate(year, month, day), QTime(hour, minute, second));
}

// A local date and time written "yyyy-MM-dd HH:mm:ss"; nullptr for none.
QDateTime at(const char *text)
{
    // The format is matched strictly: a row without its leading zeros or its time would parse to
    // an invalid QDateTime, the same value that nullptr gives.
    return text ? QDateTime::fromString(QString::fromLatin1(text), u"yyyy-MM-dd HH:mm:ss") : QDateTime();
}

struct SerialCase {
    const char *moment;
    double serial;
};

TEST(Serial, CountsDaysFrom1899December30WithTheTimeAsFraction)
{
    // The whole part picks the day and the size of the fraction picks the time, also below zero.
    // So -1.25 is day -1 (1899-12-29) plus a quarter day, 06:00, whereas plain arithmetic would
    // put it at 18:00 on the day before.
    const std::vector<SerialCase> cases = {
        {"1899-12-30 00:00:00", 0},
        {"1899-12-31 12:00:00", 1.5},
        {"1900-01-01 00:00:00", 2},
        {"2024-05-31 00:00:00", 45443},
        {"2024-05-31 18:00:00", 45443.75},
        // Before day 0 the fraction still counts forward from midnight.
        {"1899-12-29 06:00:00", -1.25},
        {"1899-12-30 12:00:00", 0.5},
        {"0100-01-01 00:00:00", -657434},
        {"9999-12-31 00:00:00", 2958465},
    };
    for (const SerialCase &c : cases) {
        SCOPED_TRACE(c.moment);
        // The serial may differ by a few units in the last place, but the way back must hit the
        // moment exactly because fromSerial rounds to the second.
        EXPECT_DOUBLE_EQ(core::toSerial(at(c.moment)), c.serial);
        EXPECT_EQ(core::fromSerial(c.serial), at(c.moment));
    }
}

TEST(Serial, ReadingRoundsToTheWholeSecond)
{
    // One second as a part of a day. The offsets of 0.4 and 0.6 lie on either side of the half
    // second, far enough from it that binary error cannot tip the result.
    const double second = 1.0 / 86400;
    const double noon = serialOf(2024, 5, 31, 12, 0, 0);
    EXPECT_EQ(core::fromSerial(noon + 0.6 * second).time(), QTime(12, 0, 1));
    EXPECT_EQ(core::fromSerial(noon + 0.4 * second).time(), QTime(12, 0, 0));
    // Cutting instead of rounding would give 11:59:59 here.
    EXPECT_EQ(core::fromSerial(noon - 0.4 * second).time(), QTime(12, 0, 0));
    // Rounding can carry into the next day.
    EXPECT_EQ(core::fromSerial(serialOf(2024, 5, 31) - 0.4 * second), at("2024-05-31 00:00:00"));
    // The whole part is 0 and the fraction counts forward, so this is 0.6 seconds after midnight
    // of day 0, not before it, and it rounds up to second 1.
    EXPECT_EQ(core::fromSerial(-0.6 * second), at("1899-12-30 00:00:01"));
}

TEST(Serial, OutsideTheYears100To9999ThereIsNoDate)
{
    // One day below 0100-01-01 (-657434); the next line is one day above 9999-12-31 (2958465).
    EXPECT_FALSE(core::fromSerial(-657435).isValid());
    EXPECT_FALSE(core::fromSerial(2958466).isValid());
    // NaN compares false with both bounds, so a test that only asks "too small or too large?"
    // would let it through.
    EXPECT_FALSE(core::fromSerial(std::numeric_limits<double>::quiet_NaN()).isValid());
    // The range has to be checked on the double, because converting a value this large to an
    // integer type is undefined in C++.
    EXPECT_FALSE(core::fromSerial(1e300).isValid());
    // An invalid date gives 0, which is also the serial of 1899-12-30, so a caller who must tell
    // them apart has to check the date first.
    EXPECT_EQ(core::toSerial(QDate()), 0);
}

TEST(Serial, NowAndTodayAreOnTheClockInWholeSeconds)
{
    // Today is read before Now. If midnight passes between the two calls, now still is not less
    // than today; the other order could break that.
    const double today = core::Today();
    const double now = core::Now();
    EXPECT_EQ(today, std::trunc(today));
    EXPECT_GE(now, today);
    // The extra 0.001 day, about 86 seconds, leaves room for midnight passing between the two
    // calls.
    EXPECT_LT(now, today + 1.001);
    EXPECT_EQ(core::fromSerial(now).time().msec(), 0);
    // The local wall clock, not UTC: the zone's offset is applied.
    EXPECT_NEAR(now, core::toSerial(QDateTime::currentDateTime()), 2.0 / 86400);
}

// The weekday runs from 1 for Sunday to 7 for Saturday.
struct PartsCase {
    double serial;
    int year, month, day, hour, minute, second, weekday;
};

TEST(DateParts, ReadTheRoundedMoment)
{
    // The last row lies a tenth of a second before midnight. It must read as Sunday 2 June
    // 00:00:00, so each part has to come from the rounded moment; splitting first would mix 1 June
    // or 23:59:59 into the result.
    const std::vector<PartsCase> cases = {
        {serialOf(2024, 5, 31, 13, 45, 7), 2024, 5, 31, 13, 45, 7, 6},  // a Friday
        {0, 1899, 12, 30, 0, 0, 0, 7},                                  // a Saturday
        {1, 1899, 12, 31, 0, 0, 0, 1},
        {-1.25, 1899, 12, 29, 6, 0, 0, 6},
        {serialOf(2024, 6, 2) - 0.1 / 86400, 2024, 6, 2, 0, 0, 0, 1},
    };
    for (const PartsCase &c : cases) {
        SCOPED_TRACE(c.serial);
        EXPECT_EQ(core::Year(c.serial), c.year);
        EXPECT_EQ(core::Month(c.serial), c.month);
        EXPECT_EQ(core::Day(c.serial), c.day);
        EXPECT_EQ(core::Hour(c.serial), c.hour);
        EXPECT_EQ(core::Minute(c.serial), c.minute);
        EXPECT_EQ(core::Second(c.serial), c.second);
        EXPECT_EQ(core::Weekday(c.serial), c.weekday);
    }
}

struct DateSerialCase {
    int year, month, day;
    QDate expected;  // invalid: nullopt
};

TEST(DateSerial, CarriesMonthsAndDaysOutsideTheirRange)
{
    // Months are carried first, then days. For 2024/25/-1, month 25 is January 2026, day 0 is 31
    // December 2025 and day -1 is 30 December. Years 29 and 30 mark the split between 20xx and
    // 19xx, while 100 is taken as written. 100/1/0 falls just before the earliest date, and the
    // largest int as month must be refused without overflowing on the way.
    const std::vector<DateSerialCase> cases = {
        {2024, 5, 31, QDate(2024, 5, 31)},
        {2024, 13, 1, QDate(2025, 1, 1)},
        {2024, 3, 0, QDate(2024, 2, 29)},
        {2023, 3, 0, QDate(2023, 2, 28)},
        {2024, 1, 32, QDate(2024, 2, 1)},
        {2024, 0, 1, QDate(2023, 12, 1)},
        {2024, -1, 1, QDate(2023, 11, 1)},
        {2024, 25, -1, QDate(2025, 12, 30)},
        {2024, 1, 366, QDate(2024, 12, 31)},
        {24, 5, 31, QDate(2024, 5, 31)},  // two-digit years
        {29, 1, 1, QDate(2029, 1, 1)},
        {30, 1, 1, QDate(1930, 1, 1)},
        {99, 12, 31, QDate(1999, 12, 31)},
        {100, 1, 1, QDate(100, 1, 1)},
        {100, 1, 0, QDate()},
        {9999, 12, 31, QDate(9999, 12, 31)},
        {9999, 13, 1, QDate()},
        {2024, 2147483647, 1, QDate()},
    };
    for (const DateSerialCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << "/" << c.month << "/" << c.day);
        const auto serial = core::DateSerial(c.year, c.month, c.day);
        // A mismatch here ends the test, so the rows after it are not run.
        ASSERT_EQ(serial.has_value(), c.expected.isValid());
        if (serial) {
            // Whole days are exact in a double, so plain equality is enough.
            EXPECT_EQ(*serial, core::toSerial(c.expected));
        }
    }
}

TEST(TimeSerial, CarriesIntoDays)
{
    // Hours, minutes and seconds are summed before being split into day and fraction. One second
    // before day 0 has to come out as day -1 with the fraction 86399/86400; a plain -1/86400 would
    // read as 00:00:01 on day 0.
    EXPECT_EQ(core::fromSerial(core::TimeSerial(9, 5, 3)), at("1899-12-30 09:05:03"));
    EXPECT_EQ(core::fromSerial(core::TimeSerial(0, 90, 0)), at("1899-12-30 01:30:00"));
    EXPECT_EQ(core::fromSerial(core::TimeSerial(25, 0, 0)), at("1899-12-31 01:00:00"));
    EXPECT_EQ(core::fromSerial(core::TimeSerial(0, 0, -1)), at("1899-12-29 23:59:59"));
}

// The number is a double so that a row can show a fraction being dropped: 1.9 days move by one.
struct AddCase {
    const char *interval;
    double number;
    const char *from;
    const char *expected;  // nullptr: nullopt
};

TEST(DateAdd, MovesByTheIntervalAndKeepsTheDayWhereItCan)
{
    // "y" and "w" move by days just as "d" does; "ww" moves by weeks and "n" by minutes. Month
    // steps fall back to the last day of a shorter month. The 20-hour row crosses day 0: adding
    // 20/24 straight to -1.25 gives about -0.417, which reads as 10:00 on 1899-12-30 instead of
    // 02:00, so the sum must be made on a continuous time line.
    const std::vector<AddCase> cases = {
        {"m", 1, "2024-01-31 00:00:00", "2024-02-29 00:00:00"},
        {"m", 1, "2023-01-31 00:00:00", "2023-02-28 00:00:00"},
        {"m", -2, "2024-01-15 08:30:00", "2023-11-15 08:30:00"},
        {"M", 1, "2024-05-31 00:00:00", "2024-06-30 00:00:00"},
        {"yyyy", 1, "2024-02-29 00:00:00", "2025-02-28 00:00:00"},
        {"q", 1, "2024-11-30 00:00:00", "2025-02-28 00:00:00"},
        {"d", -1, "2024-03-01 00:00:00", "2024-02-29 00:00:00"},
        {"y", 1, "2024-12-31 00:00:00", "2025-01-01 00:00:00"},
        {"w", 1, "2024-05-31 00:00:00", "2024-06-01 00:00:00"},
        {"ww", 2, "2024-05-31 00:00:00", "2024-06-14 00:00:00"},
        {"d", 1.9, "2024-05-31 00:00:00", "2024-06-01 00:00:00"},  // cut to a whole number
        {"h", 25, "2024-05-31 00:00:00", "2024-06-01 01:00:00"},
        {"n", -1, "2024-01-01 00:00:00", "2023-12-31 23:59:00"},
        {"s", 90, "2024-01-01 23:59:00", "2024-01-02 00:00:30"},
        {"h", 1, "1899-12-29 06:00:00", "1899-12-29 07:00:00"},
        {"h", 20, "1899-12-29 06:00:00", "1899-12-30 02:00:00"},
        {"yyyy", 8000, "2024-01-01 00:00:00", nullptr},
        {"d", -1, "0100-01-01 00:00:00", nullptr},
        {"x", 1, "2024-01-01 00:00:00", nullptr},
        {"", 1, "2024-01-01 00:00:00", nullptr},
    };
    for (const AddCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.interval << " " << c.number << " " << c.from);
        const auto serial =
            core::DateAdd(QString::fromLatin1(c.interval), c.number, core::toSerial(at(c.from)));
        ASSERT_EQ(serial.has_value(), c.expected != nullptr);
        if (serial) {
            // Compared as moments rather than serials, because hours and seconds have no exact
            // binary fraction.
            EXPECT_EQ(core::fromSerial(*serial), at(c.expected));
        }
    }
}

struct DiffCase {
    const char *interval;
    const char *from;
    const char *to;
    qint64 expected;
};

// For most intervals a boundary counts however little time lies between the moments: 2023-11-15 to
// 2024-02-14 is 3 months though the third is not complete. "ww" counts the Sundays reached, so
// Saturday to Sunday is 1 and Sunday to the next Saturday is 0. "w" differs and counts full spans
// of seven days, so 1 June to 7 June is 0 and to 8 June is 1. Going backwards gives the negative
// count.
TEST(DateDiff, CountsTheBoundariesCrossed)
{
    // 2024-06-01 is a Saturday, 2024-06-02 a Sunday.
    const std::vector<DiffCase> cases = {
        {"yyyy", "2024-12-31 00:00:00", "2025-01-01 00:00:00", 1},
        {"yyyy", "2024-01-01 00:00:00", "2024-12-31 00:00:00", 0},
        {"YYYY", "2025-01-01 00:00:00", "2024-12-31 00:00:00", -1},
        {"q", "2024-03-31 00:00:00", "2024-04-01 00:00:00", 1},
        {"m", "2024-01-31 00:00:00", "2024-02-01 00:00:00", 1},
        {"m", "2023-11-15 00:00:00", "2024-02-14 00:00:00", 3},
        {"d", "2024-05-31 23:00:00", "2024-06-01 01:00:00", 1},
        {"d", "2024-06-01 01:00:00", "2024-05-31 23:00:00", -1},
        {"y", "2024-01-01 00:00:00", "2025-01-01 00:00:00", 366},
        {"d", "1899-12-29 06:00:00", "1899-12-30 00:00:00", 1},
        {"ww", "2024-06-01 00:00:00", "2024-06-02 00:00:00", 1},
        {"ww", "2024-06-02 00:00:00", "2024-06-08 00:00:00", 0},
        {"ww", "2024-06-02 00:00:00", "2024-06-09 00:00:00", 1},
        {"ww", "2024-06-02 00:00:00", "2024-06-01 00:00:00", -1},
        {"w", "2024-06-01 00:00:00", "2024-06-07 00:00:00", 0},
        {"w", "2024-06-01 00:00:00", "2024-06-08 00:00:00", 1},
        {"w", "2024-06-08 00:00:00", "2024-06-01 00:00:00", -1},
        {"h", "2024-01-01 01:59:00", "2024-01-01 02:00:00", 1},
        {"h", "2024-01-01 01:00:00", "2024-01-01 01:59:00", 0},
        {"h", "2024-01-01 23:00:00", "2024-01-02 01:00:00", 2},
        {"n", "2024-01-01 01:00:59", "2024-01-01 01:01:00", 1},
        {"s", "2024-01-01 23:59:59", "2024-01-02 00:00:00", 1},
    };
    for (const DiffCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.interval << " " << c.from << " " << c.to);
        const QString interval = QString::fromLatin1(c.interval);
        // The result is an optional compared with a plain number; nullopt never equals one, so a
        // refused row fails here.
        EXPECT_EQ(core::DateDiff(interval, core::toSerial(at(c.from)), core::toSerial(at(c.to))),
                  c.expected);
    }
}

TEST(DateDiff, ReadsSerialsBeforeDayZeroByTheirForwardFraction)
{
    // -0.5 and 0.5 are both 1899-12-30 12:00.
    EXPECT_EQ(core::DateDiff(QStringLiteral("h"), -0.5, 0.5), 0);
    // From 29 December 06:00 to 30 December 12:00 is 24 + 6 hours. Subtracting the serials would
    // give 0.75 day, or 18 hours.
    EXPECT_EQ(core::DateDiff(QStringLiteral("h"), -1.25, -0.5), 30);
}

TEST(DateDiff, RefusesUnknownIntervalsAndImpossibleDates)
{
    EXPECT_EQ(core::DateDiff(QStringLiteral("x"), 0, 1), std::nullopt);
    // 1e9 is far above 2958465, the last day that has a date.
    EXPECT_EQ(core::DateDiff(QStringLiteral("d"), 0, 1e9), std::nullopt);
}

}  // namespace

// Date values as the program keeps them: a day count from 1899-12-30 with the time of day as
// the fraction (so 1.5 is 1899-12-31 12:00). Before day 0 the fraction still counts forward:
// -1.25 is 1899-12-29 06:00. All times are local wall-clock times, without a time zone.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <optional>

namespace core {

// An invalid date gives 0.
double toSerial(const QDateTime &dateTime);
double toSerial(const QDate &date, const QTime &time = QTime(0, 0));
// Rounded to the whole second, as stored dates are; invalid outside the years 100-9999, and
// for a time that the local clock skips when daylight saving starts.
QDateTime fromSerial(double serial);

// The same as a day and a wall-clock time, which every date value has: what writes dates or
// takes them apart uses this.
struct DateAndTime {
    QDate date;
    QTime time;
};
std::optional<DateAndTime> dateAndTime(double serial);

double Now();
double Today();  // Date(): today at midnight

// DateSerial: month and day outside their range carry over (month 13 is January of the next
// year, day 0 is the last day of the month before). Years 0-29 are 2000-2029 and 30-99 are
// 1930-1999. A result outside 100-9999 is nullopt.
std::optional<double> DateSerial(int year, int month, int day);
// The year a two-digit year stands for, by the same rule; other years stay as they are.
int windowYear(int year);

double TimeSerial(int hour, int minute, int second);

int Year(double serial);
int Month(double serial);
int Day(double serial);
int Hour(double serial);
int Minute(double serial);
int Second(double serial);
// 1 for Sunday to 7 for Saturday.
int Weekday(double serial);

// Intervals by their letters: "yyyy" years, "q" quarters, "m" months, "y", "d" and "w" days,
// "ww" weeks, "h" hours, "n" minutes, "s" seconds (case-insensitive).
// DateAdd keeps the day of the month where it can and otherwise takes the month's last day
// (January 31 plus one month is February 28 or 29); a fractional number is cut to its whole
// part. An unknown interval or a result outside 100-9999 gives nullopt.
std::optional<double> DateAdd(const QString &interval, double number, double serial);
// DateDiff counts the boundaries crossed from the first date to the second: DateDiff("yyyy",
// 2024/12/31, 2025/01/01) is 1. "ww" counts Sundays crossed; "w" whole weeks.
std::optional<qint64> DateDiff(const QString &interval, double from, double to);

}  // namespace core

// Dates as the database files hold them: text "yyyy-mm-dd hh:mm:ss" in local time, which sorts
// and compares correctly as plain text. Values cross into the program as day counts from
// 1899-12-30 with the time as fraction (core::Variant dates).
#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace platform::db::storeddate {

// The stored text of a day count, rounded to the second; nullopt outside the years 100-9999.
std::optional<QString> fromSerial(double serial);

// The day count of a stored text: "yyyy-mm-dd hh:mm:ss" or "yyyy-mm-dd". Anything else, also a
// date that does not exist, gives nullopt.
std::optional<double> toSerial(const char *utf8, qsizetype length);
std::optional<double> toSerial(QStringView text);

// The day count of the inside of a Jet date literal (#...#): month first ("11/15/2010",
// "11/15/10", "1/5/2010 9:05:03 PM"), or year first when the first part has four digits
// ("2010/11/15"); a two-digit year 00-29 is 20xx, 30-99 is 19xx; a time alone is on day 0.
std::optional<double> fromJetLiteral(QStringView text);

// The day count of a date and time, checked.
std::optional<double> serialOf(int year, int month, int day, int hour = 0, int minute = 0,
                               int second = 0);

}  // namespace platform::db::storeddate

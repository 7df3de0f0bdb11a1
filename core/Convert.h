// Conversions between values and text with the rules the program's data and settings were
// written with: numbers read with "." as the decimal point, dates in the Japanese order
// (year/month/day), flags written "True" and "False", and the leading-number rule of Val.
#pragma once

#include "core/Variant.h"

#include <QDateTime>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <optional>

namespace core {

// Val: the number at the start of a text. Blanks, tabs and line feeds are skipped anywhere
// inside it; reading stops at the first other character ("12.5kg" is 12.5, "1,234" is 1,
// "1 2 3" is 123, "&H1F" is 31); a text without a leading number, or with one too large
// for a Double, gives 0.
double Val(const QString &text);
double Val(const Variant &value);

// IsNumeric: the value is a number, or a text that reads wholly as one ("1,234", " 12 ",
// "-1.5e3", "&H10", full-width digits). Empty counts as numeric, as it converts to 0.
bool IsNumeric(const Variant &value);

// IsDate: the value is a date, or a text that reads as a date or a time (see CDate).
bool IsDate(const Variant &value);

// Checked conversions: std::nullopt where the platform would raise a type mismatch or an
// overflow. Empty converts to 0, "" or false; Null does not convert (except to text: see CStr).
std::optional<double> toDouble(const Variant &value);
// Whole numbers round half to even, as the platform's integer conversions do.
std::optional<std::int32_t> toLong(const Variant &value);
std::optional<std::int16_t> toInteger(const Variant &value);
// "True"/"False" in any case, or a number where non-zero is true.
std::optional<bool> toBoolean(const Variant &value);
// A date value, a number taken as a day count, or a text read by the date rules below.
std::optional<double> toDate(const Variant &value);

// Forgiving conversions: the checked one, or the fallback.
double CDbl(const Variant &value, double fallback = 0);
std::int32_t CLng(const Variant &value, std::int32_t fallback = 0);
std::int16_t CInt(const Variant &value, std::int16_t fallback = 0);
bool CBool(const Variant &value, bool fallback = false);

// CStr: Empty and Null give "", a flag "True" or "False", a whole number its digits, a double
// up to 15 significant digits ("0.1", "1E+20", "1.5E-05"), a date "yyyy/MM/dd", with
// " H:mm:ss" when it has a time, or only "H:mm:ss" on day 0; bytes are read as UTF-16.
QString CStr(const Variant &value);

// CStr of many values in a row, the whole numbers' digits written one after another into a block
// the texts share: a page of numeric keys takes one allocation instead of one per key. A text
// stays valid, and unchanged, for as long as it is held.
class SharedTexts {
public:
    // Room for about `count` whole numbers; more spill into further blocks.
    explicit SharedTexts(qsizetype count) : m_units(std::max<qsizetype>(count, 1) * kUnitsPerWhole) {}
    QString text(const Variant &value);

private:
    // The longest 32-bit whole number ("-2147483648") and the zero after it.
    static constexpr qsizetype kUnitsPerWhole = 12;

    qsizetype m_units;
    QString m_block;
    // Where the next text goes: written only through this pointer, taken while the block was ours alone.
    char16_t *m_free = nullptr;
    qsizetype m_room = 0;
};

// Reading a date or time from text, Japanese order first: "2024/5/31", "2024-05-31",
// "24/05/31" (two-digit years 00-29 are 20xx, 30-99 are 19xx), "2024年5月31日", "5/31"
// (this year), "11/15/2010" (month first when the first part cannot be a year), with an
// optional time "9:05", "9:05:03", "9:05 PM"; or a time alone.
std::optional<double> parseDateText(const QString &text);

}  // namespace core

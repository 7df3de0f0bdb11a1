/*
 * Checks core::Format, which writes a Variant by a pattern string, across date, number and text
 * patterns and the empty pattern. Each test hands a table of value, pattern and expected text to
 * expectFormats, which runs the rows one by one. The tables together fix how the meaning of a
 * pattern letter depends on its neighbours, how rounding works, and which section of a pattern a
 * value takes.
 */
#include "core/Format.h"

#include "core/DateTime.h"

#include <gtest/gtest.h>

#include <vector>

using core::Variant;

namespace {

// Pattern and result are UTF-16 literals, so Japanese characters can be written directly in a row.
struct FormatCase {
    Variant value;
    const char16_t *pattern;
    const char16_t *expected;
};

void expectFormats(const std::vector<FormatCase> &cases)
{
    for (const FormatCase &c : cases) {
        const QString pattern = QString::fromUtf16(c.pattern);
        // The type is named along with the pattern because the same pattern can act differently on
        // a number, a text and a date.
        SCOPED_TRACE(pattern.toStdString() + " on " + c.value.typeName().toStdString());
        EXPECT_EQ(core::Format(c.value, pattern), QString::fromUtf16(c.expected));
    }
}

// Wraps the serial as a date Variant; a plain double of the same value would be a number to
// Format, and an empty pattern would then write it as one.
Variant moment(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return Variant::date(core::toSerial(QDate(year, month, day), QTime(hour, minute, second)));
}

TEST(FormatDate, WritesThePatternsTheProgramUses)
{
    const Variant friday = moment(2024, 5, 31, 13, 45, 7);
    // Upper and lower case mean the same, so "MM" does not force the month. "mm" is the month
    // unless it follows an hour or precedes seconds: "mm/dd/yy hh:mm:ss" uses it once for 05 and
    // once for 45.
    expectFormats({
        {friday, u"yyyy/MM/dd", u"2024/05/31"},
        {friday, u"yyyy/mm/dd", u"2024/05/31"},
        {friday, u"yy/MM/dd", u"24/05/31"},
        {friday, u"yymmdd", u"240531"},
        {friday, u"mm/dd/yy", u"05/31/24"},
        {friday, u"hh:mm:ss", u"13:45:07"},
        {friday, u"yy/MM/dd hh:mm", u"24/05/31 13:45"},
        {friday, u"mm/dd/yy hh:mm:ss", u"05/31/24 13:45:07"},
        {friday, u"yyyy/mm", u"2024/05"},
        {friday, u"yy/MM", u"24/05"},
        {friday, u"YYYY-MM-DD HH:NN:SS", u"2024-05-31 13:45:07"},
    });
}

TEST(FormatDate, WritesEachFieldInItsWidths)
{
    const Variant morning = moment(2005, 1, 2, 9, 5, 3);  // a Sunday
    const Variant afternoon = moment(2024, 5, 31, 13, 45, 7);
    // In the twelve-hour clock both 0 and 12 are written as 12. Literal text between the hour and
    // "mm" does not stop "mm" from meaning minutes. "y" alone is the day of the year: 31 + 29 + 31
    // + 30 + 31 = 152 for 31 May 2024.
    expectFormats({
        {morning, u"yyyy/m/d h:n:s", u"2005/1/2 9:5:3"},
        {morning, u"yy/mm/dd hh:nn:ss", u"05/01/02 09:05:03"},
        {morning, u"y", u"2"},  // day of the year
        {afternoon, u"y", u"152"},
        {afternoon, u"mmm mmmm", u"May May"},
        {morning, u"mmm mmmm", u"Jan January"},
        {morning, u"ddd dddd", u"Sun Sunday"},
        {afternoon, u"h:mm AM/PM", u"1:45 PM"},
        {morning, u"hh:mm am/pm", u"09:05 am"},
        {afternoon, u"h A/P", u"1 P"},
        {moment(2024, 1, 1, 0, 30), u"h:nn AM/PM", u"12:30 AM"},
        {moment(2024, 1, 1, 12, 30), u"h:nn AM/PM", u"12:30 PM"},
        {afternoon, u"mm:ss", u"45:07"},                       // minutes before seconds
        {afternoon, u"h\"時\"mm\"分\"", u"13時45分"},          // minutes after an hour
        {afternoon, u"yyyy\\年m\\月d\\日", u"2024年5月31日"},
        {afternoon, u"\"at\" hh", u"at 13"},
    });
}

TEST(FormatDate, ReadsNumbersAndTextsAsDates)
{
    // Numbers are read as serials, and text is parsed as a date first. Text that is no date comes
    // back unchanged, while empty and null values give an empty text.
    expectFormats({
        {Variant(45443.0), u"yyyy/mm/dd", u"2024/05/31"},
        {Variant(u"2024-05-31 13:45:07"), u"yy/MM/dd hh:mm", u"24/05/31 13:45"},
        {Variant::date(-1.25), u"yyyy/mm/dd hh:nn", u"1899/12/29 06:00"},
        {Variant::date(core::TimeSerial(9, 5, 3)), u"hh:mm:ss", u"09:05:03"},
        {Variant(u"not a date"), u"yyyy/mm/dd", u"not a date"},
        {Variant(), u"yyyy/mm/dd", u""},
        {Variant::null(), u"yyyy/mm/dd", u""},
    });
}

TEST(FormatNumber, WritesThePatternsTheProgramUses)
{
    // "0" forces a digit and "#" does not; "9" behaves like "#" here, so 12 is not padded in
    // "9,999,999". The decimal point is written even when no digit stands beside it, which is why
    // zero in "#.#" gives a lone point. Percent multiplies before rounding: 0.125 becomes 12.5 and
    // then 13%. True counts as -1.
    expectFormats({
        {Variant(1234567.0), u"#,##0", u"1,234,567"},
        {Variant(0.0), u"#,##0", u"0"},
        {Variant(999.5), u"#,##0", u"1,000"},
        {Variant(12.34), u"0.0", u"12.3"},
        {Variant(1234567.0), u"9,999,999", u"1,234,567"},
        {Variant(12.0), u"9,999,999", u"12"},
        {Variant(12.0), u"#.#", u"12."},
        {Variant(0.5), u"#.#", u".5"},
        {Variant(8.25), u"#.#", u"8.3"},
        {Variant(0.0), u"#.#", u"."},
        {Variant(5.0), u"##.#", u"5."},
        {Variant(123.45), u"##.#", u"123.5"},
        {Variant(5.0), u"00", u"05"},
        {Variant(123.0), u"00", u"123"},
        {Variant(7.0), u"000", u"007"},
        {Variant(1234.5), u"###0.00", u"1234.50"},
        {Variant(0.5), u"###0.00", u"0.50"},
        {Variant(123.456), u"#,#", u"123"},
        {Variant(1234.0), u"#,#", u"1,234"},
        {Variant(0.125), u"0%", u"13%"},
        {Variant(0.5), u"0%", u"50%"},
        {Variant(std::int32_t(1234)), u"#,##0", u"1,234"},
        {Variant(u"1234"), u"#,##0", u"1,234"},
        {Variant(true), u"0", u"-1"},
    });
}

TEST(FormatNumber, RoundsHalfAwayFromZeroOnTheFifteenDigitForm)
{
    // The value is first taken to fifteen significant digits and then rounded in decimal. 1.005 is
    // stored slightly below that, but its fifteen-digit form is 1.005 again, so two places give
    // 1.01 and not 1.00. The same step turns 0.1 + 0.2 into exactly 0.3, and 1234567890123456 into
    // 1234567890123460.
    expectFormats({
        {Variant(0.15), u"0.0", u"0.2"},    // the double is just below 0.15
        {Variant(1.005), u"0.00", u"1.01"},
        {Variant(2.5), u"0", u"3"},
        {Variant(-2.5), u"0", u"-3"},
        {Variant(0.5), u"0", u"1"},
        {Variant(0.45), u"0.0", u"0.5"},
        {Variant(9.995), u"0.00", u"10.00"},
        {Variant(0.1 + 0.2), u"0.00000000000000000", u"0.30000000000000000"},
        {Variant(0.04), u"0.0", u"0.0"},
        {Variant(1e20), u"#,##0", u"100,000,000,000,000,000,000"},
        // Whole numbers up to fifteen digits are written as they are, longer ones rounded.
        {Variant(999999999999999.0), u"0", u"999999999999999"},
        {Variant(-100000000000000.0), u"#,##0", u"-100,000,000,000,000"},
        {Variant(1234567890123456.0), u"0", u"1234567890123460"},
        {Variant(-120.0), u"0.00E+00", u"-1.20E+02"},
        {Variant(5001.0), u"0.0", u"5001.0"},
    });
}

TEST(FormatNumber, NegativesTakeASignOrTheirOwnSection)
{
    // With one section the minus sign is added in front, before any literal. A negative section of
    // its own gets no added sign, so "(0)" gives "(5)". The sign and the section are chosen before
    // rounding: -0.4 is written "-0", and 0.001 does not take the zero section.
    expectFormats({
        {Variant(-1234.5), u"#,##0", u"-1,235"},
        {Variant(-5.0), u"\"¥\"#,##0", u"-¥5"},
        {Variant(-5.0), u"0;(0)", u"(5)"},
        {Variant(5.0), u"0;(0)", u"5"},
        {Variant(0.0), u"0;(0)", u"0"},
        {Variant(0.0), u"0;(0);\\z\\e\\r\\o", u"zero"},
        {Variant(0.001), u"0.0;(0.0);zero", u"0.0"},  // the section goes by the value, not its rounding
        {Variant(-0.4), u"0", u"-0"},
        {Variant(-5.0), u"0;;\\z\\e\\r\\o", u"-5"},   // an empty section falls back to the first
        {Variant(0.0), u"0;-0;", u"0"},
    });
}

TEST(FormatNumber, NullAndEmptyTakeTheFourthSectionOrNothing)
{
    // Without a fourth section both give an empty text, not a zero.
    expectFormats({
        {Variant::null(), u"0;-0;0;\\N\\u\\l\\l", u"Null"},
        {Variant(), u"0;-0;0;\"none\"", u"none"},
        {Variant::null(), u"0", u""},
        {Variant(), u"#,##0", u""},
    });
}

TEST(FormatNumber, PlacesLiteralsScalingAndExponents)
{
    // Digits fill the places from the right and literals stay where they are, so 1234567 in
    // "000-0000" splits after 123. Each trailing comma divides by 1000 before rounding: 1234567
    // becomes 1234.567 and then 1,235. Rounding 9.99 to one place gives 10.0, so the mantissa must
    // be shifted back to 1.0 and the exponent raised. "E-" shows a sign only on a negative
    // exponent, "E+" on both.
    expectFormats({
        {Variant(1234567.0), u"000-0000", u"123-4567"},
        {Variant(12.5), u".00", u"12.50"},
        {Variant(1234.0), u"\"¥\"#,##0", u"¥1,234"},
        {Variant(5.0), u"0\\%", u"5%"},
        {Variant(3.0), u"0 \"件\"", u"3 件"},
        {Variant(1234567.0), u"#,##0,", u"1,235"},
        {Variant(1234567890.0), u"#,##0,,", u"1,235"},
        {Variant(12345.0), u"0.00E+00", u"1.23E+04"},
        {Variant(0.00012), u"0.0E-0", u"1.2E-4"},
        {Variant(12.0), u"0.0e-0", u"1.2e1"},
        {Variant(9.99), u"0.0E+00", u"1.0E+01"},
        {Variant(0.0), u"0.0E+00", u"0.0E+00"},
        {Variant(u"abc"), u"#,##0", u"abc"},
    });
}

TEST(FormatText, FillsPlacesFromTheRightUnlessAskedForTheLeft)
{
    // A place without a character gives a blank for "@" and nothing for "&". Text longer than its
    // places is never cut. The ten digits of the telephone row fill the groups of 2, 4 and 4
    // around the hyphens. An empty text and null both take the second section if there is one.
    expectFormats({
        {Variant(u"abc"), u"@@@@@", u"  abc"},
        {Variant(u"abc"), u"!@@@@@", u"abc  "},
        {Variant(u"abc"), u"&&&&&", u"abc"},
        {Variant(u"abcdef"), u"@@@", u"abcdef"},
        {Variant(u"abcdef"), u"!@@@", u"abcdef"},
        {Variant(u"abc"), u">", u"ABC"},
        {Variant(u"ABC"), u"<@@@@", u" abc"},
        {Variant(u"0312345678"), u"@@-@@@@-@@@@", u"03-1234-5678"},
        {Variant(u"abc"), u"(@)", u"(abc)"},
        {Variant(123.0), u"@@@@@", u"  123"},
        {Variant(u""), u"@;\\e\\m\\p\\t\\y", u"empty"},
        {Variant::null(), u"@;\"none\"", u"none"},
        {Variant::null(), u"@", u""},
    });
}

TEST(Format, WithoutAPatternWritesTheValueAsCStrDoes)
{
    // A date at midnight is written without its time, and null gives an empty text.
    expectFormats({
        {Variant(0.1), u"", u"0.1"},
        {Variant(true), u"", u"True"},
        {moment(2024, 5, 31), u"", u"2024/05/31"},
        {Variant::null(), u"", u""},
    });
}

}  // namespace

/*
 * Pins down the conversions between Variant, text, numbers and dates, mostly by tables of input
 * and expected result. Three strictness levels recur: Val reads what it can from the start of a
 * text, the to... functions return nullopt for what they cannot convert whole, and CInt, CLng,
 * CDbl and CBool replace such a failure by a fallback. CStr goes the other way, and its quicker
 * paths are compared with a general formatting. Dates are day counts, with the time of day as the
 * fraction.
 */
#include "core/Convert.h"

#include "core/DateTime.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <optional>
#include <vector>

using core::Variant;

namespace {

// Builds a date Variant through the same serial number the code under test uses. Without a time it
// is midnight, a whole day count, which CStr prints as the date alone.
Variant dateValue(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return Variant::date(core::toSerial(QDate(year, month, day), QTime(hour, minute, second)));
}

// --- Val -------------------------------------------------------------------------------

struct ValCase {
    const char16_t *text;
    double expected;
};

// Val never refuses a text: it stops at the first character that does not fit and returns what it
// has, or 0. &H8000 fills 16 bits with the sign bit set, so it reads as 32768 - 65536 = -32768,
// while &H10000 needs more than 16 bits and stays positive. D marks an exponent as E does, and a
// value too large for a Double gives 0, not infinity.
TEST(Val, ReadsTheNumberAtTheStartOfTheText)
{
    const std::vector<ValCase> cases = {
        {u"12.5kg", 12.5},
        {u"1,234", 1},            // a comma ends the number
        {u" 1 2 3", 123},         // blanks are skipped anywhere
        {u"\t-\n4", -4},          // tabs and line feeds too
        {u"&H1F", 31},
        {u"&h1fz", 31},
        {u"&HFFFF", -1},          // four hex digits are an Integer
        {u"&H8000", -32768},
        {u"&H10000", 65536},      // more are a Long
        {u"&HFFFFFFFF", -1},
        {u"&H100000000", 0},      // wider than a Long
        {u"&O17", 15},
        {u"&17", 15},
        {u"&19", 1},              // 9 is no octal digit
        {u"", 0},
        {u"abc", 0},
        {u".", 0},
        {u"-.5e1", -5},
        {u"+5", 5},
        {u"1e", 1},               // an exponent without digits is not read
        {u"2e-", 2},
        {u"1D2", 100},
        {u"1e400", 0},
        {u"１２", 0},             // full-width digits are not digits to Val
        {u"12-3", 12},
        {u"0012.50", 12.5},
    };
    for (const ValCase &c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(core::Val(text), c.expected) << text.toStdString();
    }
}

// Plain whole numbers take a quicker path. "kg" after a number sends the same digits through
// the general reading (it stops there), so both must give the same Double, bit for bit.
TEST(Val, PlainWholeNumbersReadAsTheGeneralReadingDoes)
{
    const std::vector<ValCase> cases = {
        {u"0", 0},
        {u"-0", -0.0},
        {u"7", 7},
        {u"-7", -7},
        {u"007", 7},
        {u"-0042", -42},
        {u"000000000000000000012", 12},        // leading zeros past 15 digits
        {u"999999999999999", 999999999999999},  // 15 digits
        {u"-999999999999999", -999999999999999},
        {u"9007199254740993", 9007199254740992},  // 16 digits: 2^53 + 1 rounds to even
        {u"-9007199254740993", -9007199254740992},
        {u"12345678901234567", 12345678901234568},  // 17 digits
        {u"98765432109876543210", 98765432109876543210.0},  // past a 64-bit whole number
        {u"2147483648", 2147483648.0},
        {u"+5", 5},
        {u"--5", 0},
        {u"-", 0},
        {u"", 0},
        {u" 12", 12},
        {u"12 ", 12},
        {u"1 2", 12},
        {u"１２", 0},  // full-width digits
        {u"-１", 0},
        {u"&H10", 16},
        {u"1e3", 1000},
        {u"12.0", 12},
        {u"1,000", 1},
    };
    // Comparing the bits tells -0.0 from 0.0, which == treats as equal; the row "-0" depends on
    // it.
    const auto bits = [](double value) { return std::bit_cast<std::uint64_t>(value); };
    for (const ValCase &c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        const double read = core::Val(text);
        EXPECT_EQ(bits(read), bits(c.expected)) << read;
        // The suffix changes no expected value, not even for texts without digits: "-kg" and "kg"
        // both read as 0.
        EXPECT_EQ(bits(read), bits(core::Val(text + QStringLiteral("kg"))));
    }
}

// Null and empty count as 0 here. A date is first written as text, and the reading then stops at
// the first slash, which leaves the year.
TEST(Val, ReadsOtherValuesThroughTheirText)
{
    EXPECT_EQ(core::Val(Variant::null()), 0);
    EXPECT_EQ(core::Val(Variant()), 0);
    EXPECT_EQ(core::Val(Variant(2.5)), 2.5);
    EXPECT_EQ(core::Val(Variant(u"7 days")), 7);
    EXPECT_EQ(core::Val(dateValue(2024, 5, 31)), 2024);  // "2024/05/31"
}

// --- IsNumeric and the number conversions ------------------------------------------------

struct NumberCase {
    Variant value;
    std::optional<double> number;  // nullopt: not numeric
};

std::vector<NumberCase> numberCases()
{
    return {
        {Variant(u"1,234"), 1234},
        {Variant(u" 12 "), 12},
        {Variant(u"1e5"), 100000},
        {Variant(u"-1.5e3"), -1500},
        {Variant(u"&H10"), 16},
        {Variant(u"１２"), 12},
        {Variant(u"　１，２３４．５"), 1234.5},
        {Variant(u"+.5"), 0.5},
        {Variant(u"1."), 1},
        {Variant(u""), std::nullopt},
        {Variant(u"abc"), std::nullopt},
        {Variant(u"12abc"), std::nullopt},
        {Variant(u"1 2"), std::nullopt},
        {Variant(u"1e"), std::nullopt},
        {Variant(u"."), std::nullopt},
        {Variant(u",1"), std::nullopt},
        {Variant(u"2024/05/31"), std::nullopt},
        {Variant(), 0},
        {Variant::null(), std::nullopt},
        {Variant(true), -1},
        {Variant(false), 0},
        {Variant(std::int16_t(-3)), -3},
        {Variant(std::int32_t(100000)), 100000},
        {Variant(2.5), 2.5},
        {Variant(QByteArray("1")), std::nullopt},
    };
}

TEST(IsNumeric, AcceptsNumbersAndTextsThatReadWhollyAsOne)
{
    for (const NumberCase &c : numberCases()) {
        // Several rows print as the same text, such as empty and null, so the type name is added
        // to tell them apart in a failure message.
        SCOPED_TRACE(core::CStr(c.value).toStdString() + " (" + c.value.typeName().toStdString() + ")");
        EXPECT_EQ(core::IsNumeric(c.value), c.number.has_value());
    }
}

TEST(IsNumeric, ADateIsNotANumber)
{
    EXPECT_FALSE(core::IsNumeric(dateValue(2024, 5, 31)));
}

TEST(ToDouble, ConvertsWhatIsNumericAndNothingElse)
{
    for (const NumberCase &c : numberCases()) {
        SCOPED_TRACE(core::CStr(c.value).toStdString() + " (" + c.value.typeName().toStdString() + ")");
        EXPECT_EQ(core::toDouble(c.value), c.number);
    }
    EXPECT_EQ(core::toDouble(Variant::date(1.5)), 1.5);
    EXPECT_EQ(core::CDbl(Variant(u"abc"), -9), -9);
}

// The two results are listed side by side because the same value may fit a Long but not an
// Integer.
struct WholeCase {
    Variant value;
    std::optional<std::int16_t> integer;
    std::optional<std::int32_t> whole;  // as a Long
};

// Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. The range is checked after
// rounding: 32766.5 becomes 32766 and fits an Integer, 32767.5 becomes 32768 and fits only a Long,
// and -32768.5 becomes -32768 and still fits. -2147483647 - 1 is the smallest Long, written so
// because 2147483648 itself does not fit an int.
TEST(ToInteger, RoundsHalfToEvenAndRefusesOverflow)
{
    const std::vector<WholeCase> cases = {
        {Variant(2.5), 2, 2},
        {Variant(3.5), 4, 4},
        {Variant(-2.5), -2, -2},
        {Variant(-3.5), -4, -4},
        {Variant(2.4999), 2, 2},
        {Variant(0.5), 0, 0},
        {Variant(1.5), 2, 2},
        {Variant(u"2.5"), 2, 2},
        {Variant(u"&HFFFF"), -1, -1},
        {Variant(true), -1, -1},
        {Variant(), 0, 0},
        {Variant(32766.5), 32766, 32766},
        {Variant(32767.5), std::nullopt, 32768},   // rounds up out of an Integer
        {Variant(-32768.5), -32768, -32768},
        {Variant(-32769.0), std::nullopt, -32769},
        {Variant(2147483647.5), std::nullopt, std::nullopt},
        {Variant(-2147483648.5), std::nullopt, -2147483647 - 1},
        {Variant(1e300), std::nullopt, std::nullopt},
        {Variant(u"abc"), std::nullopt, std::nullopt},
        {Variant::null(), std::nullopt, std::nullopt},
    };
    for (const WholeCase &c : cases) {
        SCOPED_TRACE(core::CStr(c.value).toStdString());
        EXPECT_EQ(core::toInteger(c.value), c.integer);
        EXPECT_EQ(core::toLong(c.value), c.whole);
    }
}

TEST(ToInteger, TheForgivingFormsFallBack)
{
    EXPECT_EQ(core::CInt(Variant(u"abc"), 7), 7);
    // 40000 is above 32767, so the conversion fails, and without a fallback argument the result is
    // 0.
    EXPECT_EQ(core::CInt(Variant(40000.0)), 0);
    EXPECT_EQ(core::CLng(Variant(u"1,234")), 1234);
    EXPECT_EQ(core::CLng(Variant::null(), -1), -1);
}

struct BooleanCase {
    Variant value;
    std::optional<bool> expected;
};

// A text must be one of the two words, in any case and with blanks around it, or a number. Numbers
// are not rounded first: 0.1 is true because it is not zero. An empty Variant is false, whereas an
// empty text and null have no value.
TEST(ToBoolean, ReadsTrueFalseAndNumbers)
{
    const std::vector<BooleanCase> cases = {
        {Variant(u"True"), true},
        {Variant(u"false"), false},
        {Variant(u" TRUE "), true},
        {Variant(u"0"), false},
        {Variant(u"-1"), true},
        {Variant(u"2"), true},
        {Variant(u"yes"), std::nullopt},
        {Variant(u""), std::nullopt},
        {Variant(), false},
        {Variant::null(), std::nullopt},
        {Variant(0.0), false},
        {Variant(0.1), true},
        {Variant(std::int16_t(-1)), true},
    };
    for (const BooleanCase &c : cases) {
        SCOPED_TRACE(core::CStr(c.value).toStdString());
        EXPECT_EQ(core::toBoolean(c.value), c.expected);
    }
    // "maybe" is neither word nor number, so the fallback, true, is returned.
    EXPECT_TRUE(core::CBool(Variant(u"maybe"), true));
}

// --- CStr ------------------------------------------------------------------------------

struct TextCase {
    Variant value;
    const char16_t *expected;
};

// Fifteen significant digits hide the binary remainder of 0.1 + 0.2. Plain notation ends there
// too: 1e14 has 15 digits and is written out, 1e15 would need 16 and takes an exponent. A date
// drops its time at midnight and its day when that is day 0. In -1.25 the whole part gives the day
// before 1899/12/30 and the fraction counts forward, .25 being 6:00. Bytes are read as UTF-16 with
// the low byte first, so D9 9A is U+9AD9.
TEST(CStr, WritesEachTypeAsThePlatformDoes)
{
    const std::vector<TextCase> cases = {
        {Variant(), u""},
        {Variant::null(), u""},
        {Variant(true), u"True"},
        {Variant(false), u"False"},
        {Variant(std::int16_t(-5)), u"-5"},
        {Variant(std::int32_t(1234567)), u"1234567"},
        {Variant(0.1), u"0.1"},
        {Variant(0.1 + 0.2), u"0.3"},               // 15 significant digits
        {Variant(1.0 / 3), u"0.333333333333333"},
        {Variant(1e20), u"1E+20"},
        {Variant(1.5e-5), u"1.5E-05"},
        {Variant(0.0001), u"0.0001"},
        {Variant(100000000000000.0), u"100000000000000"},
        {Variant(1e15), u"1E+15"},
        {Variant(123456789012345678.0), u"1.23456789012346E+17"},
        {Variant(-2.5), u"-2.5"},
        {Variant(-0.0), u"0"},
        {dateValue(2024, 5, 31), u"2024/05/31"},
        {dateValue(2024, 5, 31, 13, 45, 0), u"2024/05/31 13:45:00"},
        {dateValue(2024, 5, 31, 9, 5, 3), u"2024/05/31 9:05:03"},
        {Variant::date(core::TimeSerial(9, 5, 3)), u"9:05:03"},
        {Variant::date(0), u"0:00:00"},
        {Variant::date(-1.25), u"1899/12/29 6:00:00"},
        {Variant(u"as is"), u"as is"},
        {Variant(QByteArray("A\0B\0", 4)), u"AB"},
        {Variant(QByteArray("\xD9\x9A", 2)), u"髙"},
    };
    for (const TextCase &c : cases) {
        const QString expected = QString::fromUtf16(c.expected);
        EXPECT_EQ(core::CStr(c.value), expected) << expected.toStdString();
    }
}

// Whole numbers take a quicker path; it must print exactly what the general one does.
TEST(CStr, WholeNumbersPrintAsTheGeneralFormatDoes)
{
    // The values lie on both sides of 1e15, where the notation changes, and include fractions and
    // a number far past any whole-number type. -0.0 must not be added: %.15G prints it as "-0",
    // while CStr gives "0".
    const std::vector<double> values = {1, -1, 7, 1000, 2147483648.0, -2147483649.0, 999999999999999.0,
                                        -999999999999999.0, 1e15, -1e15, 1e15 + 2, 4503599627370496.0,
                                        9.5, -0.5, 1e300};
    for (double value : values) {
        SCOPED_TRACE(value);
        EXPECT_EQ(core::CStr(Variant(value)), QString::asprintf("%.15G", value));
    }
}

TEST(CStr, IntegersAndLongsPrintAsTheirDigits)
{
    // The smallest Long is the delicate one: its positive counterpart does not fit in 32 bits, so
    // digits cannot be had by simply negating it.
    const std::vector<std::int32_t> longs = {0, 7, -7, 10, -10, 99999, 2147483647, -2147483647 - 1};
    for (std::int32_t value : longs) {
        SCOPED_TRACE(value);
        EXPECT_EQ(core::CStr(Variant(value)), QString::number(value));
    }
    const std::vector<std::int16_t> integers = {0, 1, -1, 32767, -32768};
    for (std::int16_t value : integers) {
        SCOPED_TRACE(value);
        EXPECT_EQ(core::CStr(Variant(value)), QString::number(value));
    }
}

// Small whole numbers share their texts: each still reads its own digits, and a text its holder
// changes leaves the next one as it was.
TEST(CStr, SmallWholeNumbersGiveTheirDigitsWhateverTheHolderDoes)
{
    // Long and Integer are both checked at every value, so neither type can pick up a neighbour's
    // shared text.
    for (std::int32_t value = -300; value <= 300; ++value) {
        SCOPED_TRACE(value);
        EXPECT_EQ(core::CStr(Variant(value)), QString::number(value));
        EXPECT_EQ(core::CStr(Variant(std::int16_t(value))), QString::number(value));
    }
    // "1" becomes "10" and then "90". Had either change reached the shared text, the next
    // conversion of 1 would show it, whether it comes from a Long or a Double.
    QString one = core::CStr(Variant(std::int32_t(1)));
    one += u'0';
    one[0] = u'9';
    EXPECT_EQ(one, QStringLiteral("90"));
    EXPECT_EQ(core::CStr(Variant(std::int32_t(1))), QStringLiteral("1"));
    EXPECT_EQ(core::CStr(Variant(1.0)), QStringLiteral("1"));
}

// Texts written into a shared block read as CStr's, whatever the block's room: a block that
// fills spills into the next, each text is closed by a zero, and a text its holder changes
// leaves the others as they were.
TEST(SharedTexts, GiveCStrsTextsThatStayAsTheyWereWritten)
{
    const std::vector<Variant> values = {Variant(std::int32_t(1001)), Variant(std::int32_t(-2147483647 - 1)),
                                         Variant(std::int32_t(2147483647)), Variant(std::int16_t(-32768)),
                                         Variant(std::int32_t(7)),          Variant(std::int32_t(-1)),
                                         Variant(2.5),                      Variant(QStringLiteral("A1")),
                                         Variant::null(),                   Variant(std::int32_t(256))};
    for (qsizetype room : {1, 3, 100}) {
        SCOPED_TRACE(room);
        core::SharedTexts texts(room);
        std::vector<QString> written;
        // All texts are kept until every round is written, so the checks below also catch a later
        // text overwriting an earlier one.
        for (int round = 0; round < 3; ++round) {
            for (const Variant &value : values)
                written.push_back(texts.text(value));
        }
        // Changes the first text, "1001", in place; the checks that follow start at index 1 for
        // that reason.
        written.front()[0] = u'9';
        EXPECT_EQ(written.front(), QStringLiteral("9001"));
        for (size_t i = 1; i < written.size(); ++i) {
            // The rounds repeat the list of ten values, so index 10 is 10 % 10 = 0, again 1001. It
            // must still read "1001" although the first copy now reads "9001".
            const QString expected = core::CStr(values[i % values.size()]);
            EXPECT_EQ(written[i], expected) << i;
            // The character just past the end must be the closing zero, not the start of the next
            // text in the block.
            EXPECT_EQ(written[i].utf16()[expected.size()], u'\0') << i;
        }
    }
}

// --- dates from text -------------------------------------------------------------------

struct DateTextCase {
    const char16_t *text;
    QDate date;  // invalid: the text is no date; day 0 for a time alone
    // Midnight by default, so rows with a date alone leave it out.
    QTime time = QTime(0, 0);
};

// Two-digit years turn at 30: 29 is 2029 and 30 is 1930. A year written with four digits is taken
// as it stands, so "0024" is refused where "24" is read as 2024. The separators within a date must
// agree, a half-day mark needs a time with an hour that suits it, and a bare number such as
// "45443" is no date text.
TEST(ParseDateText, ReadsJapaneseOrderFirstAndOtherOrdersWhereThatFails)
{
    // Day 0 of the serial numbers. A time alone has only a fraction, so it comes back on this day.
    const QDate dayZero(1899, 12, 30);
    const std::vector<DateTextCase> cases = {
        {u"2024/5/31", QDate(2024, 5, 31)},
        {u"2024/05/31", QDate(2024, 5, 31)},
        {u"24/05/31", QDate(2024, 5, 31)},
        {u"2024-05-31", QDate(2024, 5, 31)},
        {u"2024-05-31 13:45", QDate(2024, 5, 31), QTime(13, 45)},
        {u"2024/05/31 9:05:03", QDate(2024, 5, 31), QTime(9, 5, 3)},
        {u"2024年5月31日", QDate(2024, 5, 31)},
        {u"2024年5月", QDate(2024, 5, 1)},
        {u"２０２４／５／３１", QDate(2024, 5, 31)},
        {u"  2024/5/31  ", QDate(2024, 5, 31)},
        {u"11/15/2010", QDate(2010, 11, 15)},   // 11/15 is no month/day: month first
        {u"31/12/2024", QDate(2024, 12, 31)},   // nor is 12/2024: day first
        {u"30/01/01", QDate(1930, 1, 1)},
        {u"29/01/01", QDate(2029, 1, 1)},
        {u"99/12/31", QDate(1999, 12, 31)},
        {u"00/1/1", QDate(2000, 1, 1)},
        {u"2024/5", QDate(2024, 5, 1)},
        {u"12/2024", QDate(2024, 12, 1)},
        {u"2024/2/29", QDate(2024, 2, 29)},
        {u"9:05:03", dayZero, QTime(9, 5, 3)},
        {u"9:05", dayZero, QTime(9, 5)},
        {u"9:05 PM", dayZero, QTime(21, 5)},
        {u"12:30 am", dayZero, QTime(0, 30)},
        {u"12:30 PM", dayZero, QTime(12, 30)},
        {u"午後9:05", dayZero, QTime(21, 5)},
        {u"2024/5/31 午前 9:05", QDate(2024, 5, 31), QTime(9, 5)},
        {u"2024/13/01", QDate()},
        {u"2023/2/29", QDate()},
        {u"2024/5/31/1", QDate()},
        {u"2024/05-31", QDate()},
        {u"24:00", QDate()},
        {u"9:60", QDate()},
        {u"13:00 PM", QDate()},
        {u"2024/5/31 PM", QDate()},
        {u"2024/5/31 9:05 10:00", QDate()},
        {u"0024/5/31", QDate()},
        {u"45443", QDate()},
        {u"1.5", QDate()},
        {u"abc", QDate()},
        {u"", QDate()},
    };
    for (const DateTextCase &c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        const auto serial = core::parseDateText(text);
        // ASSERT leaves the test at the first mismatch. A row that expects no date has an invalid
        // QDate, which is why validity stands for "should parse".
        ASSERT_EQ(serial.has_value(), c.date.isValid());
        // IsDate must accept exactly the texts that parseDateText can read.
        EXPECT_EQ(core::IsDate(Variant(text)), c.date.isValid());
        if (serial) {
            EXPECT_EQ(core::fromSerial(*serial), QDateTime(c.date, c.time));
        }
    }
}

TEST(ParseDateText, MonthAndDayAloneAreInThisYear)
{
    // The text has no year, so the expected date is built from today's; May 31 exists in every
    // year.
    const auto serial = core::parseDateText(QStringLiteral("5/31"));
    ASSERT_TRUE(serial.has_value());
    EXPECT_EQ(core::fromSerial(*serial).date(), QDate(QDate::currentDate().year(), 5, 31));
}

// 45443 is the day count of 2024/05/31, yet a plain number is not a date to IsDate. toDate, tested
// next, does accept numbers.
TEST(IsDate, OnlyDatesAndDateTextsAreDates)
{
    EXPECT_TRUE(core::IsDate(dateValue(2024, 5, 31)));
    EXPECT_FALSE(core::IsDate(Variant(45443.0)));
    EXPECT_FALSE(core::IsDate(Variant()));
    EXPECT_FALSE(core::IsDate(Variant::null()));
}

// Numbers pass through unchanged as day counts, with True as -1 and empty as day 0. The text row
// is one day after day 0 plus half a day, hence 1.5. 3e6 lies past the end of the year 9999, about
// 2.96 million days on, and is refused, as are null and texts that are no date.
TEST(ToDate, TakesNumbersAsDayCountsWithinTheRangeOfDates)
{
    EXPECT_EQ(core::toDate(Variant(45443.5)), 45443.5);
    EXPECT_EQ(core::toDate(Variant(true)), -1);
    EXPECT_EQ(core::toDate(Variant()), 0);
    EXPECT_EQ(core::toDate(Variant(u"1899/12/31 12:00")), 1.5);
    EXPECT_EQ(core::toDate(Variant(3e6)), std::nullopt);
    EXPECT_EQ(core::toDate(Variant(u"abc")), std::nullopt);
    EXPECT_EQ(core::toDate(Variant::null()), std::nullopt);
}

}  // namespace

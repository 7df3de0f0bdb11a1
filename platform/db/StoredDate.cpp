/*
 * Converts between day counts, the stored date text and Jet date literals. All three meet in whole
 * days from 1970-01-01, computed by daysFromCivil() and civilFromDays() and shifted by kEpoch,
 * plus seconds of the day. Reading ends in serialOf(), which checks the ranges and the calendar,
 * except for a time alone, which needs no date. Text that does not fit gives nullopt rather than a
 * nearest guess.
 */
#include "platform/db/StoredDate.h"

#include <QDate>

#include <cmath>
#include <cstdint>

namespace platform::db::storeddate {

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

// Days from 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d)
{
    // January and February count as months of the year before, so a leap day falls at the end of
    // the year and does not shift the other months.
    y -= m <= 2;
    // Rounds down for negative years too, which keeps yoe within 0 to 399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01 the year is 1969, era 4, yoe 369, doy 306 and doe 135080. 4 * 146097 + 135080
    // is 719468, so the result is 0.
    return era * 146097 + std::int64_t(doe) - 719468;
}

struct Civil {
    std::int64_t year;
    unsigned month;
    unsigned day;
};

Civil civilFromDays(std::int64_t z)
{
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    // Takes out the leap days passed so far before dividing by 365. For day 0, doe is 135080 and
    // this gives (135080 - 92 + 3 - 0) / 365 = 369.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = std::int64_t(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March as 0. With doy 306 this gives 10, which the lines below turn into
    // day 1 of month 1.
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    // January and February go back to the calendar year they belong to, here from 1969 to 1970.
    return {y + (m <= 2), m, d};
}

const std::int64_t kEpoch = daysFromCivil(1899, 12, 30);

// Before day 0 the fraction still counts forward: day -1 at 06:00 is -1.25.
double serialFrom(std::int64_t day, std::int64_t secondOfDay)
{
    const double time = double(secondOfDay) / double(kSecondsPerDay);
    return day >= 0 ? double(day) + time : double(day) - time;
}

bool readDigits(const char16_t *&p, const char16_t *end, int count, int &value)
{
    value = 0;
    for (int i = 0; i < count; ++i, ++p) {
        // On failure p stays at the offending character, so callers give up rather than try
        // another form from there.
        if (p == end || *p < u'0' || *p > u'9')
            return false;
        value = value * 10 + (*p - u'0');
    }
    return true;
}

bool expect(const char16_t *&p, const char16_t *end, char16_t c)
{
    if (p == end || *p != c)
        return false;
    ++p;
    return true;
}

// Reads the inside of a Jet date literal character by character.
class LiteralReader {
public:
    explicit LiteralReader(QStringView text) : m_p(text.begin()), m_end(text.end()) {}

    void skipBlanks()
    {
        while (m_p != m_end && m_p->isSpace())
            ++m_p;
    }
    bool atEnd()
    {
        skipBlanks();
        return m_p == m_end;
    }
    bool accept(char16_t c)
    {
        if (m_p == m_end || *m_p != c)
            return false;
        ++m_p;
        return true;
    }
    // A number of 1 to 4 digits; digits receives how many there were.
    std::optional<int> number(int &digits)
    {
        int value = 0;
        digits = 0;
        // Takes up to five digits so that a longer number is seen and refused below, instead of
        // being split after the fourth.
        while (m_p != m_end && m_p->unicode() >= u'0' && m_p->unicode() <= u'9' && digits < 5) {
            value = value * 10 + (m_p->unicode() - u'0');
            ++digits;
            ++m_p;
        }
        if (digits == 0 || digits > 4)
            return std::nullopt;
        return value;
    }
    bool acceptWord(QStringView word)
    {
        // The length is compared first, so the view never reaches past the end of the text.
        if (m_end - m_p < word.size() || QStringView(m_p, word.size()).compare(word, Qt::CaseInsensitive) != 0)
            return false;
        m_p += word.size();
        return true;
    }

private:
    const QChar *m_p;
    const QChar *m_end;
};

// "9:05", "9:05:03", "9:05 PM": seconds of the day.
std::optional<std::int64_t> readTime(LiteralReader &reader)
{
    int digits = 0;
    int values[3] = {0, 0, 0};
    int parts = 0;
    do {
        const std::optional<int> value = reader.number(digits);
        if (!value || digits > 2)
            return std::nullopt;
        values[parts++] = *value;
    } while (parts < 3 && reader.accept(u':'));
    // An hour alone is not a time, so "9" and "9 PM" are refused.
    if (parts < 2)
        return std::nullopt;
    reader.skipBlanks();
    const bool pm = reader.acceptWord(u"PM");
    if (pm || reader.acceptWord(u"AM")) {
        if (values[0] < 1 || values[0] > 12)
            return std::nullopt;
        // 12 AM becomes 0, 12 PM stays 12 and 9 PM becomes 21.
        values[0] = values[0] % 12 + (pm ? 12 : 0);
    }
    if (values[0] > 23 || values[1] > 59 || values[2] > 59 || !reader.atEnd())
        return std::nullopt;
    return values[0] * 3600 + values[1] * 60 + values[2];
}

}  // namespace

std::optional<double> serialOf(int year, int month, int day, int hour, int minute, int second)
{
    // QDate refuses days that do not exist, such as February 30. The year limits match those of
    // fromSerial(), so an accepted date can be written back.
    if (year < 100 || year > 9999 || !QDate::isValid(year, month, day))
        return std::nullopt;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return std::nullopt;
    // 2010-11-15 gives 40497, and noon of that day 40497.5.
    const std::int64_t days = daysFromCivil(year, unsigned(month), unsigned(day)) - kEpoch;
    return serialFrom(days, hour * 3600 + minute * 60 + second);
}

std::optional<QString> fromSerial(double serial)
{
    if (!std::isfinite(serial))
        return std::nullopt;
    std::int64_t day = std::int64_t(std::trunc(serial));
    // The distance from the whole day is taken without its sign, the reverse of serialFrom():
    // -1.25 gives day -1 and 21600 seconds, which is 06:00.
    std::int64_t seconds = std::llround(std::fabs(serial - double(day)) * double(kSecondsPerDay));
    if (seconds >= kSecondsPerDay) {
        seconds -= kSecondsPerDay;
        day += serial >= 0 ? 1 : -1;
    }
    const Civil c = civilFromDays(day + kEpoch);
    // The text has room for exactly four digits of the year.
    if (c.year < 100 || c.year > 9999)
        return std::nullopt;
    char16_t text[19];
    const auto put = [&text](int at, int digits, std::int64_t value) {
        // Fills from the right and pads with zeros: 5 in two places becomes "05".
        for (int i = at + digits - 1; i >= at; --i, value /= 10)
            text[i] = char16_t(u'0' + value % 10);
    };
    put(0, 4, c.year);
    put(5, 2, c.month);
    put(8, 2, c.day);
    put(11, 2, seconds / 3600);
    put(14, 2, seconds / 60 % 60);
    put(17, 2, seconds % 60);
    text[4] = text[7] = u'-';
    text[10] = u' ';
    text[13] = text[16] = u':';
    return QString(reinterpret_cast<const QChar *>(text), 19);
}

std::optional<double> toSerial(QStringView text)
{
    if (text.size() != 10 && text.size() != 19)
        return std::nullopt;
    const char16_t *p = text.utf16();
    const char16_t *end = p + text.size();
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    if (!readDigits(p, end, 4, y) || !expect(p, end, u'-') || !readDigits(p, end, 2, mo) ||
        !expect(p, end, u'-') || !readDigits(p, end, 2, d))
        return std::nullopt;
    // A date alone leaves the time at midnight.
    if (p != end) {
        if (!expect(p, end, u' ') || !readDigits(p, end, 2, h) || !expect(p, end, u':') ||
            !readDigits(p, end, 2, mi) || !expect(p, end, u':') || !readDigits(p, end, 2, s))
            return std::nullopt;
    }
    return serialOf(y, mo, d, h, mi, s);
}

std::optional<double> toSerial(const char *utf8, qsizetype length)
{
    // The length check also protects the buffer below, which holds 19 characters.
    if (length != 10 && length != 19)
        return std::nullopt;
    char16_t wide[19];
    for (qsizetype i = 0; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        // The stored form is plain ASCII, so each byte is one character and can be widened as it
        // is.
        if (byte >= 0x80)
            return std::nullopt;
        wide[i] = byte;
    }
    return toSerial(QStringView(wide, length));
}

std::optional<double> fromJetLiteral(QStringView text)
{
    LiteralReader reader(text);
    reader.skipBlanks();
    // A copy from before the first number, as only the character after that number tells a date
    // from a time. A time is then read again from its start.
    LiteralReader timeOnly = reader;
    int digits[3] = {0, 0, 0};
    int numbers[3] = {0, 0, 0};
    const std::optional<int> first = reader.number(digits[0]);
    if (!first)
        return std::nullopt;
    numbers[0] = *first;
    const char16_t separator = reader.accept(u'/') ? u'/' : reader.accept(u'-') ? u'-' : u'\0';
    if (!separator) {
        const std::optional<std::int64_t> time = readTime(timeOnly);
        return time ? std::optional(serialFrom(0, *time)) : std::nullopt;
    }
    int parts = 1;
    do {
        const std::optional<int> value = reader.number(digits[parts]);
        if (!value)
            return std::nullopt;
        // The second separator must equal the first: in "11/15-10" the loop ends after two parts,
        // and "-10" then fails as a time.
        numbers[parts++] = *value;
    } while (parts < 3 && reader.accept(separator));
    int year = 0;
    int month = 0;
    int day = 0;
    if (parts == 2) {
        // A date without a year takes the current one, so its result depends on the day it is
        // read.
        year = QDate::currentDate().year();
        month = numbers[0];
        day = numbers[1];
    } else if (digits[0] == 4) {
        year = numbers[0];
        month = numbers[1];
        day = numbers[2];
    } else {
        month = numbers[0];
        day = numbers[1];
        // Jet's window for two-digit years.
        year = digits[2] <= 2 ? (numbers[2] < 30 ? 2000 : 1900) + numbers[2] : numbers[2];
    }
    std::int64_t seconds = 0;
    // atEnd() also skips the blanks before the time, which readTime() does not do itself.
    if (!reader.atEnd()) {
        const std::optional<std::int64_t> time = readTime(reader);
        if (!time)
            return std::nullopt;
        seconds = *time;
    }
    const std::optional<double> date = serialOf(year, month, day);
    if (!date)
        return std::nullopt;
    // The date is a whole number here, so the cast loses nothing. The time is not simply added,
    // because it counts the other way before day 0: 12/29/1899 6:00 is -1.25.
    return serialFrom(std::int64_t(*date), seconds);
}

}  // namespace platform::db::storeddate

#include "core/Convert.h"

#include "core/DateTime.h"
#include "core/TextCompare.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <limits>

namespace core {
namespace {

// --- numbers ---------------------------------------------------------------------------

struct NumberScan {
    double value = 0;
    qsizetype length = 0;  // characters read; 0 when the text does not start with a number
};

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

int digitValue(QChar c, int base)
{
    const char16_t u = c.unicode();
    int value = -1;
    if (u >= u'0' && u <= u'9')
        value = u - u'0';
    else if (u >= u'a' && u <= u'f')
        value = u - u'a' + 10;
    else if (u >= u'A' && u <= u'F')
        value = u - u'A' + 10;
    return value < base ? value : -1;
}

// "&H1F", "&O17" or "&17". Up to four hex digits' worth the value is an Integer and up to
// eight a Long, so "&HFFFF" is -1 and "&H10000" is 65536; a wider one overflows.
NumberScan scanRadix(QStringView text)
{
    qsizetype i = 1;  // past the '&'
    int base = 8;
    if (i < text.size() && (text[i] == u'h' || text[i] == u'H')) {
        base = 16;
        ++i;
    } else if (i < text.size() && (text[i] == u'o' || text[i] == u'O')) {
        ++i;
    }
    const qsizetype firstDigit = i;
    quint64 value = 0;
    for (int digit = 0; i < text.size() && (digit = digitValue(text[i], base)) >= 0; ++i) {
        value = value * quint64(base) + quint64(digit);
        if (value > 0xFFFFFFFFu)
            return {};
    }
    if (i == firstDigit)
        return {};
    if (value <= 0xFFFFu)
        return {double(qint16(quint16(value))), i};
    return {double(qint32(quint32(value))), i};
}

qsizetype appendDigits(QStringView text, qsizetype &i, QByteArray &ascii)
{
    const qsizetype first = i;
    for (; i < text.size() && isDigit(text[i]); ++i)
        ascii += char(text[i].unicode());
    return i - first;
}

// The exponent ("E5", "e-3", or "D2" as the platform also writes it) counts only when it
// has digits; otherwise reading stops before its letter.
void appendExponent(QStringView text, qsizetype &i, QByteArray &ascii)
{
    if (i >= text.size() || !QStringView(u"eEdD").contains(text[i]))
        return;
    qsizetype j = i + 1;
    QByteArray exponent("e");
    if (j < text.size() && (text[j] == u'+' || text[j] == u'-'))
        exponent += char(text[j++].unicode());
    if (appendDigits(text, j, exponent) == 0)
        return;
    ascii += exponent;
    i = j;
}

// A decimal number with an optional sign, point and exponent. With grouping, commas after
// the first digit of the whole part are passed over, as "1,234" reads as 1234.
NumberScan scanDecimal(QStringView text, bool grouping)
{
    QByteArray ascii;
    qsizetype i = 0;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        ascii += char(text[i++].unicode());
    qsizetype digits = 0;
    while (true) {
        digits += appendDigits(text, i, ascii);
        if (!(grouping && digits > 0 && i < text.size() && text[i] == u','))
            break;
        ++i;
    }
    if (i < text.size() && text[i] == u'.') {
        ascii += '.';
        ++i;
        digits += appendDigits(text, i, ascii);
    }
    if (digits == 0)
        return {};
    appendExponent(text, i, ascii);
    bool ok = false;
    const double value = ascii.toDouble(&ok);
    if (!ok)
        return {};
    return {value, i};
}

NumberScan scanNumber(QStringView text, bool grouping)
{
    return text.startsWith(u'&') ? scanRadix(text) : scanDecimal(text, grouping);
}

// A text that reads wholly as a number, blanks around it and full-width forms allowed.
std::optional<double> readNumberText(const QString &text)
{
    const QString folded = foldForCompare(text).trimmed();
    const NumberScan scan = scanNumber(folded, true);
    if (scan.length == 0 || scan.length != folded.size())
        return std::nullopt;
    return scan.value;
}

double roundHalfEven(double value)
{
    const double rounded = std::round(value);  // half away from zero
    const bool isHalf = std::abs(value - std::trunc(value)) == 0.5;
    return isHalf && std::fmod(rounded, 2) != 0 ? rounded - std::copysign(1.0, value) : rounded;
}

template<typename Int>
std::optional<Int> toWhole(const Variant &value)
{
    const auto number = toDouble(value);
    if (!number)
        return std::nullopt;
    const double rounded = roundHalfEven(*number);
    if (!(rounded >= std::numeric_limits<Int>::min() && rounded <= std::numeric_limits<Int>::max()))
        return std::nullopt;
    return Int(rounded);
}

// --- dates -----------------------------------------------------------------------------

QDate dayZero()
{
    return QDate(1899, 12, 30);
}

struct Designator {
    const char16_t *text;  // as folded: lower case
    bool afternoon;
};

constexpr std::array<Designator, 4> designators = {{
    {u"am", false}, {u"pm", true}, {u"午前", false}, {u"午後", true}}};

// Takes an AM/PM designator out of the text, wherever it stands ("9:05 PM", "午後9:05",
// "2024/5/31 午前 9:05").
std::optional<bool> takeDesignator(QString &text)
{
    for (const Designator &designator : designators) {
        const QString word = QString::fromUtf16(designator.text);
        const qsizetype at = text.indexOf(word);
        if (at >= 0) {
            text.replace(at, word.size(), u' ');
            return designator.afternoon;
        }
    }
    return std::nullopt;
}

std::optional<QTime> readTime(const QString &text, std::optional<bool> afternoon)
{
    static const QRegularExpression pattern(
        QStringLiteral("^([0-9]{1,2}):([0-9]{1,2})(?::([0-9]{1,2}))?$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    int hour = match.capturedView(1).toInt();
    if (afternoon) {
        if (hour > 12)
            return std::nullopt;
        hour = hour % 12 + (*afternoon ? 12 : 0);
    }
    const QTime time(hour, match.capturedView(2).toInt(), match.capturedView(3).toInt());
    if (!time.isValid())
        return std::nullopt;
    return time;
}

enum class Part { Year, Month, Day };

// The orders a date's numbers are tried in, Japanese first. Two numbers are a month and a day
// of this year, or a year written in full with its month.
struct DateOrder {
    std::array<Part, 3> parts;
    std::size_t size;
    bool fullYear;
};

constexpr std::array<DateOrder, 6> dateOrders = {{
    {{Part::Year, Part::Month, Part::Day}, 3, false},
    {{Part::Month, Part::Day, Part::Year}, 3, false},
    {{Part::Day, Part::Month, Part::Year}, 3, false},
    {{Part::Month, Part::Day}, 2, false},
    {{Part::Year, Part::Month}, 2, true},
    {{Part::Month, Part::Year}, 2, true},
}};

// A date from its written numbers: an empty year is this year, an empty day the first;
// a year of one or two digits is read in the 1930-2029 window.
std::optional<QDate> makeDate(QStringView year, QStringView month, QStringView day, bool fullYear)
{
    if (month.size() > 2 || day.size() > 2 || (fullYear && year.size() < 3))
        return std::nullopt;
    int yearValue = year.isEmpty() ? QDate::currentDate().year() : year.toInt();
    if (year.size() <= 2)
        yearValue = windowYear(yearValue);
    const QDate date(yearValue, month.toInt(), day.isEmpty() ? 1 : day.toInt());
    if (!date.isValid() || yearValue < 100 || yearValue > 9999)
        return std::nullopt;
    return date;
}

std::optional<QDate> readNumericDate(const QString &text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^([0-9]{1,4})([/-])([0-9]{1,4})(?:\\2([0-9]{1,4}))?$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const std::array<QStringView, 3> numbers = {match.capturedView(1), match.capturedView(3),
                                                match.capturedView(4)};
    const std::size_t size = numbers[2].isEmpty() ? 2 : 3;
    for (const DateOrder &order : dateOrders) {
        if (order.size != size)
            continue;
        std::array<QStringView, 3> byPart;  // indexed by Part
        for (std::size_t i = 0; i < size; ++i)
            byPart[std::size_t(order.parts[i])] = numbers[i];
        if (const auto date = makeDate(byPart[0], byPart[1], byPart[2], order.fullYear))
            return date;
    }
    return std::nullopt;
}

// "2024年5月31日", "2024年5月", "5月31日".
std::optional<QDate> readJapaneseDate(const QString &text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^(?:([0-9]{1,4})年)?([0-9]{1,2})月(?:([0-9]{1,2})日)?$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    return makeDate(match.capturedView(1), match.capturedView(2), match.capturedView(3), false);
}

std::optional<QDate> readDate(const QString &text)
{
    if (auto date = readNumericDate(text))
        return date;
    return readJapaneseDate(text);
}

// Writes the digits of value, with a minus sign when negative, backwards so that they end just
// before end; the first one written.
char16_t *writeWhole(qint64 value, char16_t *end)
{
    char16_t *first = end;
    // Unsigned, so that the most negative number has a magnitude too.
    quint64 rest = value < 0 ? quint64(0) - quint64(value) : quint64(value);
    do {
        *--first = char16_t(u'0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    if (value < 0)
        *--first = u'-';
    return first;
}

// The decimal digits of a whole number, with a minus sign when negative. Written directly: the
// general number formatting goes through the locale machinery, and keys, counters and row numbers
// are printed by the thousand.
QString wholeText(qint64 value)
{
    // Flags, codes and small counts repeat over every row of a list: their texts are made once
    // and shared, rather than allocated again for each cell.
    constexpr qint64 kSharedWholeTexts = 256;
    if (value >= 0 && value < kSharedWholeTexts) {
        static const std::array<QString, kSharedWholeTexts> shared = [] {
            std::array<QString, kSharedWholeTexts> texts;
            for (qint64 i = 0; i < kSharedWholeTexts; ++i)
                texts[size_t(i)] = QString::number(i);
            return texts;
        }();
        return shared[size_t(value)];
    }
    char16_t digits[24];
    char16_t *end = digits + std::size(digits);
    const char16_t *first = writeWhole(value, end);
    return QString(reinterpret_cast<const QChar *>(first), end - first);
}

QString doubleText(double value)
{
    if (value == 0)
        return QStringLiteral("0");  // also for -0
    // Whole numbers below 15 digits print as their digits; integer formatting is far quicker
    // than the general conversion, and keys and counters are nearly always such numbers.
    constexpr double wholeLimit = 1e15;
    if (std::abs(value) < wholeLimit && value == std::trunc(value))
        return wholeText(static_cast<qint64>(value));
    return QString::asprintf("%.15G", value);
}

QString dateText(double serial)
{
    const auto moment = dateAndTime(serial);
    if (!moment)
        return {};
    const QString time = moment->time.toString(u"H:mm:ss");
    if (moment->date == dayZero())
        return time;
    const QString date = moment->date.toString(u"yyyy/MM/dd");
    return moment->time == QTime(0, 0) ? date : date + u' ' + time;
}

// Bytes are taken as the UTF-16 units of a text, low byte first; an odd last byte is a unit
// of its own.
QString bytesText(const QByteArray &bytes)
{
    QString text;
    text.reserve((bytes.size() + 1) / 2);
    for (qsizetype i = 0; i < bytes.size(); i += 2) {
        const auto low = char16_t(uchar(bytes[i]));
        const auto high = i + 1 < bytes.size() ? char16_t(uchar(bytes[i + 1])) : char16_t(0);
        text += QChar(char16_t(low | high << 8));
    }
    return text;
}

// Most texts read are whole numbers as written by the program: read without copying. Up to 15
// digits a whole number is exact in a Double, so this is the value the general reading gives.
std::optional<double> plainWholeNumber(QStringView text)
{
    const bool negative = text.startsWith(u'-');
    const QStringView digits = negative ? text.sliced(1) : text;
    if (digits.isEmpty() || digits.size() > 15)
        return std::nullopt;
    qint64 value = 0;
    for (const QChar c : digits) {
        if (!isDigit(c))
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return negative ? -double(value) : double(value);  // "-0" is -0 as the general reading gives
}

}  // namespace

double Val(const QString &text)
{
    if (const std::optional<double> whole = plainWholeNumber(text))
        return *whole;
    QString packed = text;
    packed.remove(u' ').remove(u'\t').remove(u'\n');
    return scanNumber(packed, false).value;
}

double Val(const Variant &value)
{
    return value.isNull() ? 0 : Val(CStr(value));
}

bool IsNumeric(const Variant &value)
{
    switch (value.type()) {
    case Variant::Type::Empty:
    case Variant::Type::Boolean:
    case Variant::Type::Integer:
    case Variant::Type::Long:
    case Variant::Type::Double:
        return true;
    case Variant::Type::String:
        return readNumberText(value.stringValue()).has_value();
    default:
        return false;
    }
}

bool IsDate(const Variant &value)
{
    switch (value.type()) {
    case Variant::Type::Date:
        return true;
    case Variant::Type::String:
        return parseDateText(value.stringValue()).has_value();
    default:
        return false;
    }
}

std::optional<double> toDouble(const Variant &value)
{
    switch (value.type()) {
    case Variant::Type::Empty:
        return 0;
    case Variant::Type::Boolean:
        return value.boolValue() ? -1 : 0;
    case Variant::Type::Integer:
        return value.integerValue();
    case Variant::Type::Long:
        return value.longValue();
    case Variant::Type::Double:
        return value.doubleValue();
    case Variant::Type::Date:
        return value.dateValue();
    case Variant::Type::String:
        return readNumberText(value.stringValue());
    default:
        return std::nullopt;
    }
}

std::optional<std::int32_t> toLong(const Variant &value)
{
    return toWhole<std::int32_t>(value);
}

std::optional<std::int16_t> toInteger(const Variant &value)
{
    return toWhole<std::int16_t>(value);
}

std::optional<bool> toBoolean(const Variant &value)
{
    if (value.type() == Variant::Type::String) {
        const QString text = value.stringValue().trimmed();
        if (text.compare(u"True", Qt::CaseInsensitive) == 0)
            return true;
        if (text.compare(u"False", Qt::CaseInsensitive) == 0)
            return false;
    }
    const auto number = toDouble(value);
    if (!number)
        return std::nullopt;
    return *number != 0;
}

std::optional<double> toDate(const Variant &value)
{
    if (value.type() == Variant::Type::String)
        return parseDateText(value.stringValue());
    const auto number = toDouble(value);
    if (!number || !dateAndTime(*number))
        return std::nullopt;
    return number;
}

double CDbl(const Variant &value, double fallback)
{
    return toDouble(value).value_or(fallback);
}

std::int32_t CLng(const Variant &value, std::int32_t fallback)
{
    return toLong(value).value_or(fallback);
}

std::int16_t CInt(const Variant &value, std::int16_t fallback)
{
    return toInteger(value).value_or(fallback);
}

bool CBool(const Variant &value, bool fallback)
{
    return toBoolean(value).value_or(fallback);
}

QString CStr(const Variant &value)
{
    switch (value.type()) {
    case Variant::Type::Empty:
    case Variant::Type::Null:
        return {};
    case Variant::Type::Boolean:
        return value.boolValue() ? QStringLiteral("True") : QStringLiteral("False");
    case Variant::Type::Integer:
        return wholeText(value.integerValue());
    case Variant::Type::Long:
        return wholeText(value.longValue());
    case Variant::Type::Double:
        return doubleText(value.doubleValue());
    case Variant::Type::Date:
        return dateText(value.dateValue());
    case Variant::Type::String:
        return value.stringValue();
    case Variant::Type::Bytes:
        return bytesText(value.bytesValue());
    }
    return {};
}

QString SharedTexts::text(const Variant &value)
{
    const bool whole = value.type() == Variant::Type::Long || value.type() == Variant::Type::Integer;
    const qint64 number = value.type() == Variant::Type::Long ? value.longValue()
                          : whole                             ? value.integerValue()
                                                              : 0;
    // Small numbers' texts are shared already.
    if (!whole || (number >= 0 && number < 256))
        return CStr(value);
    if (m_room < kUnitsPerWhole) {
        m_block = QString(m_units, Qt::Uninitialized);
        m_free = reinterpret_cast<char16_t *>(m_block.data());
        m_room = m_block.size();
    }
    char16_t digits[kUnitsPerWhole];
    char16_t *end = digits + kUnitsPerWhole;
    const char16_t *first = writeWhole(number, end);
    const qsizetype units = end - first;
    std::copy(first, static_cast<const char16_t *>(end), m_free);
    // Closed by a zero, as callers of utf16() expect of a QString's data.
    m_free[units] = u'\0';
    QString::DataPointer slice = m_block.data_ptr();
    slice.ptr = m_free;
    slice.size = units;
    m_free += units + 1;
    m_room -= units + 1;
    return QString(std::move(slice));
}

std::optional<double> parseDateText(const QString &text)
{
    QString folded = foldForCompare(text).trimmed();
    const std::optional<bool> afternoon = takeDesignator(folded);
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList words = folded.split(blanks, Qt::SkipEmptyParts);
    if (words.isEmpty() || words.size() > 2)
        return std::nullopt;

    QString dateWord;
    QString timeWord;
    for (const QString &word : words) {
        QString &slot = word.contains(u':') ? timeWord : dateWord;
        if (!slot.isEmpty())
            return std::nullopt;  // two dates or two times
        slot = word;
    }
    const std::optional<QDate> date = dateWord.isEmpty() ? dayZero() : readDate(dateWord);
    const std::optional<QTime> time =
        timeWord.isEmpty() && !afternoon ? QTime(0, 0) : readTime(timeWord, afternoon);
    if (!date || !time)
        return std::nullopt;
    return toSerial(*date, *time);
}

}  // namespace core

#include "core/Format.h"

#include "core/Convert.h"
#include "core/DateTime.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace core {
namespace {

// --- pattern text ----------------------------------------------------------------------

// One character of a pattern that may carry a meaning, or text that the pattern quoted or
// escaped, which is always written as it is.
struct Piece {
    QString text;
    bool quoted = false;

    QChar symbol() const { return quoted ? QChar() : text.front(); }
    bool isOneOf(QStringView symbols) const { return !quoted && symbols.contains(text.front()); }
};

using Section = std::vector<Piece>;

std::vector<Section> splitSections(const QString &pattern)
{
    std::vector<Section> sections(1);
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u';') {
            sections.emplace_back();
        } else if (c == u'\\' && i + 1 < pattern.size()) {
            sections.back().push_back({pattern.mid(++i, 1), true});
        } else if (c == u'"') {
            const qsizetype close = pattern.indexOf(u'"', i + 1);
            const qsizetype end = close < 0 ? pattern.size() : close;
            sections.back().push_back({pattern.mid(i + 1, end - i - 1), true});
            i = end;
        } else {
            sections.back().push_back({QString(c), false});
        }
    }
    return sections;
}

// The section as plain text: what a section without places writes.
QString plainText(const Section &section)
{
    QString text;
    for (const Piece &piece : section)
        text += piece.text;
    return text;
}

enum class Kind { Number, Date, Text };

Kind kindOf(const std::vector<Section> &sections)
{
    bool isDate = false;
    for (const Section &section : sections) {
        for (const Piece &piece : section) {
            if (piece.isOneOf(u"@&<>!"))
                return Kind::Text;
            isDate = isDate || piece.isOneOf(u"yYmMdDhHnNsS");
        }
    }
    return isDate ? Kind::Date : Kind::Number;
}

// Distributes a sequence over slots, aligned to the last slot; what does not fit goes to the
// first slot. The range [first, second) of the sequence that `slot` shows.
std::pair<qsizetype, qsizetype> rightAligned(qsizetype slot, qsizetype slotCount, qsizetype length)
{
    const qsizetype end = length - (slotCount - 1 - slot);
    const qsizetype begin = slot == 0 ? 0 : end - 1;
    return {std::max<qsizetype>(begin, 0), std::max<qsizetype>(end, 0)};
}

// The same aligned to the first slot; what does not fit goes to the last.
std::pair<qsizetype, qsizetype> leftAligned(qsizetype slot, qsizetype slotCount, qsizetype length)
{
    const qsizetype end = slot == slotCount - 1 ? length : slot + 1;
    return {std::min(slot, length), std::min(end, length)};
}

// --- numbers ---------------------------------------------------------------------------

// A magnitude as the decimal digits of its 15-significant-digit form: the value is
// 0.d1d2d3... times 10 to the power `point`.
struct Decimal {
    QByteArray digits;  // no leading or trailing zeros; empty for zero
    int point = 0;

    char digitAt(qsizetype index) const
    {
        return index >= 0 && index < digits.size() ? digits[index] : '0';
    }
};

void dropTrailingZeros(Decimal &number)
{
    while (number.digits.endsWith('0'))
        number.digits.chop(1);
    if (number.digits.isEmpty())
        number.point = 0;
}

Decimal decimalOf(double magnitude)
{
    if (magnitude == 0)
        return {};
    // A whole number of at most 15 digits is its own 15-digit form: written without the
    // floating-point conversion, which costs far more.
    if (magnitude < 1e15 && magnitude == std::floor(magnitude)) {
        Decimal number{QByteArray::number(qint64(magnitude)), 0};
        number.point = int(number.digits.size());
        dropTrailingZeros(number);
        return number;
    }
    const QByteArray text = QByteArray::number(magnitude, 'e', 14);  // "d.dddddddddddddde+xx"
    const qsizetype e = text.indexOf('e');
    Decimal number{text.left(1) + text.mid(2, e - 2), text.mid(e + 1).toInt() + 1};
    dropTrailingZeros(number);
    return number;
}

// Half away from zero, to `places` digits after the point.
void roundTo(Decimal &number, int places)
{
    const qsizetype keep = qsizetype(number.point) + places;
    if (keep >= number.digits.size())
        return;
    if (keep < 0) {
        number = {};
        return;
    }
    const bool up = number.digits[keep] >= '5';
    number.digits.truncate(keep);
    if (up) {
        while (number.digits.endsWith('9'))
            number.digits.chop(1);
        if (number.digits.isEmpty()) {
            number.digits = "1";
            ++number.point;
        } else {
            ++number.digits.back();
        }
    }
    dropTrailingZeros(number);
}

bool isPlace(const Piece &piece)
{
    return piece.isOneOf(u"0#9");
}

qsizetype placeCount(const std::vector<Piece> &field)
{
    return std::count_if(field.begin(), field.end(), isPlace);
}

// A number section read into its parts. Commas that stand between places switch on digit
// grouping; commas after the last place of the whole part each divide by 1000.
struct NumberPattern {
    std::vector<Piece> whole;
    std::vector<Piece> fraction;
    std::vector<Piece> exponent;
    bool hasPoint = false;
    bool grouping = false;
    int shift = 0;          // powers of ten the value is moved by ("%" and scaling commas)
    QString exponentLetter;  // empty without an exponent
    bool exponentPlus = false;
};

NumberPattern readNumberPattern(const Section &section)
{
    NumberPattern pattern;
    std::vector<Piece> *field = &pattern.whole;
    int pendingCommas = 0;  // after a place of the whole part, with no place after them yet
    const auto endWhole = [&] {
        pattern.shift -= 3 * pendingCommas;
        pendingCommas = 0;
    };
    for (std::size_t i = 0; i < section.size(); ++i) {
        const Piece &piece = section[i];
        const QChar c = piece.symbol();
        const bool inWhole = field == &pattern.whole;
        const bool exponentFollows = (c == u'E' || c == u'e') && i + 1 < section.size()
                                     && section[i + 1].isOneOf(u"+-");
        if (inWhole && c == u',' && placeCount(pattern.whole) > 0) {
            ++pendingCommas;
        } else if (inWhole && c == u'.') {
            endWhole();
            pattern.hasPoint = true;
            field = &pattern.fraction;
        } else if (field != &pattern.exponent && exponentFollows) {
            endWhole();
            pattern.exponentLetter = c;
            pattern.exponentPlus = section[++i].symbol() == u'+';
            field = &pattern.exponent;
        } else {
            if (inWhole && isPlace(piece) && pendingCommas > 0) {
                pattern.grouping = true;
                pendingCommas = 0;
            }
            if (c == u'%')
                pattern.shift += 2;
            field->push_back(piece);
        }
    }
    endWhole();
    // A pattern such as ".00" still writes the whole part's digits, before its point.
    const bool hasPlaces = placeCount(pattern.fraction) + placeCount(pattern.exponent) > 0;
    if (placeCount(pattern.whole) == 0 && hasPlaces)
        pattern.whole.push_back({QStringLiteral("#"), false});
    return pattern;
}

// The digits fill the places from the right, and the leftmost place takes what is left;
// from the leftmost "0" place on, a place without a digit writes "0".
QString writeWhole(const std::vector<Piece> &field, QByteArray digits, bool grouping)
{
    const qsizetype slotCount = placeCount(field);
    const auto firstZero = std::find_if(field.begin(), field.end(),
                                        [](const Piece &piece) { return piece.symbol() == u'0'; });
    const qsizetype minDigits = std::count_if(firstZero, field.end(), isPlace);
    if (digits.size() < minDigits)
        digits.prepend(QByteArray(minDigits - digits.size(), '0'));
    QString text;
    qsizetype slot = 0;
    for (const Piece &piece : field) {
        if (!isPlace(piece)) {
            text += piece.text;
            continue;
        }
        const auto [begin, end] = rightAligned(slot++, slotCount, digits.size());
        for (qsizetype i = begin; i < end; ++i) {
            text += QLatin1Char(digits[i]);
            const qsizetype after = digits.size() - 1 - i;
            if (grouping && after > 0 && after % 3 == 0)
                text += u',';
        }
    }
    return text;
}

// One digit per place; "#" places drop the zeros at the end.
QString writeFraction(const std::vector<Piece> &field, const QByteArray &digits)
{
    qsizetype significant = digits.size();
    while (significant > 0 && digits[significant - 1] == '0')
        --significant;
    QString text;
    qsizetype slot = 0;
    for (const Piece &piece : field) {
        if (!isPlace(piece)) {
            text += piece.text;
            continue;
        }
        if (piece.symbol() == u'0' || slot < significant)
            text += QLatin1Char(digits[slot]);
        ++slot;
    }
    return text;
}

// Places the point after `wholeDigits` digits, rounds, and returns the exponent.
int toScientific(Decimal &number, int wholeDigits, int places)
{
    if (number.digits.isEmpty())
        return 0;
    int exponent = number.point - wholeDigits;
    number.point = wholeDigits;
    roundTo(number, places);
    if (number.point > wholeDigits) {  // 9.99 rounded up to 10.0
        exponent += number.point - wholeDigits;
        number.point = wholeDigits;
    }
    return exponent;
}

QString writeNumber(double value, const Section &section, bool withSign)
{
    const NumberPattern pattern = readNumberPattern(section);
    const int places = int(placeCount(pattern.fraction));
    Decimal number = decimalOf(std::abs(value));
    number.point += pattern.shift;
    int exponent = 0;
    if (pattern.exponentLetter.isEmpty())
        roundTo(number, places);
    else
        exponent = toScientific(number, std::max(1, int(placeCount(pattern.whole))), places);

    QByteArray whole;
    for (qsizetype i = 0; i < number.point; ++i)
        whole += number.digitAt(i);
    QByteArray fraction;
    for (qsizetype i = 0; i < places; ++i)
        fraction += number.digitAt(number.point + i);

    QString text = withSign && value < 0 ? QStringLiteral("-") : QString();
    text += writeWhole(pattern.whole, whole, pattern.grouping);
    if (pattern.hasPoint)
        text += u'.';
    text += writeFraction(pattern.fraction, fraction);
    if (!pattern.exponentLetter.isEmpty()) {
        text += pattern.exponentLetter;
        if (exponent < 0 || pattern.exponentPlus)
            text += exponent < 0 ? u'-' : u'+';
        text += writeWhole(pattern.exponent, QByteArray::number(std::abs(exponent)), false);
    }
    return text;
}

// Sections: positive (and all values when alone), negative, zero, Null. An empty or missing
// section falls back to the first, which writes a minus sign itself.
QString formatNumber(const Variant &value, const std::vector<Section> &sections)
{
    if (value.isNull() || value.isEmpty())
        return sections.size() >= 4 ? plainText(sections[3]) : QString();
    const auto number = toDouble(value);
    if (!number || !std::isfinite(*number))
        return CStr(value);
    const auto usable = [&](std::size_t index) {
        return sections.size() > index && !sections[index].empty();
    };
    if (*number < 0 && usable(1))
        return writeNumber(*number, sections[1], false);
    if (*number == 0 && usable(2))
        return writeNumber(*number, sections[2], false);
    return writeNumber(*number, sections[0], true);
}

// --- dates -----------------------------------------------------------------------------

// A run of one date letter ("yyyy", "MM"), an AM/PM designator, or literal text.
struct DateToken {
    QChar letter;  // lower case; null for a literal or a designator
    int count = 0;
    QString text;  // the literal, or the designator as written ("AM/PM", "a/p")
    bool isDesignator = false;
};

qsizetype designatorLength(const Section &section, std::size_t at)
{
    for (const QStringView form : {QStringView(u"am/pm"), QStringView(u"a/p")}) {
        if (at + std::size_t(form.size()) > section.size())
            continue;
        bool matches = true;
        for (qsizetype i = 0; i < form.size() && matches; ++i)
            matches = section[at + std::size_t(i)].symbol().toLower() == form[i];
        if (matches)
            return form.size();
    }
    return 0;
}

std::vector<DateToken> readDateTokens(const Section &section)
{
    std::vector<DateToken> tokens;
    for (std::size_t i = 0; i < section.size();) {
        const QChar letter = section[i].symbol().toLower();
        if (const qsizetype length = designatorLength(section, i)) {
            QString written;
            for (qsizetype k = 0; k < length; ++k)
                written += section[i + std::size_t(k)].text;
            tokens.push_back({QChar(), 0, written, true});
            i += std::size_t(length);
        } else if (!letter.isNull() && QStringView(u"ymdhns").contains(letter)) {
            std::size_t end = i;
            while (end < section.size() && section[end].symbol().toLower() == letter)
                ++end;
            tokens.push_back({letter, int(end - i), {}, false});
            i = end;
        } else {
            tokens.push_back({QChar(), 0, section[i].text, false});
            ++i;
        }
    }
    return tokens;
}

// "m" and "mm" are minutes right after an hour or right before seconds (with only literal
// text between), and months otherwise.
bool isMinute(const std::vector<DateToken> &tokens, std::size_t at)
{
    const auto isField = [](const DateToken &token) {
        return !token.letter.isNull() || token.isDesignator;
    };
    for (std::size_t i = at; i-- > 0;) {
        if (isField(tokens[i])) {
            if (tokens[i].letter == u'h')
                return true;
            break;
        }
    }
    for (std::size_t i = at + 1; i < tokens.size(); ++i) {
        if (isField(tokens[i]))
            return tokens[i].letter == u's';
    }
    return false;
}

QString padded(int value, int width)
{
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

template<std::size_t N>
QString name(const std::array<const char *, N> &names, int index, bool full)
{
    const QString text = QString::fromLatin1(names[std::size_t(index)]);
    return full ? text : text.left(3);
}

constexpr std::array<const char *, 12> monthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};
constexpr std::array<const char *, 7> dayNames = {
    "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

struct Moment {
    QDate date;
    QTime time;
    bool twelveHour = false;
};

QString writeDateToken(const std::vector<DateToken> &tokens, std::size_t at, const Moment &moment)
{
    const DateToken &token = tokens[at];
    if (token.isDesignator) {
        const qsizetype slash = token.text.indexOf(u'/');
        return moment.time.hour() < 12 ? token.text.left(slash) : token.text.mid(slash + 1);
    }
    const int width = std::min(token.count, 2);
    const QDate &date = moment.date;
    switch (token.letter.unicode()) {
    case u'y':
        if (token.count == 1)
            return QString::number(date.dayOfYear());
        return token.count == 2 ? padded(date.year() % 100, 2) : padded(date.year(), 4);
    case u'm':
        if (token.count <= 2 && isMinute(tokens, at))
            return padded(moment.time.minute(), width);
        if (token.count <= 2)
            return padded(date.month(), width);
        return name(monthNames, date.month() - 1, token.count > 3);
    case u'd':
        if (token.count <= 2)
            return padded(date.day(), width);
        return name(dayNames, date.dayOfWeek() % 7, token.count > 3);
    case u'h': {
        const int hour = moment.time.hour();
        return padded(moment.twelveHour ? (hour + 11) % 12 + 1 : hour, width);
    }
    case u'n':
        return padded(moment.time.minute(), width);
    case u's':
        return padded(moment.time.second(), width);
    default:
        return token.text;
    }
}

QString formatDate(const Variant &value, const Section &section)
{
    if (value.isNull() || value.isEmpty())
        return {};
    const auto serial = toDate(value);
    const auto parts = serial ? dateAndTime(*serial) : std::nullopt;
    if (!parts)
        return CStr(value);
    const std::vector<DateToken> tokens = readDateTokens(section);
    const bool twelveHour = std::any_of(tokens.begin(), tokens.end(),
                                        [](const DateToken &token) { return token.isDesignator; });
    const Moment moment{parts->date, parts->time, twelveHour};
    QString text;
    for (std::size_t i = 0; i < tokens.size(); ++i)
        text += writeDateToken(tokens, i, moment);
    return text;
}

// --- text ------------------------------------------------------------------------------

// "@" writes a character or a blank, "&" a character or nothing; the characters fill the
// places from the right unless "!" asks for the left.
QString writeText(QString value, const Section &section)
{
    std::vector<Piece> field;
    bool fromLeft = false;
    for (const Piece &piece : section) {
        if (piece.symbol() == u'<')
            value = value.toLower();
        else if (piece.symbol() == u'>')
            value = value.toUpper();
        else if (piece.symbol() == u'!')
            fromLeft = true;
        else
            field.push_back(piece);
    }
    const auto isTextPlace = [](const Piece &piece) { return piece.isOneOf(u"@&"); };
    if (std::none_of(field.begin(), field.end(), isTextPlace))
        field.push_back({QStringLiteral("&"), false});
    const qsizetype slotCount = std::count_if(field.begin(), field.end(), isTextPlace);
    QString text;
    qsizetype slot = 0;
    for (const Piece &piece : field) {
        if (!isTextPlace(piece)) {
            text += piece.text;
            continue;
        }
        const auto [begin, end] = fromLeft ? leftAligned(slot, slotCount, value.size())
                                           : rightAligned(slot, slotCount, value.size());
        ++slot;
        if (begin < end)
            text += value.mid(begin, end - begin);
        else if (piece.symbol() == u'@')
            text += u' ';
    }
    return text;
}

// A second section is for Null and empty texts.
QString formatText(const Variant &value, const std::vector<Section> &sections)
{
    const QString text = CStr(value);
    if (text.isEmpty() && sections.size() >= 2)
        return writeText(text, sections[1]);
    if (value.isNull() || value.isEmpty())
        return {};
    return writeText(text, sections[0]);
}

}  // namespace

QString Format(const Variant &value, const QString &pattern)
{
    if (pattern.isEmpty())
        return CStr(value);
    const std::vector<Section> sections = splitSections(pattern);
    switch (kindOf(sections)) {
    case Kind::Number:
        return formatNumber(value, sections);
    case Kind::Date:
        return formatDate(value, sections.front());
    case Kind::Text:
        return formatText(value, sections);
    }
    return {};
}

}  // namespace core

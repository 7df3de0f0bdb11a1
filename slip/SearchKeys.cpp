/*
 * Interprets the text and keys of a slip search: the fields a key list names, whether a text is a
 * slip number, how typed text goes into a Like pattern, and what a key press sets off. The
 * functions do not call each other and keep no state, so each result depends on the arguments
 * alone.
 */
#include "slip/SearchKeys.h"

#include "services/QueryText.h"

#include <QStringList>

#include <cstdint>
#include <limits>

namespace slip {

namespace querytext = services::querytext;

std::vector<SearchKeyItem> parseSearchKeys(const QString &text)
{
    std::vector<SearchKeyItem> items;
    for (QString item : text.split(u',')) {
        if (querytext::trimmed(item).isEmpty())
            continue;
        SearchKeyItem key;
        const qsizetype dash = item.indexOf(u'-');
        // The item goes on as its part before the dash: "saNm-saKn" gives "saNm" as composition
        // field and field, and "saKn" as reading field.
        if (dash >= 0) {
            key.compositionField = querytext::trimmed(item.left(dash));
            key.readingField = querytext::leftTrimmed(item.mid(dash + 1));
            item = key.compositionField;
        }
        // Only the first colon splits, so a condition may hold further colons.
        const qsizetype colon = item.indexOf(u':');
        key.field = colon >= 0 ? item.left(colon) : item;
        key.condition = colon >= 0 ? item.mid(colon + 1) : QString();
        items.push_back(key);
    }
    return items;
}

std::optional<QString> slipNumber(const QString &text)
{
    const QString digits = querytext::trimmed(text);
    // Twelve digits always fit 64 bits, so the range test below sees the true value: "000123"
    // gives "123", while "2147483648" is refused.
    if (digits.isEmpty() || digits.size() > 12)
        return std::nullopt;
    for (const QChar c : digits) {
        // Compared with the ASCII digits because QChar::isDigit would also accept full-width ones.
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    const qlonglong value = digits.toLongLong();
    if (value <= 0 || value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return QString::number(value);
}

QString likeLiteral(const QString &typed, bool local)
{
    const QString special = local ? QStringLiteral("*?#[") : QStringLiteral("%_[");
    QString out;
    out.reserve(typed.size());
    for (const QChar c : typed) {
        // One pass, so added brackets are not quoted again. "50%" becomes "50[%]", but stays "50%"
        // when local is set, where "*" becomes "[*]".
        if (special.contains(c))
            out += u'[' + QString(c) + u']';
        else
            out += c;
    }
    return out;
}

bool kanaOnly(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Hiragana and katakana, then half-width katakana. A space of either width lies outside
        // both ranges and makes the answer false.
        const bool kana = (u >= 0x3041 && u <= 0x30FF) || (u >= 0xFF66 && u <= 0xFF9F);
        if (!kana)
            return false;
    }
    return true;
}

TypingStep typingStepOf(int keyCode)
{
    switch (keyCode) {
    case 13:
        return TypingStep::Enter;
    case 19: case 33: case 34: case 35: case 36: case 37: case 44: case 45: case 46: case 145:
        return TypingStep::Nothing;
    // Windows key codes: Henkan, Muhenkan, space, the up and down arrows, and 229 for a key the
    // input method took.
    case 28: case 29: case 32: case 38: case 40: case 229:
        return TypingStep::SearchComposition;
    default:
        // F1 to F12 are 112 to 123. Codes not listed, including 0 for a key without one, search by
        // the reading.
        return keyCode >= 112 && keyCode <= 123 ? TypingStep::Nothing : TypingStep::SearchReading;
    }
}

}  // namespace slip

/*
 * Converts text for XML element content and back in one left-to-right pass each way. isForbidden()
 * decides which UTF-16 units need special handling: withoutForbidden() overwrites them for good,
 * while escape() writes them in a marked form that unescape() turns back through forbiddenAt().
 * That form is shared by writer and reader, so the two must change together. Nothing here keeps
 * state between calls.
 */
#include "core/XmlText.h"

#include "core/Codepage.h"

#include <QStringView>

#include <optional>
#include <utility>

namespace core::xmltext {
namespace {

struct Entity {
    QStringView name;
    QChar character;
};

constexpr qsizetype kLongestReference = 10;  // "&#x10FFFF;"
const QString kForbiddenMark = QStringLiteral("&#38;#x");

constexpr Entity kEntities[] = {
    {u"amp", u'&'}, {u"lt", u'<'}, {u"gt", u'>'}, {u"quot", u'"'}, {u"apos", u'\''},
};

// The character a reference names ("#x41", "#65" or an entity name), or 0.
char32_t referenced(QStringView name)
{
    if (name.startsWith(u'#')) {
        bool ok = false;
        const bool hex = name.size() > 1 && (name[1] == u'x' || name[1] == u'X');
        const uint code = name.mid(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
        // Zero doubles as "not a reference", so "#0", "#" without digits, a number too big for
        // uint and one above 0x10FFFF all come out as 0.
        return ok && code > 0 && code <= 0x10FFFF ? char32_t(code) : 0;
    }
    for (const Entity &entity : kEntities) {
        if (entity.name == name)
            return entity.character.unicode();
    }
    return 0;
}

// A forbidden unit as escape() writes it, at `at`: its value and the length of its form.
std::optional<std::pair<QChar, qsizetype>> forbiddenAt(const QString &text, qsizetype at)
{
    if (!QStringView(text).mid(at).startsWith(kForbiddenMark))
        return std::nullopt;
    const qsizetype start = at + kForbiddenMark.size();
    const qsizetype end = text.indexOf(u';', start);
    // One UTF-16 unit needs at most four hex digits; an empty run passes here but fails in
    // toUInt().
    if (end < 0 || end - start > 4)
        return std::nullopt;
    bool ok = false;
    const uint code = QStringView(text).mid(start, end - start).toUInt(&ok, 16);
    // Only units that escape() would mark are accepted. "&#38;#x41;" is refused here, so
    // unescape() reads "&#38;" as "&" and leaves the text "&#x41;".
    if (!ok || code > 0xFFFF || !isForbidden(QChar(char16_t(code))))
        return std::nullopt;
    // The length counts from the "&" through the last ";": 9 for "&#38;#x1;".
    return std::pair{QChar(char16_t(code)), end + 1 - at};
}

}  // namespace

bool isForbidden(QChar c, bool paired)
{
    const char16_t u = c.unicode();
    if (u < 0x20)
        return u != u'\t' && u != u'\n' && u != u'\r';
    if (c.isSurrogate())
        return !paired;
    return u == 0xFFFE || u == 0xFFFF;
}

QString withoutForbidden(const QString &text)
{
    QString out = text;
    for (qsizetype i = 0; i < out.size(); ++i) {
        // One unit replaces one unit, so the size and the later indexes hold; a valid pair is
        // stepped over whole.
        const bool paired = out[i].isHighSurrogate() && i + 1 < out.size() && out[i + 1].isLowSurrogate();
        if (paired)
            ++i;
        else if (isForbidden(out[i]))
            out[i] = QChar::ReplacementCharacter;
    }
    return out;
}

QString escape(const QString &text, bool shiftJisOnly)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'&')
            out += QLatin1String("&amp;");
        else if (c == u'<')
            out += QLatin1String("&lt;");
        else if (c == u'>')
            out += QLatin1String("&gt;");
        else if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            // Pairs must be caught before isForbidden(), which would take each half as a lone
            // surrogate. U+1F600 becomes the single reference "&#x1f600;".
            const char32_t code = QChar::surrogateToUcs4(c, text[i + 1]);
            out += QStringLiteral("&#x%1;").arg(uint(code), 0, 16);
            ++i;
        } else if (isForbidden(c))
            out += kForbiddenMark + QString::number(c.unicode(), 16) + u';';
        else if (c.unicode() >= 0x80 && !(shiftJisOnly ? cp932::isShiftJis(QStringView(&c, 1)) : cp932::canEncode(QString(c))))
            out += QStringLiteral("&#x%1;").arg(c.unicode(), 0, 16);
        else
            out += c;
    }
    return out;
}

QString unescape(const QString &text)
{
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i] == u'&') {
            // Tried before ordinary references, or "&#38;" would be consumed as a plain "&" and
            // the unit lost.
            if (const auto forbidden = forbiddenAt(text, i)) {
                out += forbidden->first;
                i += forbidden->second;
                continue;
            }
            const qsizetype end = text.indexOf(u';', i + 1);
            // Also rejects "&;" and a missing ";", where end is -1.
            const bool plausible = end > i + 1 && end - i <= kLongestReference;
            const char32_t code = plausible ? referenced(QStringView(text).mid(i + 1, end - i - 1)) : 0;
            if (code) {
                out += QString::fromUcs4(&code, 1);
                i = end + 1;
                continue;
            }
        }
        // Output is not scanned again, so "&amp;lt;" yields "&lt;", not "<".
        out += text[i++];
    }
    return out;
}

}  // namespace core::xmltext

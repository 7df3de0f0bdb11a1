#include "documents/html/HtmlText.h"

#include <QUrl>

#include "services/QueryText.h"

#include <QHash>
#include <QStringList>
#include <QStringTokenizer>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace documents::htmltext {

using namespace Qt::StringLiterals;

namespace {

QStringView blanksTrimmed(QStringView text)
{
    while (!text.isEmpty() && text.front() == u' ')
        text = text.sliced(1);
    while (!text.isEmpty() && text.back() == u' ')
        text.chop(1);
    return text;
}

// A code unit folded as QString's case-insensitive search folds it, for comparing with ASCII:
// outside ASCII only the long s and the Kelvin sign fold into it.
inline char16_t foldedForAscii(char16_t c)
{
    if (c < 128)
        return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
    return c == 0x17F ? u's' : c == 0x212A ? u'k' : c;
}

// A long part in a long text (a path in the whole page) is found by Boyer-Moore-Horspool
// over the folded code units: a text unit the part lacks lets the search skip the part's
// length. The part is ASCII, so a unit that folds outside ASCII is in no part.
qsizetype skippingFind(QStringView text, QStringView part, qsizetype from)
{
    const qsizetype size = part.size();
    const char16_t *const units = text.utf16();
    const char16_t *const wanted = part.utf16();
    std::array<qsizetype, 128> shift;
    shift.fill(size);
    for (qsizetype i = 0; i + 1 < size; ++i)
        shift[foldedForAscii(wanted[i])] = size - 1 - i;
    const char16_t lastWanted = foldedForAscii(wanted[size - 1]);
    for (qsizetype at = from; at <= text.size() - size;) {
        const char16_t last = foldedForAscii(units[at + size - 1]);
        if (last == lastWanted) {
            qsizetype same = 0;
            while (same < size - 1 && foldedForAscii(units[at + same]) == foldedForAscii(wanted[same]))
                ++same;
            if (same == size - 1)
                return at;
        }
        at += last < 128 ? shift[last] : size;
    }
    return -1;
}

}  // namespace

// The texts searched are tags and styles with ASCII names: a plain scan beats QString's
// case-insensitive search, which folds every character through the Unicode tables.
qsizetype find(QStringView text, QStringView part, qsizetype from)
{
    const qsizetype size = part.size();
    if (size == 0 || from < 0 || !std::all_of(part.begin(), part.end(), [](QChar c) { return c.unicode() < 128; }))
        return text.indexOf(part, from, Qt::CaseInsensitive);
    if (size >= 8 && text.size() - from >= 1024)
        return skippingFind(text, part, from);
    const char16_t *const units = text.utf16();
    const char16_t *const wanted = part.utf16();
    const char16_t first = foldedForAscii(wanted[0]);
    const qsizetype last = text.size() - size;
    const auto matchesAt = [&](qsizetype at) {
        qsizetype same = 1;
        while (same < size && foldedForAscii(units[at + same]) == foldedForAscii(wanted[same]))
            ++same;
        return same == size;
    };
    // A first character that only ASCII folds to is looked for in its one or two spellings
    // by QStringView's own (vectorised) character search.
    if (first != u's' && first != u'k') {
        const QChar upper = QChar(first).toUpper();
        qsizetype nextLower = -2;
        qsizetype nextUpper = upper == QChar(first) ? -1 : -2;
        for (qsizetype at = from; at <= last;) {
            if (nextLower != -1 && nextLower < at)
                nextLower = text.indexOf(QChar(first), at);
            if (nextUpper != -1 && nextUpper < at)
                nextUpper = text.indexOf(upper, at);
            const qsizetype candidate = nextLower < 0 ? nextUpper : nextUpper < 0 ? nextLower : std::min(nextLower, nextUpper);
            if (candidate < 0 || candidate > last)
                return -1;
            if (matchesAt(candidate))
                return candidate;
            at = candidate + 1;
        }
        return -1;
    }
    for (qsizetype at = from; at <= last; ++at)
        if (foldedForAscii(units[at]) == first && matchesAt(at))
            return at;
    return -1;
}

void replaceAll(QString &text, const QString &before, const QString &after)
{
    qsizetype at = before.isEmpty() ? -1 : find(text, before);
    if (at < 0)
        return;
    QString out;
    qsizetype copied = 0;
    for (; at >= 0; at = find(text, before, copied)) {
        out += QStringView(text).sliced(copied, at - copied);
        out += after;
        copied = at + before.size();
    }
    out += QStringView(text).sliced(copied);
    text = std::move(out);
}

QString between(const QString &text, const QString &start, const QString &end)
{
    const qsizetype at = find(text, start);
    if (at < 0)
        return {};
    const qsizetype from = at + start.size();
    const qsizetype to = end.isEmpty() ? -1 : find(text, end, from);
    return to < 0 ? text.mid(from) : text.mid(from, to - from);
}

QString trimLeadingBlanks(const QString &text)
{
    return services::querytext::leftTrimmed(text);
}

QString trimTrailingBlanks(const QString &text)
{
    return services::querytext::rightTrimmed(text);
}

QString trimBlanks(const QString &text)
{
    // Most texts have no blank at either end and are handed back as they are.
    if (text.isEmpty() || (text.front() != u' ' && text.back() != u' '))
        return text;
    return services::querytext::trimmed(text);
}

QString collapseBlanks(QString text)
{
    const qsizetype first = text.indexOf(u"  "_s);
    if (first < 0)
        return text;
    // In place: a blank is kept only after a unit that is not one.
    QChar *const units = text.data();
    qsizetype kept = first + 1;
    for (qsizetype at = first + 2; at < text.size(); ++at)
        if (units[at] != u' ' || units[kept - 1] != u' ')
            units[kept++] = units[at];
    text.truncate(kept);
    return text;
}

long roundedNumber(const QString &text)
{
    const QString plain = trimLeadingBlanks(text);
    qsizetype end = 0;
    if (end < plain.size() && (plain[end] == u'-' || plain[end] == u'+'))
        ++end;
    while (end < plain.size() && (plain[end].isDigit() || plain[end] == u'.'))
        ++end;
    bool ok = false;
    const double value = plain.left(end).toDouble(&ok);
    return ok ? long(std::nearbyint(value)) : 0;
}

QString measure(double value)
{
    return QString::number(value, 'g', 12);
}

QString withoutProperty(const QString &text, const QString &name)
{
    qsizetype begin = -1;
    qsizetype end = -1;
    QString edited = text;
    if (!text.isEmpty() && !text.contains(u'"')) {
        if (!edited.endsWith(u';'))
            edited += u';';
        begin = find(edited, name + u':');
        end = begin < 0 ? -1 : edited.indexOf(u';', begin);
    } else {
        begin = find(edited, name + u"=\""_s);
        end = begin < 0 ? -1 : edited.indexOf(u'"', begin + name.size() + 2);
    }
    if (begin < 0 || end < 0)
        return text;
    return collapseBlanks(edited.remove(begin, end - begin + 1));
}

QString mergedStyle(const QString &target, const QString &source, bool dropSpacing)
{
    QString result;
    if (!dropSpacing) {
        result = source;
    } else {
        for (const QStringView raw : qTokenize(source, u';')) {
            const QStringView piece = blanksTrimmed(raw);
            if (!piece.isEmpty() && !piece.contains(u"padding"_s) && !piece.contains(u"margin"_s)) {
                result += piece;
                result += u';';
            }
        }
    }
    // Each piece taken goes in front of those taken before it. A name holds no ";", so looking
    // in each taken piece and in the rest apart finds what looking in the whole would.
    std::vector<QStringView> taken;
    for (const QStringView raw : qTokenize(target, u';')) {
        const QStringView piece = blanksTrimmed(raw);
        const qsizetype colon = piece.indexOf(u':');
        if (colon < 0)
            continue;
        const QStringView name = piece.left(colon);
        if (!result.contains(name)
            && std::none_of(taken.cbegin(), taken.cend(), [&](QStringView t) { return t.contains(name); }))
            taken.push_back(piece);
    }
    if (taken.empty())
        return result;
    QString merged;
    for (auto piece = taken.crbegin(); piece != taken.crend(); ++piece) {
        merged += *piece;
        merged += u';';
    }
    return merged + result;
}

QString withoutDuplicates(const QString &style, const QString &parent)
{
    QString result = u';' + QString(style).replace(u"; "_s, u";"_s);
    for (const QString &raw : parent.split(u';')) {
        const QString piece = trimBlanks(raw);
        if (!piece.isEmpty())
            result.replace(u';' + piece + u';', u";"_s);
    }
    return result.mid(1);
}

void attributeToProperty(QString &attributes, QString &style, const QString &attribute, const QString &property)
{
    if (attributes.contains(u"= "_s))
        attributes.replace(u"= "_s, u"="_s);
    attributes = trimBlanks(attributes);
    style = trimBlanks(style);
    // Pieces are split at blanks, so one that starts with the attribute is in the text as it
    // stands; without one the text keeps its every piece as it was.
    const auto startsAPiece = [&] {
        for (const QStringView piece : qTokenize(attributes, u' '))
            if (piece.startsWith(attribute, Qt::CaseInsensitive))
                return true;
        return false;
    };
    if (!holds(attributes, attribute) || !startsAPiece())
        return;
    QString kept;
    for (const QString &raw : attributes.split(u' ')) {
        const QString piece = trimBlanks(raw);
        if (piece.left(attribute.size()).compare(attribute, Qt::CaseInsensitive) == 0) {
            const QString value = piece.mid(piece.indexOf(u'=') + 1).remove(u'"');
            style += u' ' + property + u':' + value + u"; "_s;
        } else {
            kept += piece + u' ';
        }
    }
    attributes = trimBlanks(kept);
    style = trimBlanks(style);
}

bool sameWidth(const QString &a, QString &b)
{
    const auto width = [](const QString &text) {
        return holds(text, u"width=\""_s) ? roundedNumber(between(text, u"width=\""_s, u"\""_s)) : 0;
    };
    const long wa = width(a);
    const long wb = width(b);
    if ((wa == 0) != (wb == 0))
        return false;
    if (wa == wb)
        return true;
    if (double(std::min(wa, wb)) / double(std::max(wa, wb)) <= 0.95)
        return false;
    b.replace(u"width=\"%1\""_s.arg(wb), u"width=\"%1\""_s.arg(wa));
    return true;
}

bool isPlaceholderRun(const QString &text)
{
    for (const QChar c : text)
        if (c != u' ' && c != QChar(0xFFFD) && c != QChar(0xFFFC))
            return false;
    return true;
}

QString unescaped(const QString &text)
{
    if (!text.contains(u'&'))
        return text;
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype semicolon = text[i] == u'&' ? text.indexOf(u';', i) : -1;
        if (semicolon < 0 || semicolon - i > 10) {
            out += text[i];
            continue;
        }
        const QString name = text.mid(i + 1, semicolon - i - 1);
        static const QHash<QString, QChar> named{
            {u"amp"_s, u'&'}, {u"lt"_s, u'<'}, {u"gt"_s, u'>'}, {u"quot"_s, u'"'}, {u"apos"_s, u'\''}, {u"nbsp"_s, QChar(0xA0)}};
        bool ok = false;
        uint code = 0;
        if (name.startsWith(u"#x"_s, Qt::CaseInsensitive))
            code = name.mid(2).toUInt(&ok, 16);
        else if (name.startsWith(u'#'))
            code = name.mid(1).toUInt(&ok, 10);
        if (ok && code > 0 && code <= 0x10FFFF) {
            out += QString::fromUcs4(reinterpret_cast<const char32_t *>(&code), 1);
        } else if (named.contains(name.toLower())) {
            out += named.value(name.toLower());
        } else {
            out += text[i];
            continue;
        }
        i = semicolon;
    }
    return out;
}

QString attributeValue(const QString &pageText)
{
    return unescaped(pageText).toHtmlEscaped();
}

QString addressValue(const QString &pageText)
{
    // The reserved characters and "%" keep their meaning; an address already encoded stays.
    return QString::fromLatin1(QUrl::toPercentEncoding(unescaped(pageText), ":/?#[]@!$&'()*+,;=%")).toHtmlEscaped();
}

QString plainTarget(const QString &target)
{
    QString plain;
    for (const QChar c : unescaped(target))
        if (c.unicode() > 0x20 && c.unicode() != 0x7F)
            plain += c;
    return plain.toLower();
}

}  // namespace documents::htmltext

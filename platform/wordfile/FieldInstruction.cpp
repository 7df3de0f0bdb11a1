/*
 * Turns a field's type and data into HYPERLINK instruction text and back, and picks the base and
 * reading out of an EQ ruby field. Decoding splits the instruction into tokens, gathers an address
 * and an anchor from them, settles type and data, and then has the encoder rewrite the
 * instruction. The escaping done when quoting and the unescaping done when splitting mirror each
 * other, so a change to one needs the same change in the other.
 */
#include "platform/wordfile/FieldInstruction.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <iterator>
#include <utility>

namespace platform::wordfile {

namespace {

using namespace Qt::StringLiterals;

// The quote marks a reader may end a quoted argument with whatever escapes them (LibreOffice
// stops at either): data holding one is written with them percent-encoded, as an address holds
// them, and its "%" as "%25", so that the form marks itself and reads back whole.
constexpr std::pair<char16_t, QLatin1StringView> kQuoteMarks[] = {{u'"', "%22"_L1}, {u'\u201D', "%E2%80%9D"_L1}};

bool holdsQuoteMark(const QString &text)
{
    for (const auto &[mark, encoded] : kQuoteMarks)
        if (text.contains(QChar(mark)))
            return true;
    return false;
}

bool holdsEncodedQuoteMark(const QString &text)
{
    for (const auto &[mark, encoded] : kQuoteMarks)
        if (text.contains(encoded, Qt::CaseInsensitive))
            return true;
    return false;
}

// One pass handles "%" together with the marks, so the "%" of a freshly written code is not
// encoded again: 5%" becomes 5%25%22.
QString withEncodedQuoteMarks(const QString &text)
{
    QString out;
    for (QChar c : text) {
        if (c == u'%') {
            out += u"%25"_s;
            continue;
        }
        const auto *mark = std::find_if(std::begin(kQuoteMarks), std::end(kQuoteMarks),
                                        [c](const auto &entry) { return c == QChar(entry.first); });
        if (mark != std::end(kQuoteMarks))
            out += mark->second;
        else
            out += c;
    }
    return out;
}

// The quote marks and "%" back from their encoded form; every other "%" sequence stays.
QString withDecodedQuoteMarks(const QString &text)
{
    QString out;
    // Decoded output is not scanned again: %2522 gives %22, not a quote mark. A sequence such as
    // %20 matches neither test and is copied character by character.
    for (qsizetype i = 0; i < text.size();) {
        if (text[i] == u'%') {
            if (QStringView(text).mid(i, 3).compare(u"%25"_s, Qt::CaseInsensitive) == 0) {
                out += u'%';
                i += 3;
                continue;
            }
            const auto *mark = std::find_if(std::begin(kQuoteMarks), std::end(kQuoteMarks), [&](const auto &entry) {
                return QStringView(text).mid(i, entry.second.size()).compare(entry.second, Qt::CaseInsensitive) == 0;
            });
            if (mark != std::end(kQuoteMarks)) {
                out += QChar(mark->first);
                i += mark->second.size();
                continue;
            }
        }
        out += text[i++];
    }
    return out;
}

QString quoted(const QString &data)
{
    // Without a quote mark in the data, its "%" signs stay as they are; only the backslashes are
    // doubled, so C:\dir is stored as "C:\\dir".
    const QString text = holdsQuoteMark(data) ? withEncodedQuoteMarks(data) : data;
    QString out = u"\""_s;
    for (QChar c : text) {
        if (c == u'"' || c == u'\\')
            out += u'\\';
        out += c;
    }
    return out + u'"';
}

struct InstructionToken {
    QString text;
    bool isSwitch = false;
};

// Splits an instruction as Word does: blanks separate, quotes group, and inside quotes a backslash
// escapes a quote or a backslash (any other backslash stands for itself, as in file paths).
std::vector<InstructionToken> tokens(const QString &instruction)
{
    std::vector<InstructionToken> out;
    qsizetype i = 0;
    const qsizetype n = instruction.size();
    while (i < n) {
        const QChar c = instruction[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        InstructionToken token;
        // A quoted token keeps isSwitch false even if it begins with a backslash, and "" still
        // yields an empty token. With no closing quote the token runs to the end of the text, and
        // the step past the quote then merely ends the outer loop.
        if (c == u'"') {
            ++i;
            while (i < n && instruction[i] != u'"') {
                if (instruction[i] == u'\\' && i + 1 < n && (instruction[i + 1] == u'"' || instruction[i + 1] == u'\\'))
                    ++i;
                token.text += instruction[i++];
            }
            ++i;  // the closing quote
            // Only an encoded quote mark shows that "%" was encoded too, so a%25b on its own is
            // left alone.
            if (holdsEncodedQuoteMark(token.text))
                token.text = withDecodedQuoteMarks(token.text);
        } else {
            token.isSwitch = c == u'\\';
            // A quote also ends a bare word, so \l"x" gives the switch \l and then the argument x.
            while (i < n && !instruction[i].isSpace() && instruction[i] != u'"')
                token.text += instruction[i++];
        }
        out.push_back(std::move(token));
    }
    return out;
}

bool isTagOrTooltip(const QString &data)
{
    return data.startsWith(u"TG_"_s, Qt::CaseInsensitive) || data.startsWith(u"TP_"_s, Qt::CaseInsensitive);
}

}  // namespace

QString FieldInstruction::encode(const Field &field)
{
    switch (field.type) {
    case 1: return u"HYPERLINK "_s + quoted(field.data);
    case 2: return u"HYPERLINK \\l "_s + quoted(field.data);
    default: return field.instruction;
    }
}

void FieldInstruction::decode(Field &field)
{
    // Anything but a leading HYPERLINK, in any letter case, leaves the field untouched.
    const std::vector<InstructionToken> parts = tokens(field.instruction);
    if (parts.empty() || parts.front().isSwitch || parts.front().text.compare(u"HYPERLINK"_s, Qt::CaseInsensitive) != 0)
        return;
    QString address;
    QString anchor;
    bool hasAddress = false;
    bool hasAnchor = false;
    for (std::size_t i = 1; i < parts.size(); ++i) {
        const InstructionToken &token = parts[i];
        if (!token.isSwitch) {
            // The first loose argument is the address; later ones are ignored.
            if (!hasAddress) {
                address = token.text;
                hasAddress = true;
            }
            continue;
        }
        // \l names the anchor; \o (screen tip) and \t (target frame) take an argument that is skipped.
        const QString name = token.text.toLower();
        const bool takesArgument = name == u"\\l"_s || name == u"\\o"_s || name == u"\\t"_s;
        // A switch followed by another switch has no argument: in HYPERLINK \l \o "tip" no anchor
        // is set and "tip" is skipped. If \l is repeated, the last one counts.
        if (takesArgument && i + 1 < parts.size() && !parts[i + 1].isSwitch) {
            ++i;
            if (name == u"\\l"_s) {
                anchor = parts[i].text;
                hasAnchor = true;
            }
        }
    }
    // An anchor alone gives type 2. With an address the two are joined as type 1: "a.htm" \l "p"
    // gives a.htm#p. An address of #TG_1 gives type 2 with TG_1, while #p stays a type 1 address,
    // as does an empty one.
    if (hasAnchor && address.isEmpty()) {
        field.type = 2;
        field.data = anchor;
    } else if (hasAnchor) {
        field.type = 1;
        field.data = address + u'#' + anchor;
    } else if (address.startsWith(u'#') && isTagOrTooltip(address.mid(1))) {
        field.type = 2;
        field.data = address.mid(1);
    } else {
        field.type = 1;
        field.data = address;
    }
    field.editAttribute = EditorAttribute;
    // Must come last, since encode() reads the type and data set above.
    field.instruction = encode(field);
}

std::optional<FieldInstruction::Ruby> FieldInstruction::ruby(const QString &instruction)
{
    // The first group is the reading and stops at the first closing bracket followed by a comma;
    // the second is the base and runs to the last closing bracket, so brackets within the base are
    // kept.
    static const QRegularExpression form(
        uR"(^\s*EQ\s.*\\o\s*(?:\\a[a-z]+\s*)?\(\s*\\s\s*\\up\s*-?\d+\s*\((.*?)\)\s*,(.*)\)\s*$)"_s,
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = form.match(instruction);
    if (!match.hasMatch())
        return std::nullopt;
    // The groups are swapped here because the instruction holds the reading before the base.
    return Ruby{match.captured(2).trimmed(), match.captured(1).trimmed()};
}

}  // namespace platform::wordfile

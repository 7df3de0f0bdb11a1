#include "platform/wordfile/FieldInstruction.h"

#include <QStringList>

namespace platform::wordfile {

namespace {

using namespace Qt::StringLiterals;

QString quoted(const QString &text)
{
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
        if (c == u'"') {
            ++i;
            while (i < n && instruction[i] != u'"') {
                if (instruction[i] == u'\\' && i + 1 < n && (instruction[i + 1] == u'"' || instruction[i + 1] == u'\\'))
                    ++i;
                token.text += instruction[i++];
            }
            ++i;  // the closing quote
        } else {
            token.isSwitch = c == u'\\';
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
            if (!hasAddress) {
                address = token.text;
                hasAddress = true;
            }
            continue;
        }
        // \l names the anchor; \o (screen tip) and \t (target frame) take an argument that is skipped.
        const QString name = token.text.toLower();
        const bool takesArgument = name == u"\\l"_s || name == u"\\o"_s || name == u"\\t"_s;
        if (takesArgument && i + 1 < parts.size() && !parts[i + 1].isSwitch) {
            ++i;
            if (name == u"\\l"_s) {
                anchor = parts[i].text;
                hasAnchor = true;
            }
        }
    }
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
    field.instruction = encode(field);
}

}  // namespace platform::wordfile

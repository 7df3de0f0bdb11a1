/*
 * Builds a CSV or XML file in memory from the display texts of a grid. Each builder gathers the
 * whole file in one string and encodes it once at the end, so a single `lacked` flag speaks for
 * the file. A CSV row passes through trimNumber and appendLine; for XML the tags are made once per
 * column and put around each escaped cell text. Names are held to strict Shift-JIS as they are
 * made, because the encoder puts references for other characters and a tag cannot hold one.
 */
#include "output/ExportText.h"

#include "output/AnsiText.h"
#include "output/CsvField.h"

#include "platform/spread/GridCells.h"
#include "platform/spread/SpreadTypes.h"

#include "core/Codepage.h"
#include "core/StrConv.h"

#include <vector>

namespace output {
namespace {

bool isBlank(QChar c)
{
    return c == u' ';
}

// A number field loses the blanks next to its separators, as the line clean-up always did;
// inside a quoted text they stay.
QString trimNumber(const QString &text)
{
    // The kept part is [first, last): " 12 " gives 1 and 3, so mid(1, 2) is "12". A text of blanks
    // alone ends with first equal to last and comes out empty.
    qsizetype first = 0, last = text.size();
    while (first < last && isBlank(text[first]))
        ++first;
    while (last > first && isBlank(text[last - 1]))
        --last;
    return first == 0 && last == text.size() ? text : text.mid(first, last - first);
}

// One CSV line: quoted fields always carry their quotes; trailing empty unquoted fields go.
void appendLine(QString &out, const std::vector<QString> &fields, const std::vector<bool> &quoted)
{
    size_t count = fields.size();
    // A quoted field stops the cut even when it is empty. A row with nothing left still writes its
    // line break, so the number of lines stays that of the rows.
    while (count > 0 && !quoted[count - 1] && fields[count - 1].isEmpty())
        --count;
    for (size_t i = 0; i < count; ++i) {
        if (i > 0)
            out += u',';
        appendCsvField(out, fields[i], quoted[i]);
    }
    out += QStringLiteral("\r\n");
}

bool isNumberType(int type)
{
    return type == int(platform::spread::CellType::Number);
}

// Quotation marks need no escape, since the text stands between tags and not in an attribute.
void appendEscaped(QString &out, const QString &text)
{
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&':
            out += QStringLiteral("&amp;");
            break;
        case u'<':
            out += QStringLiteral("&lt;");
            break;
        case u'>':
            out += QStringLiteral("&gt;");
            break;
        default:
            // Control characters other than TAB and the line breaks cannot appear in XML at all.
            if (c.unicode() >= 0x20 || c == u'\t' || c == u'\n' || c == u'\r')
                out += c;
        }
    }
}

bool isNameChar(char32_t c, bool first)
{
    const bool start = c == u':' || c == u'_' || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')
                       || (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF)
                       || (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D)
                       || (c >= 0x2070 && c <= 0x218F) || (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF)
                       || (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
    // A digit, hyphen or dot may follow but not lead: "1" fails here as the first character and
    // passes the last test as the second.
    if (start || first)
        return start;
    return c == u'-' || c == u'.' || (c >= u'0' && c <= u'9') || c == 0xB7 || (c >= 0x300 && c <= 0x36F)
           || (c >= 0x203F && c <= 0x2040);
}

QString validName(const QString &text)
{
    QString name;
    name.reserve(text.size());
    bool first = true;
    // Whole code points, so a character beyond U+FFFF gives one "＿" and not two. "1月" becomes
    // "＿月"; an empty text stays empty, which both callers deal with.
    for (const char32_t c : text.toUcs4()) {
        // A name holds no character reference: what strict Shift_JIS lacks is no name character.
        const QString character = QString::fromUcs4(&c, 1);
        if (isNameChar(c, first) && core::cp932::isShiftJis(character))
            name += character;
        else
            name += u'＿';
        first = false;
    }
    return name;
}

// Bytes of the text in CP932, true to the declared Shift-JIS: every character strict readers
// would not take becomes a character reference; `lacked` tells of one the code page has no
// form for at all.
QByteArray xmlEncode(const QString &text, bool &lacked)
{
    if (core::cp932::isShiftJis(text))
        return core::cp932::encode(text);
    QString safe;
    safe.reserve(text.size());
    for (const char32_t c : text.toUcs4()) {
        const QString character = QString::fromUcs4(&c, 1);
        if (c < 0x80 || core::cp932::isShiftJis(character)) {
            safe += character;
            continue;
        }
        // The cell texts were escaped earlier, so this "&" is not escaped again: U+1F600 becomes
        // "&#x1f600;".
        safe += QStringLiteral("&#x%1;").arg(uint(c), 0, 16);
        bool none = false;
        // Called for the flag alone. A character the code page has but strict Shift-JIS lacks
        // becomes a reference without raising `lacked`.
        core::cp932::encode(character, QByteArray(), &none);
        lacked = lacked || none;
    }
    return core::cp932::encode(safe);
}

}  // namespace

ExportBytes csvBytes(const platform::spread::GridCells &grid, int cols, int rows)
{
    QString out;
    // Held at zero, as a negative count would turn into a huge size_t.
    std::vector<bool> numberColumn(size_t(std::max(cols, 0)));
    // Row 2 decides for the whole column. appendCsvField still quotes a number field that needs
    // it, so 1,234 does not fall apart into two fields.
    for (int c = 1; c <= cols; ++c)
        numberColumn[size_t(c - 1)] = isNumberType(grid.cellType(c, 2));
    std::vector<QString> fields(numberColumn.size());
    std::vector<bool> quoted(numberColumn.size());
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= cols; ++c) {
            const size_t i = size_t(c - 1);
            // The header line quotes every field.
            quoted[i] = r == 1 || !numberColumn[i];
            fields[i] = quoted[i] ? grid.text(c, r) : trimNumber(grid.text(c, r));
        }
        appendLine(out, fields, quoted);
    }
    ExportBytes result;
    result.bytes = ansi::encode(out, &result.lacked);
    return result;
}

QString xmlElementName(const QString &header, int col)
{
    QString text = header;
    text.remove(u'(').remove(u')').remove(u'\n');
    // Widening comes first, so a digit can lead: "1月" turns into "１月", and U+FF11 may start a
    // name. validName replaces and does not drop, so the column number serves only when no text is
    // left to convert.
    const QString name = validName(core::StrConv(text, core::vbWide));
    return name.isEmpty() ? QStringLiteral("列%1").arg(col) : name;
}

ExportBytes xmlBytes(const platform::spread::GridCells &grid, int cols, int rows, const QString &job)
{
    std::vector<QString> open(size_t(std::max(cols, 0)));
    std::vector<QString> close(open.size());
    for (int c = 1; c <= cols; ++c) {
        const QString name = xmlElementName(grid.text(c, 1), c);
        open[size_t(c - 1)] = QStringLiteral("\t  <") + name + u'>';
        close[size_t(c - 1)] = QStringLiteral("</") + name + QStringLiteral(">\r\n");
    }
    const QString root = job.isEmpty() ? QStringLiteral("＿") : validName(job);
    QString out = QStringLiteral("<?xml version='1.0' encoding='Shift-JIS' ?>\r\n<") + root + QStringLiteral(">\r\n");
    // Row 1 went into the tags; with no data rows the root element is written empty.
    for (int r = 2; r <= rows; ++r) {
        out += QStringLiteral("\t<DATA>\r\n");
        for (int c = 1; c <= cols; ++c) {
            out += open[size_t(c - 1)];
            appendEscaped(out, grid.text(c, r));
            out += close[size_t(c - 1)];
        }
        out += QStringLiteral("\t</DATA>\r\n");
    }
    out += QStringLiteral("</") + root + QStringLiteral(">\r\n");
    ExportBytes result;
    result.bytes = xmlEncode(out, result.lacked);
    return result;
}

}  // namespace output

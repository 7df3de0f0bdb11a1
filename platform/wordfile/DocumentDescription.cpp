/*
 * Builds a Document from a plain text description with one instruction on each line.
 * DocumentDescription::parse feeds the lines in order to a Parser, which adds finished blocks to
 * the document and keeps the open table, its column widths and the current frame between lines.
 * Text in paragraphs and cells may hold fields in braces, which paragraph turns into marked
 * fields. A mistake is thrown as a ParseError and caught in parse, which then gives back no
 * document, only the message.
 */
#include "platform/wordfile/DocumentDescription.h"

#include "platform/wordfile/FieldInstruction.h"
#include "platform/wordfile/PictureFile.h"

#include <QRegularExpression>

#include <map>

namespace platform::wordfile {

namespace {

using namespace Qt::StringLiterals;

// Does not derive from std::exception, so only a handler that names it, or one for everything,
// catches it.
class ParseError {
public:
    explicit ParseError(QString reason) : m_reason(std::move(reason)) {}
    const QString &reason() const { return m_reason; }

private:
    QString m_reason;
};

CharFormat presetFormat(const QString &name)
{
    // Sizes are in half points: 28 is 14 point.
    struct Preset { int halfPoints; bool bold; };
    static const std::map<QString, Preset> presets = {
        {u"h1"_s, {28, true}}, {u"h2"_s, {24, true}}, {u"h3"_s, {22, true}},
        {u"body"_s, {20, false}}, {u"em"_s, {20, true}}, {u"note"_s, {18, false}},
    };
    // An empty name means the body preset, which serves a plain "p" line, table cells and
    // pictures.
    const auto found = presets.find(name.isEmpty() ? u"body"_s : name);
    if (found == presets.end())
        throw ParseError(u"unknown preset \"%1\""_s.arg(name));
    CharFormat format;
    format.font = u"ＭＳ Ｐゴシック"_s;
    format.halfPoints = found->second.halfPoints;
    format.bold = found->second.bold;
    return format;
}

Field markedField(const QString &kind, const QString &data, const QString &caption, const CharFormat &format)
{
    Field field;
    // Type 1 is a link or template field and type 2 a tag or tooltip, as Field::type has it.
    field.type = kind == u"link"_s || kind == u"fd"_s ? 1 : 2;
    // The prefix is added only where it is missing: a tag "12" becomes "TG_12", and "TG_12" stays
    // as it is.
    field.data = kind == u"tag"_s && !data.startsWith(u"TG_"_s) ? u"TG_"_s + data
               : kind == u"tip"_s && !data.startsWith(u"TP_"_s) ? u"TP_"_s + data
                                                                  : data;
    field.editAttribute = FieldInstruction::EditorAttribute;
    // The instruction is made from the type and data, so those must be set before this call.
    field.instruction = FieldInstruction::encode(field);
    CharFormat look = format;
    look.underline = kind != u"fd"_s;
    field.result = {Run{caption, look}};
    return field;
}

Paragraph paragraph(const QString &text, const CharFormat &format, const ParaFormat &paraFormat)
{
    // The data ends at the first "|" and the caption at the first "}". Braces that do not fit the
    // pattern stay in the text as typed.
    static const QRegularExpression fieldPattern(u"\\{(link|tag|tip):([^|}]*)\\|([^}]*)\\}|\\{fd\\}"_s);
    Paragraph p;
    p.format = paraFormat;
    p.markFormat = format;
    qsizetype at = 0;
    for (auto it = fieldPattern.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Text between fields becomes a run, but never an empty one. "See {link:a|b} now" gives
        // the run "See ", the field (characters 4 to 13) and the run " now"; an empty text gives
        // no content at all.
        if (m.capturedStart() > at)
            p.content.emplace_back(Run{text.mid(at, m.capturedStart() - at), format});
        // {fd} has no groups to capture, so its data and caption are fixed here.
        if (m.captured(0) == u"{fd}"_s)
            p.content.emplace_back(markedField(u"fd"_s, u"@"_s, u"[FD]"_s, format));
        else
            p.content.emplace_back(markedField(m.captured(1), m.captured(2), m.captured(3), format));
        at = m.capturedEnd();
    }
    if (at < text.size())
        p.content.emplace_back(Run{text.mid(at), format});
    return p;
}

// The cells of a row: split at "|", except inside a field's braces.
QStringList splitCells(const QString &row)
{
    // Starts with one empty cell, so a row without text still has a cell.
    QStringList cells{QString()};
    int depth = 0;
    for (QChar c : row) {
        // A "|" splits only outside braces: "a|{link:x|y}|b" gives a, {link:x|y} and b. A stray
        // "}" is ignored, while a "{" left open keeps every later "|" in its cell.
        if (c == u'{')
            ++depth;
        else if (c == u'}' && depth > 0)
            --depth;
        if (c == u'|' && depth == 0)
            cells << QString();
        else
            cells.back() += c;
    }
    return cells;
}

int number(const QString &word)
{
    bool ok = false;
    // Fails for a number too large for an int as well as for other text; negative numbers pass.
    const int value = word.toInt(&ok);
    if (!ok)
        throw ParseError(u"\"%1\" is not a number"_s.arg(word));
    return value;
}

PageSetup paper(const QStringList &words)
{
    // Width and height of the upright page, in twips.
    static const std::map<QString, std::pair<int, int>> sizes = {
        {u"A4"_s, {11900, 16838}}, {u"B5"_s, {10318, 14581}}, {u"Letter"_s, {12240, 15840}}};
    const auto found = words.size() > 1 ? sizes.find(words[1]) : sizes.end();
    if (found == sizes.end())
        throw ParseError(u"page needs A4, B5 or Letter"_s);
    PageSetup page;
    // Landscape swaps the two sides, so A4 becomes 16838 by 11900. Any other third word is ignored
    // and leaves the page upright.
    const bool landscape = words.size() > 2 && words[2] == u"landscape"_s;
    page.width = landscape ? found->second.second : found->second.first;
    page.height = landscape ? found->second.first : found->second.second;
    page.landscape = landscape;
    return page;
}

class Parser {
public:
    explicit Parser(const QDir &base) : m_base(base) {}

    void line(const QString &raw)
    {
        // Trimming also removes the carriage return left at the end of a line by Windows line
        // ends.
        const QString text = raw.trimmed();
        if (text.isEmpty() || text.startsWith(u'#'))
            return;
        const QString keyword = text.section(u' ', 0, 0);
        // Keeps the spaces inside the text as typed, while words drops the repeated ones; text is
        // taken from rest and numbers from words.
        const QString rest = text.section(u' ', 1);
        const QStringList words = text.split(u' ', Qt::SkipEmptyParts);
        static const std::map<QString, int> stories = {
            {u"header"_s, HeaderEveryPage}, {u"firstheader"_s, HeaderFirstPage},
            {u"footer"_s, FooterEveryPage}, {u"firstfooter"_s, FooterFirstPage}};
        if (keyword == u"p"_s || keyword.startsWith(u"p:"_s)) {
            // For a bare "p" nothing is left after the second character, which selects the body
            // preset; "p:h1" leaves "h1".
            add(paragraph(rest, presetFormat(keyword.mid(2)), framed()));
        } else if (stories.count(keyword)) {
            // Each such line adds one paragraph to its story. It goes past add and framed, so an
            // open table or frame has no effect on it.
            m_document.headersFooters[stories.at(keyword)].blocks.emplace_back(paragraph(rest, presetFormat(u"note"_s), {}));
        } else if (keyword == u"page"_s) {
            m_document.page() = paper(words);
        } else if (keyword == u"picture"_s) {
            add(picture(words));
        } else if (keyword == u"frame"_s) {
            if (words.size() != 4)
                throw ParseError(u"frame needs x, y and width"_s);
            // Only sets the frame for what follows: paragraphs, pictures and table cells read from
            // here on take it, until endframe or another frame line.
            m_frame = TextFrame{number(words[1]), number(words[2]), TextFrame::From::Page, TextFrame::From::Page, number(words[3]), 0, 180, 0, true};
        } else if (keyword == u"endframe"_s) {
            m_frame.reset();
        } else if (keyword == u"table"_s) {
            // A Word file keeps no boundary between two tables: they would read back as one.
            if (!m_document.body.blocks.empty() && std::holds_alternative<Table>(m_document.body.blocks.back()))
                throw ParseError(u"a table right after a table joins it: put a paragraph between"_s);
            m_table.emplace();
            m_widths.clear();
            for (qsizetype i = 1; i < words.size(); ++i)
                m_widths.push_back(number(words[i]));
        } else if (keyword == u"row"_s) {
            if (!m_table)
                throw ParseError(u"row outside a table"_s);
            TableRow row;
            const QStringList cells = splitCells(rest);
            for (qsizetype i = 0; i < cells.size(); ++i) {
                TableCell cell;
                cell.paragraphs = {paragraph(cells[i].trimmed(), presetFormat({}), framed())};
                // A cell past the listed widths gets 0, for unknown: "table 2000 3000" with a row
                // of three cells gives 2000, 3000 and 0.
                cell.width = i < static_cast<qsizetype>(m_widths.size()) ? m_widths[static_cast<std::size_t>(i)] : 0;
                cell.top = cell.left = cell.bottom = cell.right = Border{4, 0x000000};
                row.cells.push_back(std::move(cell));
            }
            m_table->rows.push_back(std::move(row));
        } else if (keyword == u"endtable"_s) {
            if (!m_table)
                throw ParseError(u"endtable without a table"_s);
            // The table joins the body only now, with all its rows. The reset is needed because a
            // moved-from optional still holds a value, and add and finish would take the table as
            // open.
            Table table = std::move(*m_table);
            m_table.reset();
            m_document.body.blocks.emplace_back(std::move(table));
        } else {
            throw ParseError(u"unknown keyword \"%1\""_s.arg(keyword));
        }
    }

    Document finish()
    {
        if (m_table)
            throw ParseError(u"a table is not ended"_s);
        // Moves the document out, so this is called once, after the last line.
        return std::move(m_document);
    }

private:
    ParaFormat framed() const
    {
        ParaFormat format;
        // Outside any frame m_frame is unset, and so is the paragraph's frame.
        format.frame = m_frame;
        return format;
    }

    void add(Paragraph p)
    {
        // An open table is not yet in the body, so a paragraph added now would land before it.
        if (m_table)
            throw ParseError(u"a paragraph inside a table needs a row"_s);
        m_document.body.blocks.emplace_back(std::move(p));
    }

    Paragraph picture(const QStringList &words) const
    {
        // A file name with a space splits into more words and is refused here.
        if (words.size() != 4)
            throw ParseError(u"picture needs a file, a width and a height"_s);
        // A relative name is taken from the base folder; an absolute one is used as it is.
        const QString path = m_base.filePath(words[1]);
        std::optional<QByteArray> bytes = PictureFile::read(path);
        if (!bytes)
            throw ParseError(u"cannot read the picture %1"_s.arg(path));
        Picture picture;
        // The kind comes from the last suffix in any case, not from the content: "photo.JPG" is
        // stored as "jpeg".
        const QString suffix = words[1].section(u'.', -1).toLower();
        if (suffix != u"png"_s && suffix != u"jpg"_s && suffix != u"jpeg"_s)
            throw ParseError(u"a picture is a .png or .jpg file"_s);
        picture.kind = suffix == u"png"_s ? u"png"_s : u"jpeg"_s;
        picture.data = std::move(*bytes);
        picture.widthTwips = number(words[2]);
        picture.heightTwips = number(words[3]);
        picture.format = presetFormat({});
        // Empty text gives a paragraph without pieces, so the picture is its only content.
        Paragraph p = paragraph({}, presetFormat({}), framed());
        p.content.emplace_back(std::move(picture));
        return p;
    }

    QDir m_base;
    Document m_document;
    std::optional<TextFrame> m_frame;
    std::optional<Table> m_table;
    std::vector<int> m_widths;
};

}  // namespace

std::optional<Document> DocumentDescription::parse(const QString &text, const QDir &base, QString *error)
{
    Parser parser(base);
    const QStringList lines = text.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        try {
            parser.line(lines[i]);
        } catch (const ParseError &e) {
            // Lines count from 1 in the message, with blank and comment lines included. The first
            // mistake ends the parsing.
            if (error)
                *error = u"line %1: %2"_s.arg(i + 1).arg(e.reason());
            return std::nullopt;
        }
    }
    try {
        // A table left open shows only after the last line, so its message has no line number.
        return parser.finish();
    } catch (const ParseError &e) {
        if (error)
            *error = e.reason();
        return std::nullopt;
    }
}

}  // namespace platform::wordfile

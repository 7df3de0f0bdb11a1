/*
 * Turns a document into one RTF byte string by walking its sections, header and footer stories,
 * paragraphs and tables and appending control words as it goes. The text names fonts and colours
 * by index, so a first walk numbers them, the body is written to a buffer of its own, and the two
 * tables are then put in front of it. That numbering is the state the steps share. Paragraphs
 * reset their formatting and runs sit in groups of their own, so a format does not leak into the
 * next piece.
 */
#include "platform/wordfile/RtfWriter.h"

#include "platform/wordfile/FieldInstruction.h"

#include "core/Codepage.h"
#include "core/DiagnosticLog.h"

#include <QMap>

#include <charconv>
#include <cmath>
#include <vector>

namespace platform::wordfile {

namespace {

using namespace Qt::StringLiterals;

// A control word and its number, without a string made for either.
void control(QByteArray &out, const char *word, qint64 value)
{
    // The word brings its own backslash and may hold a brace or several words, as \brdrs\brdrw
    // does; the number belongs to the last one. No delimiter is written, so the caller must not
    // let a digit follow.
    out += word;
    // The longest qint64 takes 20 characters with its sign, so the conversion cannot run out of
    // room. to_chars adds no terminating zero, hence the append by length.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end - digits);
}

bool needsEastAsianCharset(const QString &name)
{
    // One UTF-16 unit outside ASCII is enough, so an accented Latin name counts just as a Japanese
    // one does.
    return std::any_of(name.begin(), name.end(), [](QChar c) { return c.unicode() > 0x7F; });
}

// Text as RTF: ASCII as it stands (with its specials escaped), every other character as \u with
// its CP932 bytes as the fallback that readers without Unicode show. One Text serves one group:
// the \uc it sets ends with the group.
class Text {
public:
    // Each round copies the longest plain stretch and then handles the one character that stopped
    // it: a{b copies a, writes \{ and copies b in the next round.
    void append(QByteArray &out, const QString &text)
    {
        const QChar *units = text.constData();
        for (qsizetype i = 0; i < text.size(); ++i) {
            // A run of plain characters in one append.
            qsizetype plain = i;
            while (plain < text.size() && units[plain].unicode() >= 0x20 && units[plain].unicode() < 0x80
                   && units[plain] != u'\\' && units[plain] != u'{' && units[plain] != u'}')
                ++plain;
            if (plain > i) {
                const qsizetype at = out.size();
                out.resize(at + plain - i);
                char *into = out.data() + at;
                for (qsizetype k = i; k < plain; ++k)
                    *into++ = char(units[k].unicode());
                // The character that ended the run is handled by the branches below in this same
                // round; at the end of the text there is none left to read.
                i = plain;
                if (i == text.size())
                    break;
            }
            const QChar c = text[i];
            const char16_t u = c.unicode();
            if (u == '\\' || u == '{' || u == '}') {
                out += '\\';
                out += char(u);
            } else if (u == '\t') {
                // The space is the control word's delimiter and is not shown. Without it a
                // following x would make the unknown word \tabx.
                out += "\\tab ";
            } else if (u == 11) {
                out += "\\line ";
            } else if (u == 12) {
                out += "\\page ";
            } else if (u >= 0x20 && u < 0x80) {
                out += char(u);
            } else if (u < 0x20) {
                // Carriage return and line feed are dropped here as well, since only 9, 11 and 12
                // have a word above.
                continue;  // the engine's object marks have no place in the file's text
            } else {
                // A pair goes out in one call, so that neither half is looked up in CP932 alone. A
                // high surrogate that ends the text has no partner and goes as a single unit.
                const qsizetype length = c.isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
                unicode(out, QStringView(units + i, length));
                // The loop's own step passes the first unit; this passes the second one of a pair.
                i += length - 1;
            }
        }
    }

private:
    // A character's CP932 bytes, or "?" when it has none; asked of the code page once each.
    static const QByteArray &cp932Bytes(QChar c)
    {
        // By code unit: a table look-up rather than a hash for every character written.
        static thread_local std::vector<QByteArray> cache(0x10000);
        // A null entry means the character has not been asked for yet. Each thread has its own
        // cache, so no lock is needed, and the vector is never resized, so the reference returned
        // stays valid while the thread lives.
        QByteArray &bytes = cache[c.unicode()];
        if (bytes.isNull())
            bytes = core::cp932::encode(QString(c));
        return bytes;
    }

    static void number(QByteArray &out, int value)
    {
        // The longest int, -2147483648, takes 11 characters.
        char digits[12];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        out.append(digits, end - digits);
    }

    void unicode(QByteArray &out, QStringView unit)
    {
        // A pair of surrogates is two \u, each with "?" as its fallback, as Word writes them.
        static const QByteArray question("?");
        const QByteArray &fallback = unit.size() == 1 ? cp932Bytes(unit[0]) : question;
        const int count = unit.size() == 1 ? int(fallback.size()) : 1;
        if (count != m_skip) {
            out += "\\uc";
            number(out, count);
            out += ' ';
            m_skip = count;
        }
        static constexpr char hex[] = "0123456789abcdef";
        // Each escape is made on the stack and appended in one piece: most of a Japanese text
        // goes through here.
        for (QChar c : unit) {
            char head[8] = {'\\', 'u'};
            const auto end = std::to_chars(head + 2, head + sizeof head, qint16(c.unicode())).ptr;
            out.append(head, end - head);
            for (char byte : fallback) {
                const auto b = static_cast<unsigned char>(byte);
                const char escape[4] = {'\\', '\'', hex[b >> 4], hex[b & 15]};
                out.append(escape, 4);
            }
        }
    }

    int m_skip = 1;
};

// Writes one document once: the font and colour numbers gathered in the members belong to that
// single output.
class RtfDocumentWriter {
public:
    explicit RtfDocumentWriter(const Document &document) : m_document(document) {}

    QByteArray write()
    {
        // Fixes the numbering before any text is written, so \deff0 means the first font met on
        // this walk.
        collect();
        QByteArray body;
        // Writing can still add entries through font() and color(). With the tables written only
        // afterwards, every index used in the body has its entry.
        stories(body);
        QByteArray out = "{\\rtf1\\ansi\\ansicpg932\\deff0\\uc1\n";
        fontTable(out);
        colorTable(out);
        out += "\\deflang1041\\deflangfe1041\\fet0";
        page(out, m_document.page(), false);
        out += '\n';
        out += body;
        out += "}\n";
        return out;
    }

private:
    // ---- the tables of fonts and colours ----

    void collect()
    {
        // Takes the same fonts and colours that charFormat() later asks for, under the same
        // conditions; a new font or colour property should be added in both places.
        auto visitFormat = [&](const CharFormat &format) {
            font(format.font);
            font(format.eastAsianFont);
            if (format.color)
                color(*format.color);
            if (format.background)
                color(*format.background);
            if (format.highlight > 0 && format.highlight <= 16)
                color(highlightColor(format.highlight));
        };
        auto visitStory = [&](const Story &story) {
            forEachParagraph(story, [&](const Paragraph &paragraph) {
                visitFormat(paragraph.markFormat);
                for (const Border *border : {&paragraph.format.borderTop, &paragraph.format.borderLeft,
                                             &paragraph.format.borderBottom, &paragraph.format.borderRight})
                    color(border->color);
                for (const Inline &piece : paragraph.content) {
                    if (const auto *run = std::get_if<Run>(&piece))
                        visitFormat(run->format);
                    else if (const auto *field = std::get_if<Field>(&piece))
                        for (const Run &resultRun : field->result)
                            visitFormat(resultRun.format);
                    else
                        visitFormat(std::get<Picture>(piece).format);
                }
            });
            forEachCell(story, [&](const TableCell &cell) {
                if (cell.shading)
                    color(*cell.shading);
                for (const Border *border : {&cell.top, &cell.left, &cell.bottom, &cell.right})
                    color(border->color);
            });
        };
        // The body goes first, so its fonts get the low numbers; headers and footers add only what
        // is new.
        visitStory(m_document.body);
        for (const auto &[flag, story] : m_document.headersFooters)
            visitStory(story);
    }

    // Every cell of the story's tables, those inside cells too.
    template <class F> static void forEachCell(const Table &table, F &&f)
    {
        for (const TableRow &row : table.rows)
            for (const TableCell &cell : row.cells) {
                // The outer cell is visited before the tables inside it. The callable is passed on
                // as it is, so one visitor serves the whole depth.
                f(cell);
                for (const NestedTable &nested : cell.tables)
                    forEachCell(nested.table, f);
            }
    }

    template <class F> static void forEachCell(const Story &story, F &&f)
    {
        for (const Block &block : story.blocks)
            if (const auto *table = std::get_if<Table>(&block))
                forEachCell(*table, f);
    }

    template <class F> static void forEachParagraph(const Story &story, F &&f)
    {
        // Paragraphs outside tables are visited first and those in cells after them, which is not
        // reading order. That is enough for collecting but would not do for writing text.
        for (const Block &block : story.blocks)
            if (const auto *paragraph = std::get_if<Paragraph>(&block))
                f(*paragraph);
        forEachCell(story, [&](const TableCell &cell) {
            for (const Paragraph &paragraph : cell.paragraphs)
                f(paragraph);
        });
    }

    static std::uint32_t highlightColor(int index)
    {
        // The index must lie in 0 to 16; callers check for 1 to 16 before asking. Index 7, for
        // example, gives 0xFFFF00, yellow.
        static constexpr std::uint32_t palette[17] = {0, 0x000000, 0x0000FF, 0x00FFFF, 0x00FF00, 0xFF00FF,
                                                      0xFF0000, 0xFFFF00, 0xFFFFFF, 0x000080, 0x008080, 0x008000,
                                                      0x800080, 0x800000, 0x808000, 0x808080, 0xC0C0C0};
        return palette[index];
    }

    int font(const QString &name)
    {
        // An unset name takes no number; -1 tells charFormat() to write no font word.
        if (name.isEmpty())
            return -1;
        auto it = m_fonts.constFind(name);
        if (it != m_fonts.constEnd())
            return *it;
        // The name goes to the end of the list and its place there is its number, so the first
        // font is 0. List and map must grow together.
        m_fontOrder.push_back(name);
        return *m_fonts.insert(name, int(m_fontOrder.size()) - 1);
    }

    int color(std::uint32_t rgb)
    {
        auto it = m_colors.constFind(rgb);
        if (it != m_colors.constEnd())
            return *it;
        // The size after the push is the number, so the first colour is 1, one more than its place
        // in the list.
        m_colorOrder.push_back(rgb);
        return *m_colors.insert(rgb, int(m_colorOrder.size()));  // index 0 is "automatic"
    }

    void fontTable(QByteArray &out)
    {
        // This can only be judged once the body is written, since charFormat() may have added a
        // font until then.
        if (m_fontOrder.isEmpty())
            font(u"ＭＳ 明朝"_s);  // \deff0 names a font even when no run does
        out += "{\\fonttbl";
        for (int i = 0; i < m_fontOrder.size(); ++i) {
            const QString &name = m_fontOrder[i];
            control(out, "{\\f", i);
            out += "\\fnil\\fcharset";
            // The space ends the \fcharset number, so that a name starting with a digit does not
            // run into it.
            out += needsEastAsianCharset(name) ? "128 " : "0 ";
            Text().append(out, name);
            out += ";}";
        }
        out += "}\n";
    }

    void colorTable(QByteArray &out)
    {
        // The lone semicolon is the empty entry 0, which keeps the numbers from color() in line
        // with the table. A colour 0xFF8000 then follows as \red255\green128\blue0;.
        out += "{\\colortbl;";
        for (std::uint32_t rgb : m_colorOrder)
            out += "\\red" + QByteArray::number((rgb >> 16) & 0xFF) + "\\green" + QByteArray::number((rgb >> 8) & 0xFF)
                   + "\\blue" + QByteArray::number(rgb & 0xFF) + ';';
        out += "}\n";
    }

    // ---- page and sections ----

    static void page(QByteArray &out, const PageSetup &page, bool section)
    {
        // The same values go out under two sets of words, once for the whole document and once for
        // each section.
        auto word = [&](const char *documentWord, const char *sectionWord, int value) {
            out += '\\';
            out += section ? sectionWord : documentWord;
            out += QByteArray::number(value);
        };
        word("paperw", "pgwsxn", page.width);
        word("paperh", "pghsxn", page.height);
        word("margl", "marglsxn", page.left);
        word("margr", "margrsxn", page.right);
        word("margt", "margtsxn", page.top);
        word("margb", "margbsxn", page.bottom);
        // Only the flag is added; width and height are written as stored and not swapped here.
        if (page.landscape)
            out += section ? "\\lndscpsxn" : "\\landscape";
    }

    void stories(QByteArray &out)
    {
        const Story &body = m_document.body;
        // Runs on across the sections, so each one starts at the block where the one before
        // stopped. The body is written only through sections, so the document needs at least one.
        std::size_t block = 0;
        for (std::size_t s = 0; s < m_document.sections.size(); ++s) {
            const Section &section = m_document.sections[s];
            // \sect closes the section before it, so it stands between sections and not ahead of
            // the first.
            if (s > 0)
                out += "\\sect";
            // \sectd clears the section's properties, which is why the page size and margins are
            // written again for each one.
            out += "\\sectd";
            page(out, section.page, true);
            if (s == 0)
                headersFooters(out);
            out += '\n';
            const bool last = s + 1 == m_document.sections.size();
            // The last section takes all the blocks left, whatever its own count says. With 10
            // blocks and counts of 4 and 3, the first gets blocks 0 to 3 and the last 4 to 9. A
            // negative count is taken as 0 and one too large stops at the end.
            const std::size_t end = last ? body.blocks.size()
                                         : std::min(body.blocks.size(), block + std::size_t(std::max(0, section.blockCount)));
            for (; block < end; ++block)
                this->block(out, body.blocks[block]);
        }
    }

    void headersFooters(QByteArray &out)
    {
        static constexpr std::pair<int, const char *> words[] = {{HeaderEveryPage, "header"},
                                                                 {HeaderFirstPage, "headerf"},
                                                                 {FooterEveryPage, "footer"},
                                                                 {FooterFirstPage, "footerf"}};
        // Readers use \headerf and \footerf only in a section marked \titlepg.
        if (m_document.headerFooterFlags() & (HeaderFirstPage | FooterFirstPage))
            out += "\\titlepg";
        for (const auto &[flag, word] : words) {
            auto it = m_document.headersFooters.find(flag);
            if (it == m_document.headersFooters.end())
                continue;
            out += "{\\";
            out += word;
            out += ' ';
            for (const Block &block : it->second.blocks)
                this->block(out, block);
            out += "}";
        }
    }

    // ---- blocks ----

    void block(QByteArray &out, const Block &block)
    {
        // Outside a table the place is empty and the paragraph ends with \par; a table starts at
        // depth 1.
        if (const auto *paragraph = std::get_if<Paragraph>(&block)) {
            this->paragraph(out, *paragraph, {}, "\\par");
            return;
        }
        table(out, std::get<Table>(block), 1);
    }

    void table(QByteArray &out, const Table &table, int depth)
    {
        // RTF has no word for a table as a whole: rows that follow one another form it, and each
        // carries its full definition.
        for (const TableRow &row : table.rows)
            tableRow(out, row, depth);
    }

    // An outermost row's cells end with \cell and the row with its definition and \row; a row
    // of a table inside a cell (depth 2 and deeper) with \nestcell, \nesttableprops and
    // \nestrow, and a paragraph end for readers that know no tables inside cells.
    void tableRow(QByteArray &out, const TableRow &row, int depth)
    {
        // Built before the cells are written because an outermost row needs it twice, ahead of its
        // cells and again before \row.
        QByteArray definition = "\\trowd\\trgaph0\\trleft0";
        if (row.height)
            control(definition, "\\trrh", row.height);
        int right = 0;
        for (const TableCell &cell : row.cells) {
            static constexpr const char *merges[] = {"", "\\clmgf", "\\clmrg"};
            static constexpr const char *verticalMerges[] = {"", "\\clvmgf", "\\clvmrg"};
            // The enum's value is the place in the array, so both must keep the same order.
            definition += merges[int(cell.horizontalMerge)];
            definition += verticalMerges[int(cell.verticalMerge)];
            if (cell.verticalAlignment == VerticalAlignment::Center)
                definition += "\\clvertalc";
            else if (cell.verticalAlignment == VerticalAlignment::Bottom)
                definition += "\\clvertalb";
            // Borders, merging, alignment and shading must come before the cell's \cellx, which
            // closes its definition.
            border(definition, "\\clbrdrt", cell.top);
            border(definition, "\\clbrdrl", cell.left);
            border(definition, "\\clbrdrb", cell.bottom);
            border(definition, "\\clbrdrr", cell.right);
            if (cell.shading)
                control(definition, "\\clcbpat", color(*cell.shading));
            // \cellx takes the right edge and not the width: cells of 1000 and 2000 twips give
            // \cellx1000 and \cellx3000. A negative width counts as 0, so an edge never lies left
            // of the one before.
            right += std::max(0, cell.width);
            control(definition, "\\cellx", right);
        }
        const bool nested = depth > 1;
        const QByteArray place = nested ? "\\intbl\\itap" + QByteArray::number(depth) : QByteArray("\\intbl");
        const char *const cellEnd = nested ? "\\nestcell" : "\\cell";
        if (!nested)
            out += definition + '\n';
        for (const TableCell &cell : row.cells) {
            const std::vector<CellBlock> content = cellBlocks(cell);
            for (std::size_t i = 0; i < content.size(); ++i) {
                // Only the last paragraph carries the cell's end. In a cell with text, a table and
                // text again, the first text ends with \par, the table goes one level deeper, and
                // the second text closes the cell.
                if (const Paragraph *p = content[i].paragraph)
                    paragraph(out, *p, place, i + 1 == content.size() ? cellEnd : "\\par");
                else
                    table(out, *content[i].table, depth + 1);
            }
            // A cell ends with a paragraph, also after a table inside it.
            if (content.empty() || content.back().table)
                out += "\\pard" + place + cellEnd;
            out += '\n';
        }
        // \pard and the place return to this row's own level, since a deeper table may have been
        // written last.
        if (nested)
            out += "\\pard" + place + "{\\*\\nesttableprops" + definition + "\\nestrow}{\\nonesttables\\par}\n";
        else
            out += definition + "\\row\n";
    }

    void border(QByteArray &out, const char *side, const Border &border)
    {
        // A width of zero or less means no border, and leaving out the side's word says just that.
        if (border.width <= 0)
            return;
        out += side;
        // Eighths of a point as twips, and back on reading: 2.5 twips each.
        control(out, "\\brdrs\\brdrw", std::lround(border.width * 2.5));
        control(out, "\\brdrcf", color(border.color));
    }

    // place: what puts the paragraph in a table's cell, empty outside any.
    void paragraph(QByteArray &out, const Paragraph &paragraph, const QByteArray &place, const char *end)
    {
        const ParaFormat &f = paragraph.format;
        // \pard clears the paragraph properties left by the one before, so the code below need
        // write only what differs from the defaults.
        out += "\\pard\\plain" + place;
        static constexpr const char *alignments[] = {"\\ql", "\\qc", "\\qr", "\\qj"};
        out += alignments[int(f.alignment)];
        auto number = [&](const char *word, int value) {
            // Zero is what \pard has just set, so it needs no word.
            if (value)
                control(out, word, value);
        };
        number("\\li", f.leftIndent);
        number("\\ri", f.rightIndent);
        number("\\fi", f.firstLineIndent);
        number("\\sb", f.spaceBefore);
        number("\\sa", f.spaceAfter);
        if (f.exactLineSpacing) {
            // A negative \sl means exactly this height, a positive one at least this height. The
            // stored sign does not matter: 240 and -240 both give \sl-240.
            control(out, "\\sl", -std::abs(f.exactLineSpacing));
            out += "\\slmult0";
        }
        if (f.pageBreakBefore)
            out += "\\pagebb";
        if (f.frame)
            frame(out, *f.frame);
        border(out, "\\brdrt", f.borderTop);
        border(out, "\\brdrl", f.borderLeft);
        border(out, "\\brdrb", f.borderBottom);
        border(out, "\\brdrr", f.borderRight);
        out += ' ';
        for (const Inline &piece : paragraph.content) {
            if (const auto *run = std::get_if<Run>(&piece))
                this->run(out, *run);
            else if (const auto *field = std::get_if<Field>(&piece))
                this->field(out, *field);
            else
                picture(out, std::get<Picture>(piece));
        }
        // The mark's format, which an empty paragraph's height follows.
        out += "{";
        // The end mark stands inside the group, so that it takes this format and not that of the
        // last run.
        charFormat(out, paragraph.markFormat);
        out += end;
        out += "}\n";
    }

    static void frame(QByteArray &out, const TextFrame &frame)
    {
        // Both arrays have four places, but not every origin has a word in both directions: the
        // last horizontal one falls back to \phcol and the first vertical one to \pvmrg.
        static constexpr const char *horizontal[] = {"\\phcol", "\\phmrg", "\\phpg", "\\phcol"};
        static constexpr const char *vertical[] = {"\\pvmrg", "\\pvmrg", "\\pvpg", "\\pvpara"};
        out += horizontal[int(frame.horizontalFrom)];
        out += vertical[int(frame.verticalFrom)];
        control(out, "\\posx", frame.x);
        control(out, "\\posy", frame.y);
        // A zero width or height is left out, which leaves that size to the reader.
        if (frame.width)
            control(out, "\\absw", frame.width);
        if (frame.height)
            control(out, "\\absh", frame.height);
        control(out, "\\dfrmtxtx", frame.distanceX);
        control(out, "\\dfrmtxty", frame.distanceY);
        if (!frame.wrapAround)
            out += "\\nowrap";
    }

    void charFormat(QByteArray &out, const CharFormat &f)
    {
        // An unset font inherits; the East Asian slot follows \dbch, as Word writes it.
        out += "\\plain";
        // font() finds the number given by collect(), or adds one if the name is new.
        if (const int ascii = font(f.font); ascii >= 0)
        {
            control(out, "\\f", ascii);
            control(out, "\\hich\\af", ascii);
        }
        // The East Asian slot is always named: readers fill an unnamed one with a font of their own.
        if (const int eastAsian = font(f.eastAsianFont.isEmpty() ? f.font : f.eastAsianFont); eastAsian >= 0)
            control(out, "\\dbch\\af", eastAsian);
        // The size is in half points: 21 is 10.5 points.
        control(out, "\\loch\\fs", f.halfPoints);
        if (f.bold)
            out += "\\b";
        if (f.italic)
            out += "\\i";
        if (f.underline)
            out += "\\ul";
        if (f.strike)
            out += "\\strike";
        // Without a colour no \cf is written, and \plain has already put back the automatic one.
        if (f.color)
            control(out, "\\cf", color(*f.color));
        if (f.background)
            control(out, "\\chcbpat", color(*f.background));
        // \highlight takes an index into the colour table, so the palette's colour passes through
        // color() like any other.
        if (f.highlight > 0 && f.highlight <= 16)
            control(out, "\\highlight", color(highlightColor(f.highlight)));
        control(out, "\\lang", f.language);
        control(out, "\\langfe", f.language);
        // Ends the last number. Without the space, a run starting with 2024 would turn \langfe1041
        // into \langfe10412024.
        out += ' ';
    }

    void run(QByteArray &out, const Run &run)
    {
        out += '{';
        charFormat(out, run.format);
        Text().append(out, run.text);
        out += '}';
    }

    void field(QByteArray &out, const Field &field)
    {
        // The instruction is what a reader evaluates again; the runs in \fldrslt are the result it
        // shows until then.
        out += "{\\field{\\*\\fldinst ";
        Text().append(out, FieldInstruction::encode(field));
        out += "}{\\fldrslt ";
        for (const Run &run : field.result)
            this->run(out, run);
        out += "}}";
    }

    void picture(QByteArray &out, const Picture &picture)
    {
        // A kind other than these two gives null: the picture is logged and skipped, and the rest
        // of the paragraph is still written.
        const char *blip = picture.kind == u"png"_s ? "\\pngblip" : picture.kind == u"jpeg"_s ? "\\jpegblip" : nullptr;
        if (!blip) {
            core::DiagnosticLog::write(u"RtfWriter"_s, u"write"_s,
                                       u"a picture of kind %1 is left out of the rich text"_s.arg(picture.kind));
            return;
        }
        out += '{';
        charFormat(out, picture.format);
        out += "{\\pict";
        // A pixel at 96 dots an inch is 1440 / 96 = 15 twips, so 3000 twips make 200 pixels, and a
        // tiny picture still gets 1. The newline after \pichgoal matters: without it the first hex
        // digits would run into that number.
        out += blip;
        // The size in pixels at 96 dots an inch; the goal sizes are what is shown.
        out += "\\picw" + QByteArray::number(std::max(1, picture.widthTwips / 15)) + "\\pich"
               + QByteArray::number(std::max(1, picture.heightTwips / 15)) + "\\picwgoal"
               + QByteArray::number(picture.widthTwips) + "\\pichgoal" + QByteArray::number(picture.heightTwips) + '\n';
        const QByteArray hex = picture.data.toHex();
        // 128 digits make 64 bytes of the picture a line; readers skip the line breaks, and the
        // last line may be shorter.
        for (qsizetype i = 0; i < hex.size(); i += 128)
            out += hex.mid(i, 128) + '\n';
        out += "}}";
    }

    // Held by reference, so the document must outlive the writer and stay unchanged between
    // collect() and the end of writing.
    const Document &m_document;
    // From name to number, with m_fontOrder as the way back; only font() adds to the two.
    QMap<QString, int> m_fonts;
    QStringList m_fontOrder;
    // From colour to its number, counted from 1, while m_colorOrder holds the same colours from
    // place 0.
    QMap<std::uint32_t, int> m_colors;
    std::vector<std::uint32_t> m_colorOrder;
};

}  // namespace

QByteArray RtfWriter::write(const Document &document)
{
    // A new writer for each call, so numbers from one document do not reach the next.
    return RtfDocumentWriter(document).write();
}

}  // namespace platform::wordfile

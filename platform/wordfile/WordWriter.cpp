#include "platform/wordfile/WordWriter.h"

#include "core/Utf16Scan.h"
#include "platform/wordfile/BorderCode.h"
#include "platform/wordfile/ByteWriter.h"
#include "platform/wordfile/Colors.h"
#include "platform/wordfile/CompoundFile.h"
#include "platform/wordfile/Fib.h"
#include "platform/wordfile/FieldInstruction.h"
#include "platform/wordfile/FrameProperties.h"
#include "platform/wordfile/PictureRecord.h"
#include "platform/wordfile/SizeBounds.h"
#include "platform/wordfile/Sprm.h"
#include "platform/wordfile/TableProperties.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <QStringList>
#include <QtEndian>

#include <algorithm>
#include <optional>

namespace platform::wordfile {

namespace {

using namespace Qt::StringLiterals;

constexpr int TextStart = 0x400;  // first byte of the text, after the FIB
constexpr int DopSize = 500;

void putUtf16(QByteArray &out, const QString &text)
{
    const qsizetype at = out.size();
    out.resize(at + 2 * text.size());
    qToLittleEndian<quint16>(text.utf16(), text.size(), out.data() + at);
}

void padTo(QByteArray &out, qsizetype multiple)
{
    if (const qsizetype over = out.size() % multiple)
        out.append(multiple - over, '\0');
}

// Little-endian values one after another in a buffer already sized for them.
class FixedWriter {
public:
    explicit FixedWriter(char *at) : m_at(at) {}
    template <class T> void put(T value)
    {
        qToLittleEndian(value, m_at);
        m_at += sizeof(T);
    }

private:
    char *m_at;
};

// A property list under construction.
class Grpprl {
public:
    void add8(std::uint16_t sprm, std::uint8_t value) { head(sprm); put<quint8>(m_bytes, value); }
    void add16(std::uint16_t sprm, std::uint16_t value) { head(sprm); put<quint16>(m_bytes, value); }
    void add32(std::uint16_t sprm, std::uint32_t value) { head(sprm); put<quint32>(m_bytes, value); }
    void addVariable(std::uint16_t sprm, const QByteArray &operand)
    {
        head(sprm);
        put<quint8>(m_bytes, static_cast<quint8>(operand.size()));
        m_bytes += operand;
    }
    const QByteArray &bytes() const { return m_bytes; }

private:
    void head(std::uint16_t sprm) { put<quint16>(m_bytes, sprm); }
    QByteArray m_bytes;
};

using colors::colorRef;

bool needsEastAsianCharset(const QString &name)
{
    return std::any_of(name.begin(), name.end(), [](QChar c) { return c.unicode() > 0x00FF; });
}

// The fonts in order of first use; index 0 is the document's default font.
class FontTable {
public:
    int index(const QString &name)
    {
        const QString font = name.isEmpty() ? defaultFont() : name;
        const qsizetype at = m_names.indexOf(font);
        if (at >= 0)
            return static_cast<int>(at);
        m_names << font;
        return static_cast<int>(m_names.size() - 1);
    }

    void markEastAsian(int index) { m_eastAsian.insert(index); }

    QByteArray sttbf() const
    {
        QByteArray out;
        put<quint16>(out, static_cast<quint16>(m_names.size()));
        put<quint16>(out, 0);  // no extra data
        for (int i = 0; i < m_names.size(); ++i) {
            const QString name = m_names[i].left(31);  // LF_FACESIZE less the terminator
            const bool japanese = m_eastAsian.contains(i) || needsEastAsianCharset(name);
            QByteArray ffn;
            put<quint8>(ffn, japanese ? 0x36 : 0x16);  // variable pitch, TrueType, modern or roman family
            put<qint16>(ffn, 400);
            put<quint8>(ffn, japanese ? 128 : 0);      // SHIFTJIS_CHARSET or ANSI_CHARSET
            put<quint8>(ffn, 0);                       // no alternative name
            ffn += QByteArray(10, '\0');               // panose
            QByteArray signature(24, '\0');
            qToLittleEndian<quint32>(japanese ? 0x00020001 : 0x00000001, signature.data() + 16);  // code pages 932 / 1252
            ffn += signature;
            putUtf16(ffn, name);
            put<quint16>(ffn, 0);
            put<quint8>(out, static_cast<quint8>(ffn.size()));
            out += ffn;
        }
        return out;
    }

    static QString defaultFont() { return u"Times New Roman"_s; }

private:
    QStringList m_names{defaultFont()};
    QSet<int> m_eastAsian;
};

QByteArray chpx(const CharFormat &format, FontTable &fonts)
{
    Grpprl g;
    const int ascii = fonts.index(format.font);
    const int eastAsian = fonts.index(format.eastAsianFont.isEmpty() ? format.font : format.eastAsianFont);
    fonts.markEastAsian(eastAsian);
    g.add16(sprm::CRgFtc0, static_cast<std::uint16_t>(ascii));
    g.add16(sprm::CRgFtc1, static_cast<std::uint16_t>(eastAsian));
    g.add16(sprm::CRgFtc2, static_cast<std::uint16_t>(ascii));
    g.add16(sprm::CHps, static_cast<std::uint16_t>(std::clamp(format.halfPoints, 2, 3276)));
    if (format.bold)
        g.add8(sprm::CFBold, 1);
    if (format.italic)
        g.add8(sprm::CFItalic, 1);
    if (format.strike)
        g.add8(sprm::CFStrike, 1);
    if (format.underline)
        g.add8(sprm::CKul, 1);
    if (format.color)
        g.add32(sprm::CCv, colorRef(*format.color));
    if (format.background) {
        QByteArray shd;
        put<quint32>(shd, 0xFF000000);  // automatic foreground
        put<quint32>(shd, colorRef(*format.background));
        put<quint16>(shd, 0);           // clear pattern: the back colour fills
        g.addVariable(sprm::CShd, shd);
    }
    if (format.highlight > 0 && format.highlight <= 16)
        g.add8(sprm::CHighlight, static_cast<std::uint8_t>(format.highlight));
    g.add16(sprm::CRgLid0_80, static_cast<std::uint16_t>(format.language));
    g.add16(sprm::CRgLid1_80, static_cast<std::uint16_t>(format.language));
    return g.bytes();
}

// Where a paragraph stands in tables: the depth of its table (0 none, 1 an outermost table), and
// whether its mark ends a cell or, with the row's properties, a row.
struct TablePlace {
    int depth = 0;
    bool cellEnd = false;
    const TableRow *row = nullptr;
    std::vector<int> cellWidths;
};

QByteArray papx(const ParaFormat &format, const TablePlace &place = {})
{
    const bool inTable = place.depth > 0;
    const TableRow *row = place.row;
    Grpprl g;
    static constexpr std::uint8_t jc[] = {0, 1, 2, 3};
    const auto alignment = jc[static_cast<int>(format.alignment)];
    if (alignment) {
        g.add8(sprm::PJc80, alignment);
        g.add8(sprm::PJc, alignment);
    }
    auto twips = [](int value) { return static_cast<std::uint16_t>(static_cast<std::int16_t>(std::clamp(value, -31680, 31680))); };
    if (format.leftIndent) {
        g.add16(sprm::PDxaLeft80, twips(format.leftIndent));
        g.add16(sprm::PDxaLeft, twips(format.leftIndent));
    }
    if (format.rightIndent) {
        g.add16(sprm::PDxaRight80, twips(format.rightIndent));
        g.add16(sprm::PDxaRight, twips(format.rightIndent));
    }
    if (format.firstLineIndent) {
        g.add16(sprm::PDxaLeft180, twips(format.firstLineIndent));
        g.add16(sprm::PDxaLeft1, twips(format.firstLineIndent));
    }
    if (format.spaceBefore)
        g.add16(sprm::PDyaBefore, static_cast<std::uint16_t>(std::clamp(format.spaceBefore, 0, 31680)));
    if (format.spaceAfter)
        g.add16(sprm::PDyaAfter, static_cast<std::uint16_t>(std::clamp(format.spaceAfter, 0, 31680)));
    if (format.exactLineSpacing > 0) {
        // A negative line height is an exact one.
        const auto line = static_cast<std::int16_t>(-std::clamp(format.exactLineSpacing, 1, 31680));
        g.add32(sprm::PDyaLine, static_cast<std::uint16_t>(line));  // fMultLinespace 0 in the high half
    }
    if (format.pageBreakBefore)
        g.add8(sprm::PFPageBreakBefore, 1);
    const std::pair<std::uint16_t, const Border *> sides[] = {{sprm::PBrcTop80, &format.borderTop}, {sprm::PBrcLeft80, &format.borderLeft},
                                                              {sprm::PBrcBottom80, &format.borderBottom}, {sprm::PBrcRight80, &format.borderRight}};
    for (const auto &[id, side] : sides)
        if (side->width > 0)
            g.add32(id, qFromLittleEndian<quint32>(borders::encode80(*side).constData()));
    if (inTable) {
        g.add8(sprm::PFInTable, 1);
        g.add32(sprm::PItap, static_cast<std::uint32_t>(place.depth));
    }
    if (place.depth > 1) {
        // A table inside a cell: its cell and row ends are flagged paragraph marks.
        if (place.cellEnd || row)
            g.add8(sprm::PFInnerTableCell, 1);
        if (row)
            g.add8(sprm::PFInnerTtp, 1);
    } else if (row) {
        g.add8(sprm::PFTtp, 1);
    }
    QByteArray bytes = g.bytes();
    if (format.frame)
        bytes += FrameProperties::encode(*format.frame);
    if (row)
        bytes += TableProperties::encode(*row, place.cellWidths);
    return bytes;
}

// The widths of a row's cells as the file holds them: a cell without a width shares the text
// width, and a row wider than any page is narrowed to the widest, its cells keeping their
// proportions (the cell edges stop there).
std::vector<int> rowCellWidths(const TableRow &row, int textWidth)
{
    constexpr qint64 MaxRowWidth = 31680;  // 22 inches
    std::vector<int> widths;
    qint64 total = 0;
    for (const TableCell &cell : row.cells) {
        widths.push_back(cell.width > 0 ? cell.width : std::max(1, textWidth / static_cast<int>(row.cells.size())));
        total += widths.back();
    }
    if (total > MaxRowWidth)
        for (int &width : widths)
            width = std::max(1, static_cast<int>(width * MaxRowWidth / total));
    return widths;
}

// Distinct property lists, each kept once and known by its number: a long text repeats a few.
class PropertyLists {
public:
    int id(const QByteArray &props)
    {
        const auto found = m_ids.constFind(props);
        if (found != m_ids.cend())
            return *found;
        const int id = static_cast<int>(m_lists.size());
        m_lists.push_back(props);
        m_ids.insert(props, id);
        return id;
    }
    const QByteArray &list(int id) const { return m_lists[static_cast<std::size_t>(id)]; }
    std::size_t size() const { return m_lists.size(); }

private:
    std::vector<QByteArray> m_lists;
    QHash<QByteArray, int> m_ids;
};

// The text laid out with the property lists of each character and each paragraph.
struct Flow {
    QString text;
    // The property list of each stretch of characters, neighbours with the same list merged: a
    // stretch ends where the next begins.
    struct CharRun { qsizetype end; int props; };
    std::vector<CharRun> charRuns;
    PropertyLists charLists;
    struct Para { qsizetype end; int props; };  // end: one past the paragraph mark
    std::vector<Para> paragraphs;
    PropertyLists paraLists;
    // Each field character with its two bytes of the field table (the character and, at the
    // start, the field's kind; at the end its flags).
    struct FieldMark { qsizetype cp; std::uint8_t ch; std::uint8_t info; };
    std::vector<FieldMark> fieldMarks;
    QByteArray data;  // the Data stream: the pictures, then paragraph properties too large for a page
};

// The kind number of a field by its keyword, which other readers look at before the instruction.
std::uint8_t fieldKind(const QString &instruction)
{
    static const QMap<QString, std::uint8_t> kinds = {
        {u"REF"_s, 3}, {u"SEQ"_s, 12}, {u"TOC"_s, 13}, {u"NUMPAGES"_s, 26}, {u"DATE"_s, 31}, {u"TIME"_s, 32},
        {u"PAGE"_s, 33}, {u"PAGEREF"_s, 37}, {u"MERGEFIELD"_s, 59}, {u"HYPERLINK"_s, 88},
    };
    const QString keyword = instruction.trimmed().section(u' ', 0, 0).toUpper();
    return kinds.value(keyword, 0);
}

void feedBlocks(const Story &story, BlockSink &sink)
{
    for (const Block &block : story.blocks) {
        if (const auto *p = std::get_if<Paragraph>(&block))
            sink.paragraph(*p);
        else
            sink.table(std::get<Table>(block));
    }
}

class FlowBuilder {
public:
    explicit FlowBuilder(FontTable &fonts) : m_fonts(fonts) {}

    void append(const QString &text, const CharFormat &format)
    {
        const int props = charProps(format);
        appendText(text);
        endRun(props);
    }

    // Paragraphs outside tables, each one stretch of text in one format: the texts one after
    // another, each but the last ended by U+2029, as an editor's story holds them. The flow is
    // the one paragraph() makes of each; the text goes in whole when nothing in it changes.
    void plainParagraphs(QStringView text, const ParaFormat &format, const CharFormat &charFormat)
    {
        const int chars = charProps(charFormat);
        const int paras = paraProps(format);
        QString &out = m_flow.text;
        if (!core::utf16::hasUnitBelow(text, 22)) {
            const qsizetype start = out.size();
            out.append(text);
            out.append(QChar(13));
            // Lines are short: a plain search beats a library call for each.
            char16_t *const data = reinterpret_cast<char16_t *>(out.data()) + start;
            char16_t *const end = data + text.size();
            for (char16_t *at = std::find(data, end, u'\u2029'); at != end; at = std::find(at + 1, end, u'\u2029')) {
                *at = 13;
                m_flow.paragraphs.push_back({start + (at - data) + 1, paras});
            }
            m_flow.paragraphs.push_back({out.size(), paras});
            endRun(chars);
            return;
        }
        for (qsizetype from = 0;;) {
            const qsizetype end = text.indexOf(QChar::ParagraphSeparator, from);
            appendText(text.sliced(from, (end < 0 ? text.size() : end) - from));
            out += QChar(13);
            endRun(chars);
            m_flow.paragraphs.push_back({out.size(), paras});
            if (end < 0)
                return;
            from = end + 1;
        }
    }

    void fieldMark(std::uint8_t ch, std::uint8_t info, const CharFormat &format)
    {
        m_flow.fieldMarks.push_back({m_flow.text.size(), ch, info});
        special(QChar(ch), format);
    }

    // A character that stands for structure (a field mark, an object) rather than text.
    void special(QChar c, const CharFormat &format, const QByteArray &more = {})
    {
        Grpprl mark;
        mark.add8(sprm::CFSpec, 1);
        m_flow.text += c;
        endRun(m_flow.charLists.id(m_flow.charLists.list(charProps(format)) + mark.bytes() + more));
    }

    void mark(QChar c, const CharFormat &format)
    {
        const int props = charProps(format);
        m_flow.text += c;
        endRun(props);
    }

    void paragraph(const Paragraph &p, const TablePlace &place = {})
    {
        for (const Inline &piece : p.content) {
            if (const auto *run = std::get_if<Run>(&piece)) {
                append(run->text, run->format);
            } else if (const auto *field = std::get_if<Field>(&piece)) {
                const CharFormat format = field->result.empty() ? p.markFormat : field->result.front().format;
                const QString instruction = FieldInstruction::encode(*field);
                fieldMark(0x13, fieldKind(instruction), format);
                append(instruction, format);
                fieldMark(0x14, 0, format);
                for (const Run &r : field->result)
                    append(r.text, r.format);
                fieldMark(0x15, 0x80, format);  // fHasSep
            }
            else if (const auto *picture = std::get_if<Picture>(&piece)) {
                Grpprl location;
                location.add32(sprm::CPicLocation, static_cast<std::uint32_t>(m_flow.data.size()));
                m_flow.data += PictureRecord::encode(*picture);
                special(QChar(1), picture->format, location.bytes());
            }
        }
        // An outermost table's cells and rows end with 7, a nested table's with paragraph marks.
        const bool endsCell = place.cellEnd || place.row;
        mark(place.depth == 1 && endsCell ? QChar(7) : QChar(13), p.markFormat);
        const int props = place.depth == 0 ? paraProps(p.format) : m_flow.paraLists.id(papx(p.format, place));
        m_flow.paragraphs.push_back({m_flow.text.size(), props});
    }

    // textWidth: the width a row of cells without widths shares equally.
    void table(const Table &table, int textWidth, int depth = 1)
    {
        for (const TableRow &written : table.rows) {
            if (written.cells.empty())
                continue;  // a row needs a cell to end it
            // A merge across columns is one wider cell, as other programs store it and read it.
            const std::vector<std::span<const TableCell>> merges = mergesAcross(written);
            std::optional<TableRow> bounded;
            if (merges.size() < written.cells.size()) {
                bounded = TableRow{{}, written.height};
                for (const std::span<const TableCell> merge : merges)
                    bounded->cells.push_back(merge.size() == 1 ? merge.front() : joined(merge));
            }
            if ((bounded ? *bounded : written).cells.size() > MaxRowCells) {
                if (!bounded)
                    bounded = written;
                bounded->keepCellsWithinBound();
            }
            const TableRow &row = bounded ? *bounded : written;
            const std::vector<int> widths = rowCellWidths(row, textWidth);
            for (std::size_t c = 0; c < row.cells.size(); ++c)
                cell(row.cells[c], widths[c], depth);
            // The row's mark stands where its cells stand: in their frame, if any.
            Paragraph rowMark;
            const TableCell &first = row.cells.front();
            if (!first.paragraphs.empty())
                rowMark.format.frame = first.paragraphs.front().format.frame;
            paragraph(rowMark, {depth, false, &row, widths});
        }
    }

    // A cell's paragraphs and the tables among them; its last mark ends it, so a cell that ends
    // with a table (or holds nothing) gets an empty paragraph for it.
    void cell(const TableCell &cell, int width, int depth)
    {
        const std::vector<CellBlock> content = cellBlocks(cell);
        for (std::size_t i = 0; i < content.size(); ++i) {
            if (const Paragraph *p = content[i].paragraph)
                paragraph(*p, {depth, i + 1 == content.size(), nullptr, {}});
            else
                table(*content[i].table, width, depth + 1);
        }
        if (content.empty() || content.back().table) {
            Paragraph end;
            if (!cell.paragraphs.empty())
                end.format.frame = cell.paragraphs.front().format.frame;
            paragraph(end, {depth, true, nullptr, {}});
        }
    }

    // A story's blocks as feed hands them over; an empty story is one empty paragraph, as a story
    // needs a mark.
    void story(const std::function<void(BlockSink &)> &feed, int textWidth)
    {
        StoryInput input(*this, textWidth);
        feed(input);
        if (input.empty)
            paragraph(Paragraph{});
    }

    void story(const Story &story, int textWidth)
    {
        this->story([&story](BlockSink &sink) { feedBlocks(story, sink); }, textWidth);
    }

    qsizetype size() const { return m_flow.text.size(); }
    Flow take() { return std::move(m_flow); }

private:
    class StoryInput final : public BlockSink {
    public:
        StoryInput(FlowBuilder &flow, int textWidth) : m_flow(flow), m_textWidth(textWidth) {}
        void paragraph(const Paragraph &p) override
        {
            m_flow.paragraph(p);
            empty = false;
        }
        void table(const Table &t) override
        {
            m_flow.table(t, m_textWidth);
            empty = false;
        }
        void plainParagraphs(QStringView text, const ParaFormat &format, const CharFormat &charFormat) override
        {
            m_flow.plainParagraphs(text, format, charFormat);
            empty = false;
        }
        bool empty = true;

    private:
        FlowBuilder &m_flow;
        int m_textWidth;
    };

    // The text of a run as the file holds it.
    void appendText(QStringView text)
    {
        // A line feed is a line break; the marks the model keeps as structure (7, 13, 19 to 21)
        // never appear as text of a run. Text without them is copied as it is.
        constexpr std::uint32_t kChanged = 1u << 7 | 1u << 10 | 1u << 13 | 1u << 19 | 1u << 20 | 1u << 21;
        const auto changed = [](char16_t c) { return c <= 21 && (kChanged >> c & 1u); };
        const char16_t *in = text.utf16();
        const char16_t *const end = in + text.size();
        const char16_t *const first = core::utf16::hasUnitBelow(text, 22) ? std::find_if(in, end, changed) : end;
        QString &out = m_flow.text;
        out.append(reinterpret_cast<const QChar *>(in), first - in);
        if (first != end) {
            const qsizetype start = out.size();
            out.resize(start + (end - first));
            char16_t *const begin = reinterpret_cast<char16_t *>(out.data()) + start;
            char16_t *write = begin;
            for (in = first; in != end; ++in) {
                const char16_t c = *in;
                if (!changed(c))
                    *write++ = c;
                else if (c == 10)
                    *write++ = 11;
            }
            out.truncate(start + (write - begin));
        }
    }

    // Runs and paragraph marks mostly repeat the format before them: its list is made once.
    int charProps(const CharFormat &format)
    {
        if (!m_lastFormat || !(*m_lastFormat == format)) {
            m_lastProps = m_flow.charLists.id(chpx(format, m_fonts));
            m_lastFormat = format;
        }
        return m_lastProps;
    }

    // Paragraphs outside tables mostly repeat the format before them too.
    int paraProps(const ParaFormat &format)
    {
        if (!m_lastParaFormat || !(*m_lastParaFormat == format)) {
            m_lastParaProps = m_flow.paraLists.id(papx(format));
            m_lastParaFormat = format;
        }
        return m_lastParaProps;
    }

    // The characters added since the last stretch take the property list.
    void endRun(int props)
    {
        std::vector<Flow::CharRun> &runs = m_flow.charRuns;
        const qsizetype end = m_flow.text.size();
        if (end == (runs.empty() ? 0 : runs.back().end))
            return;  // nothing was added
        if (!runs.empty() && runs.back().props == props)
            runs.back().end = end;
        else
            runs.push_back({end, props});
    }

    FontTable &m_fonts;
    Flow m_flow;
    std::optional<CharFormat> m_lastFormat;
    int m_lastProps = 0;
    std::optional<ParaFormat> m_lastParaFormat;
    int m_lastParaProps = 0;
};

// One entry: the file-offset range and the number of its property list (for paragraphs: the
// istd and grpprl).
struct FkpEntry { std::uint32_t start; std::uint32_t end; int props; };

QByteArray chpxRecord(const QByteArray &props)
{
    Q_ASSERT(props.size() <= 0xFF);  // a run's properties are a few dozen bytes
    QByteArray r;
    put<quint8>(r, static_cast<quint8>(props.size()));
    return r + props;
}

QByteArray papxRecord(const QByteArray &props)
{
    QByteArray grpprlAndIstd;
    put<quint16>(grpprlAndIstd, 0);  // istd Normal
    grpprlAndIstd += props;
    QByteArray r;
    if (grpprlAndIstd.size() % 2) {
        put<quint8>(r, static_cast<quint8>((grpprlAndIstd.size() + 1) / 2));
    } else {
        put<quint8>(r, 0);
        put<quint8>(r, static_cast<quint8>(grpprlAndIstd.size() / 2));
    }
    return r + grpprlAndIstd;
}

// Where a record of `size` bytes goes on a formatted disk page that holds `count` entries with
// records down to `top`: its offset, or -1 when it does not fit.
int recordPlace(int size, int count, int top, bool paragraphs)
{
    const int slot = paragraphs ? 13 : 1;  // BxPap or one offset byte
    const int n = count + 1;
    const int headerEnd = 4 * (n + 1) + slot * n;
    const int at = (top - size) & ~1;
    return at < headerEnd || n > (paragraphs ? 29 : 101) ? -1 : at;
}

constexpr int PageTop = fib::FkpSize - 1;  // records grow down from the count byte

// A paragraph's properties as its record on a page. Properties too large for a page of their own
// (a wide row's cell definitions) go to the Data stream, which sprmPHugePapx in the record names.
QByteArray papxPageRecord(const QByteArray &props, QByteArray &data)
{
    QByteArray record = papxRecord(props);
    if (recordPlace(static_cast<int>(record.size()), 0, PageTop, true) >= 0)
        return record;
    Q_ASSERT(props.size() <= 0x3FA2);  // the most the Data stream's count allows; a bounded row needs far less
    Grpprl huge;
    huge.add32(sprm::PHugePapx, static_cast<std::uint32_t>(data.size()));
    put<quint16>(data, static_cast<quint16>(props.size()));
    data += props;
    return papxRecord(huge.bytes());
}

// Formatted disk pages: each 512-byte page maps a run of file offsets to one property list, by
// the list's record (each fits a page of its own). The whole pages are appended to out, which ends
// at a page boundary; the result is the first fc of each page, then the end fc.
std::vector<std::uint32_t> fkps(const std::vector<FkpEntry> &entries, const std::vector<QByteArray> &records, bool paragraphs,
                                QByteArray &out)
{
    std::vector<std::uint32_t> fcs;
    const int slot = paragraphs ? 13 : 1;
    std::vector<std::pair<std::uint32_t, int>> placed;  // start fc, word offset
    std::size_t i = 0;
    while (i < entries.size()) {
        const qsizetype pageAt = out.size();
        out.append(fib::FkpSize, '\0');
        char *const page = out.data() + pageAt;
        int top = PageTop;
        placed.clear();
        while (i < entries.size()) {
            const QByteArray &record = records[static_cast<std::size_t>(entries[i].props)];
            const int at = recordPlace(static_cast<int>(record.size()), static_cast<int>(placed.size()), top, paragraphs);
            if (at < 0)
                break;
            std::copy(record.cbegin(), record.cend(), page + at);
            top = at;
            placed.emplace_back(entries[i].start, at / 2);
            ++i;
        }
        Q_ASSERT(!placed.empty());  // every record fits an empty page, so each page takes one
        const int n = static_cast<int>(placed.size());
        for (int k = 0; k < n; ++k) {
            qToLittleEndian(placed[static_cast<std::size_t>(k)].first, page + 4 * k);
            page[4 * (n + 1) + slot * k] = static_cast<char>(placed[static_cast<std::size_t>(k)].second);
        }
        qToLittleEndian(entries[i - 1].end, page + 4 * n);
        page[fib::FkpSize - 1] = static_cast<char>(n);
        fcs.push_back(placed.front().first);
    }
    fcs.push_back(entries.back().end);
    return fcs;
}

QByteArray bteTable(const std::vector<std::uint32_t> &fcs, std::uint32_t firstPage)
{
    QByteArray plc;
    for (std::uint32_t fc : fcs)
        put<quint32>(plc, fc);
    for (std::size_t k = 0; k + 1 < fcs.size(); ++k)
        put<quint32>(plc, firstPage + static_cast<std::uint32_t>(k));
    return plc;
}

QByteArray sepx(const PageSetup &page, bool titlePage)
{
    Grpprl g;
    if (titlePage)
        g.add8(sprm::SFTitlePage, 1);
    auto clamp16 = [](int v) { return static_cast<std::uint16_t>(std::clamp(v, 0, 31680)); };
    g.add8(sprm::SBOrientation, page.landscape ? 2 : 1);
    g.add16(sprm::SXaPage, clamp16(page.width));
    g.add16(sprm::SYaPage, clamp16(page.height));
    g.add16(sprm::SDxaLeft, clamp16(page.left));
    g.add16(sprm::SDxaRight, clamp16(page.right));
    g.add16(sprm::SDyaTop, clamp16(page.top));
    g.add16(sprm::SDyaBottom, clamp16(page.bottom));
    QByteArray out;
    put<qint16>(out, static_cast<qint16>(g.bytes().size()));
    return out + g.bytes();
}

// One style: the fixed part, the name and its property lists, each padded to an even size.
QByteArray styleEntry(int sti, int kind, int base, int next, const QString &name, const std::vector<QByteArray> &upx)
{
    QByteArray entry;
    put<quint16>(entry, static_cast<quint16>(sti));
    put<quint16>(entry, static_cast<quint16>(kind | (base << 4)));
    put<quint16>(entry, static_cast<quint16>(static_cast<int>(upx.size()) | (next << 4)));
    put<quint16>(entry, 0);  // bchUpe, set below
    put<quint16>(entry, 0);
    put<quint16>(entry, static_cast<quint16>(name.size()));
    putUtf16(entry, name);
    put<quint16>(entry, 0);
    for (const QByteArray &u : upx) {
        padTo(entry, 2);
        put<quint16>(entry, static_cast<quint16>(u.size()));
        entry += u;
    }
    padTo(entry, 2);
    qToLittleEndian<quint16>(static_cast<quint16>(entry.size()), entry.data() + 6);
    QByteArray out;
    put<quint16>(out, static_cast<quint16>(entry.size()));
    return out + entry;
}

// The same for every document: built once.
QByteArray buildStylesheet()
{
    constexpr int fixedStyles = 15;
    QByteArray out;
    QByteArray stshi;
    put<quint16>(stshi, fixedStyles);
    put<quint16>(stshi, 0x000A);  // StdfBase only
    put<quint16>(stshi, 1);       // built-in style names written
    put<quint16>(stshi, 0x5B);    // stiMaxWhenSaved
    put<quint16>(stshi, fixedStyles);
    put<quint16>(stshi, 0);
    const int font = 0;  // the default font, first in every font table
    for (int i = 0; i < 3; ++i)
        put<quint16>(stshi, static_cast<quint16>(font));
    put<quint16>(out, static_cast<quint16>(stshi.size()));
    out += stshi;
    Grpprl normalChp;
    normalChp.add16(sprm::CHps, 20);
    normalChp.add16(sprm::CRgLid0_80, LanguageJapanese);
    normalChp.add16(sprm::CRgLid1_80, LanguageJapanese);
    QByteArray normalPap;
    put<quint16>(normalPap, 0);
    for (int istd = 0; istd < fixedStyles; ++istd) {
        if (istd == 0)
            out += styleEntry(0, 1, 0x0FFF, 0, u"Normal"_s, {normalPap, normalChp.bytes()});
        else if (istd == 10)
            out += styleEntry(65, 2, 0x0FFF, 10, u"Default Paragraph Font"_s, {QByteArray()});
        else
            put<quint16>(out, 0);  // an empty slot
    }
    return out;
}

const QByteArray &stylesheet()
{
    static const QByteArray built = buildStylesheet();
    return built;
}

QByteArray dop()
{
    QByteArray out(DopSize, '\0');
    qToLittleEndian<quint16>(720, out.data() + 10);  // default tab stop, half an inch
    return out;
}

QByteArray clx(std::uint32_t ccp)
{
    QByteArray plc;
    put<quint32>(plc, 0);
    put<quint32>(plc, ccp);
    put<quint16>(plc, 0);
    put<quint32>(plc, TextStart);  // Unicode: fCompressed clear
    put<quint16>(plc, 0);
    QByteArray out;
    put<quint8>(out, 2);
    put<quint32>(out, static_cast<quint32>(plc.size()));
    return out + plc;
}

// The field table of one story: the field characters from..to, at CPs from the story's start.
QByteArray plcFld(const std::vector<Flow::FieldMark> &marks, qsizetype from, qsizetype to)
{
    QByteArray cps;
    QByteArray data;
    for (const Flow::FieldMark &m : marks) {
        if (m.cp < from || m.cp >= to)
            continue;
        put<quint32>(cps, static_cast<quint32>(m.cp - from));
        put<quint8>(data, m.ch);
        put<quint8>(data, m.info);
    }
    if (data.isEmpty())
        return {};
    put<quint32>(cps, static_cast<quint32>(to - from));
    return cps + data;
}

QByteArray plcfHdd(const std::vector<std::uint32_t> &cps)
{
    QByteArray out;
    for (std::uint32_t cp : cps)
        put<quint32>(out, cp);
    return out;
}

QByteArray plcfSed(const std::vector<std::uint32_t> &cps, const std::vector<std::uint32_t> &fcSepx)
{
    QByteArray out;
    for (std::uint32_t cp : cps)
        put<quint32>(out, cp);
    for (std::uint32_t fc : fcSepx) {
        put<qint16>(out, 0);
        put<quint32>(out, fc);
        put<qint16>(out, 0);
        put<quint32>(out, 0xFFFFFFFF);
    }
    return out;
}

// The reader takes no stream past the bound, so no file is made that needs one; `what` names
// what a stream holds as the reason says it.
bool withinStreamBound(std::initializer_list<std::pair<const QByteArray *, QString>> streams, QString *reason)
{
    const qint64 bound = sizeBounds().wordStream;
    for (const auto &[stream, what] : streams) {
        if (stream->size() <= bound)
            continue;
        if (reason)
            *reason = u"the document needs %1 for its %2, more than the %3 a Word 97-2003 file has room for"_s.arg(
                sizeText(stream->size()), what, sizeText(bound));
        return false;
    }
    return true;
}

}  // namespace

QByteArray WordWriter::write(const Document &document)
{
    return write(document, nullptr);
}

QByteArray WordWriter::write(const Document &document, QString *reason)
{
    return write(document, [&document](BlockSink &sink) { feedBlocks(document.body, sink); }, reason);
}

QByteArray WordWriter::write(const Document &document, const std::function<void(BlockSink &)> &feedBody, QString *reason)
{
    // A model without sections has the default page.
    const PageSetup page = document.sections.empty() ? PageSetup{} : document.page();
    FontTable fonts;
    FlowBuilder builder(fonts);
    const int textWidth = page.width - page.left - page.right;
    builder.story(feedBody, textWidth);
    const auto ccpText = static_cast<std::uint32_t>(builder.size());
    // The header document follows the main text: six separator stories (none here), then the
    // section's six stories, then a mark that ends the last of them.
    std::vector<std::uint32_t> headerCps;
    if (!document.headersFooters.empty()) {
        headerCps.assign(6, 0);
        for (int flag : fib::HeaderStoryOrder) {
            headerCps.push_back(static_cast<std::uint32_t>(builder.size()) - ccpText);
            if (const auto found = document.headersFooters.find(flag); found != document.headersFooters.end()) {
                builder.story(found->second, textWidth);
                builder.paragraph(Paragraph{});  // each story ends with a mark of its own, as Word's do
            }
        }
        headerCps.push_back(static_cast<std::uint32_t>(builder.size()) - ccpText);
        builder.paragraph(Paragraph{});
        headerCps.push_back(static_cast<std::uint32_t>(builder.size()) - ccpText);
        // When a story other than the main text exists, one more mark ends the whole text.
        builder.paragraph(Paragraph{});
    }
    const std::uint32_t ccpHdd = headerCps.empty() ? 0 : headerCps.back();
    Flow flow = builder.take();
    const auto ccp = static_cast<std::uint32_t>(flow.text.size());

    // WordDocument: FIB, text, then the formatted disk pages and the section properties.
    QByteArray word(TextStart, '\0');
    // Room for the text and the pages of properties, which hold at least 101 runs or 29 paragraphs.
    const auto pages = static_cast<qsizetype>(flow.charRuns.size() / 101 + flow.paragraphs.size() / 29 + 4);
    word.reserve(TextStart + 2 * ccp + pages * fib::FkpSize);
    putUtf16(word, flow.text);
    padTo(word, fib::FkpSize);
    auto fcOf = [](qsizetype cp) { return static_cast<std::uint32_t>(TextStart + 2 * cp); };

    std::vector<FkpEntry> chars;
    chars.reserve(flow.charRuns.size());
    qsizetype runStart = 0;
    for (const Flow::CharRun &run : flow.charRuns) {
        chars.push_back({fcOf(runStart), fcOf(run.end), run.props});
        runStart = run.end;
    }
    std::vector<QByteArray> charRecords;
    for (std::size_t id = 0; id < flow.charLists.size(); ++id)
        charRecords.push_back(chpxRecord(flow.charLists.list(static_cast<int>(id))));
    const auto chpxPage = static_cast<std::uint32_t>(word.size() / fib::FkpSize);
    const std::vector<std::uint32_t> chpxPages = fkps(chars, charRecords, false, word);

    std::vector<FkpEntry> paras;
    paras.reserve(flow.paragraphs.size());
    qsizetype start = 0;
    for (const Flow::Para &p : flow.paragraphs) {
        paras.push_back({fcOf(start), fcOf(p.end), p.props});
        start = p.end;
    }
    std::vector<QByteArray> paraRecords;
    for (std::size_t id = 0; id < flow.paraLists.size(); ++id)
        paraRecords.push_back(papxPageRecord(flow.paraLists.list(static_cast<int>(id)), flow.data));
    const auto papxPage = static_cast<std::uint32_t>(word.size() / fib::FkpSize);
    const std::vector<std::uint32_t> papxPages = fkps(paras, paraRecords, true, word);

    // One section with the first section's page: the editor has one page setup per document.
    const auto sepxFc = static_cast<std::uint32_t>(word.size());
    word += sepx(page, document.headerFooterFlags() & (HeaderFirstPage | FooterFirstPage));
    // Text extractors read WordDocument only from regular sectors, so the stream is kept out of
    // the mini stream (below 4096 bytes) as Word's own files are.
    if (word.size() < 4096)
        word.append(QByteArray(4096 - word.size(), '\0'));

    // The table stream.
    QByteArray table;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs(fib::RgFcLcb97Count, {0, 0});
    auto place = [&](fib::Pair pair, const QByteArray &data) {
        pairs[pair] = {static_cast<std::uint32_t>(table.size()), static_cast<std::uint32_t>(data.size())};
        table += data;
    };
    const QByteArray &styles = stylesheet();
    place(fib::Stshf, styles);
    pairs[0] = pairs[fib::Stshf];  // the original stylesheet is the same
    place(fib::PlcfSed, plcfSed({0, ccpText}, {sepxFc}));
    if (!headerCps.empty())
        place(fib::PlcfHdd, plcfHdd(headerCps));
    place(fib::PlcfBteChpx, bteTable(chpxPages, chpxPage));
    place(fib::PlcfBtePapx, bteTable(papxPages, papxPage));
    place(fib::SttbfFfn, fonts.sttbf());
    place(fib::PlcfFldMom, plcFld(flow.fieldMarks, 0, ccpText));
    if (ccpHdd)
        place(fib::PlcfFldHdr, plcFld(flow.fieldMarks, ccpText, ccpText + ccpHdd));
    place(fib::Dop, dop());
    place(fib::Clx, clx(ccp));

    // The FIB, in the space kept for it before the text.
    static_assert(32 + 2 + 2 * fib::RgWCount + 2 + 4 * fib::RgLwCount + 2 + 8 * fib::RgFcLcb97Count + 2 <= TextStart);
    FixedWriter fibOut(word.data());
    fibOut.put<quint16>(fib::Ident);
    fibOut.put<quint16>(fib::Word97);
    fibOut.put<quint16>(0);
    fibOut.put<quint16>(LanguageJapanese);
    fibOut.put<quint16>(0);
    fibOut.put<quint16>(fib::FlagWhichTable | fib::FlagExtChar | fib::FlagFarEast);
    fibOut.put<quint16>(0x00BF);
    fibOut.put<quint32>(0);
    fibOut.put<quint8>(0);
    fibOut.put<quint8>(0);
    fibOut.put<quint16>(0);
    fibOut.put<quint16>(0);
    // The first and last byte of the text, where the older readers and extractors look for it.
    fibOut.put<quint32>(TextStart);
    fibOut.put<quint32>(fcOf(ccp));
    fibOut.put<quint16>(fib::RgWCount);
    for (int i = 0; i < fib::RgWCount; ++i)
        fibOut.put<quint16>(i == fib::RgWLidFE ? LanguageJapanese : 0);
    fibOut.put<quint16>(fib::RgLwCount);
    for (int i = 0; i < fib::RgLwCount; ++i) {
        if (i == fib::RgLwCbMac)
            fibOut.put<quint32>(static_cast<quint32>(word.size()));
        else if (i == fib::RgLwCcpText)
            fibOut.put<quint32>(ccpText);
        else if (i == fib::RgLwCcpHdd)
            fibOut.put<quint32>(ccpHdd);
        else
            fibOut.put<quint32>(0);
    }
    fibOut.put<quint16>(fib::RgFcLcb97Count);
    for (const auto &[fc, lcb] : pairs) {
        fibOut.put<quint32>(fc);
        fibOut.put<quint32>(lcb);
    }
    fibOut.put<quint16>(0);  // cswNew: a Word 97 FIB

    if (!withinStreamBound({{&word, u"text"_s}, {&table, u"formatting"_s}, {&flow.data, u"pictures"_s}}, reason))
        return {};
    std::vector<std::pair<QString, QByteArray>> streams{{u"WordDocument"_s, word}, {u"1Table"_s, table}};
    if (!flow.data.isEmpty())
        streams.emplace_back(u"Data"_s, flow.data);
    return CompoundFile::write(streams);
}

}  // namespace platform::wordfile

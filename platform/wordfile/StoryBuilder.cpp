#include "platform/wordfile/StoryBuilder.h"

#include "platform/wordfile/FieldInstruction.h"

#include <algorithm>

namespace platform::wordfile {

namespace {

constexpr std::size_t MaxFieldDepth = 64;
constexpr std::size_t MaxHeldPictures = 64;

void appendText(std::vector<Run> &runs, QChar c, const CharFormat &format)
{
    if (!runs.empty() && runs.back().format == format)
        runs.back().text += c;
    else
        runs.push_back({QString(c), format});
}

void appendText(std::vector<Inline> &content, QChar c, const CharFormat &format)
{
    if (!content.empty())
        if (auto *run = std::get_if<Run>(&content.back()); run && run->format == format) {
            run->text += c;
            return;
        }
    content.emplace_back(Run{QString(c), format});
}

}  // namespace

void StoryBuilder::character(QChar c, const CharFormat &format)
{
    if (m_fields.empty()) {
        appendText(m_paragraph.content, c, format);
        return;
    }
    // Only the outermost field is kept; a nested field shows its result in it.
    for (std::size_t i = 1; i < m_fields.size(); ++i)
        if (!m_fields[i].inResult)
            return;
    Frame &outer = m_fields.front();
    if (outer.inResult) {
        appendText(outer.field.result, c, format);
    } else if (c.unicode() >= 0x20) {
        if (outer.field.instruction.isEmpty())
            outer.instructionFormat = format;
        outer.field.instruction += c;  // an object mark here only ties the field to its data
    }
}

void StoryBuilder::text(const QString &text, const CharFormat &format)
{
    for (const QChar c : text)
        appendText(m_paragraph.content, c, format);
}

void StoryBuilder::sayOnce(const QString &what)
{
    if (!m_document.notCarried.contains(what))
        m_document.notCarried << what;
}

void StoryBuilder::rubyReading(const QString &reading, const CharFormat &format)
{
    if (reading.isEmpty())
        return;
    text(QChar(0xFF08) + reading + QChar(0xFF09), format);
    sayOnce(QStringLiteral("ルビ (読みは本文の後に括弧書きで残しました)"));
}

void StoryBuilder::footnote(const QString &mark, const QString &text, const CharFormat &format)
{
    this->text(QStringLiteral("\u3014注%1：%2\u3015").arg(mark, text), format);
    sayOnce(QStringLiteral("脚注 (本文中の参照の位置に〔注〕として残しました)"));
}

void StoryBuilder::picture(Picture picture)
{
    // A field's result holds text only: a picture shown there (an embedded object's preview,
    // an INCLUDEPICTURE) follows the field instead; the object itself is never run.
    if (!m_fields.empty()) {
        if (m_fields.front().inResult && m_heldPictures.size() < MaxHeldPictures)
            m_heldPictures.push_back(std::move(picture));
        return;
    }
    m_paragraph.content.emplace_back(std::move(picture));
}

void StoryBuilder::fieldBegin()
{
    if (m_fields.size() < MaxFieldDepth)
        m_fields.push_back({});
}

void StoryBuilder::fieldSeparator()
{
    if (!m_fields.empty())
        m_fields.back().inResult = true;
}

void StoryBuilder::fieldEnd()
{
    if (m_fields.empty())
        return;
    if (m_fields.size() == 1) {
        Frame outer = std::move(m_fields.front());
        m_fields.pop_back();
        outer.field.instruction = outer.field.instruction.trimmed();
        // Ruby is stored as a field with no result: its base text and reading are its instruction.
        if (const auto ruby = FieldInstruction::ruby(outer.field.instruction)) {
            text(ruby->base, outer.instructionFormat);
            rubyReading(ruby->reading, outer.instructionFormat);
        } else {
            FieldInstruction::decode(outer.field);
            m_paragraph.content.emplace_back(std::move(outer.field));
        }
        for (Picture &held : m_heldPictures)
            m_paragraph.content.emplace_back(std::move(held));
        m_heldPictures.clear();
        return;
    }
    m_fields.pop_back();
}

// A field left open at a paragraph's end keeps its result as plain text.
void StoryBuilder::closeOpenFields()
{
    if (m_fields.empty())
        return;
    for (const Run &run : m_fields.front().field.result)
        for (QChar c : run.text)
            appendText(m_paragraph.content, c, run.format);
    for (Picture &held : m_heldPictures)
        m_paragraph.content.emplace_back(std::move(held));
    m_heldPictures.clear();
    m_fields.clear();
}

void StoryBuilder::paragraphEnd(const ParagraphMark &mark, const CharFormat &markFormat, bool cellEnd)
{
    closeOpenFields();
    m_paragraph.format = mark.format;
    m_paragraph.markFormat = markFormat;
    if (mark.listItem)
        bullet(m_paragraph);
    const std::size_t claimed = !mark.inTable ? 0 : std::size_t(std::max(mark.depth, 1));
    const std::size_t depth = std::min(claimed, MaxTableDepth);
    closeTablesBelow(depth);
    if (depth == 0) {
        m_document.body.blocks.emplace_back(std::move(m_paragraph));
        m_paragraph = {};
        return;
    }
    while (m_tables.size() < depth)
        m_tables.emplace_back();
    Level &level = m_tables.back();
    // An outermost table's cells and rows end with mark 7, a nested one's with flagged paragraph
    // marks. A table deeper than the bound is read as paragraphs of its cell at the bound: its
    // cell marks end nothing, and its row marks, which hold nothing of the user's, go.
    const bool flattened = claimed > depth;
    const bool rowMark = depth == 1 ? cellEnd && mark.rowEnd : mark.innerRowEnd;
    if (flattened && rowMark) {
        m_paragraph = {};
        return;
    }
    const bool endsCell = !flattened && (depth == 1 ? cellEnd : mark.innerCellEnd);
    const bool endsRow = !flattened && rowMark;
    if (endsRow) {
        // The row mark: its paragraph holds nothing of the user's.
        if (level.cellOpen)
            endCell(level);
        for (std::size_t i = 0; i < level.row.cells.size() && i < mark.row.cells.size(); ++i) {
            TableCell read = std::move(level.row.cells[i]);
            level.row.cells[i] = mark.row.cells[i];
            level.row.cells[i].paragraphs = std::move(read.paragraphs);
            level.row.cells[i].tables = std::move(read.tables);
        }
        level.row.height = mark.row.height;
        endRow(level);
    } else {
        level.cell.paragraphs.push_back(std::move(m_paragraph));
        level.cellOpen = true;
        if (endsCell)
            endCell(level);
    }
    m_paragraph = {};
}

// A list item keeps its place in the list as a bullet before its text, in the text's format.
void StoryBuilder::bullet(Paragraph &paragraph)
{
    static const QString mark = QStringLiteral("\u30FB");
    auto *first = paragraph.content.empty() ? nullptr : std::get_if<Run>(&paragraph.content.front());
    if (first) {
        first->text.prepend(mark);
        return;
    }
    paragraph.content.insert(paragraph.content.begin(), Run{mark, paragraph.markFormat});
}

void StoryBuilder::sectionEnd(const PageSetup &page)
{
    closeTablesBelow(0);
    m_sections.push_back({page, static_cast<int>(m_document.body.blocks.size() - m_blocksBefore)});
    m_blocksBefore = m_document.body.blocks.size();
}

void StoryBuilder::finish(const PageSetup &lastPage)
{
    closeOpenFields();
    // Text after the last mark (a file cut short) still belongs to the document.
    closeTablesBelow(0);
    if (!m_paragraph.content.empty())
        m_document.body.blocks.emplace_back(std::move(m_paragraph));
    m_sections.push_back({lastPage, 0});  // the last section takes the rest
    m_document.sections = std::move(m_sections);
}

void StoryBuilder::endCell(Level &level)
{
    level.row.cells.push_back(std::move(level.cell));
    level.cell = {};
    level.cellOpen = false;
}

void StoryBuilder::endRow(Level &level)
{
    level.row.keepCellsWithinBound();
    level.table.rows.push_back(std::move(level.row));
    level.row = {};
}

void StoryBuilder::closeTablesBelow(std::size_t depth)
{
    while (m_tables.size() > depth) {
        Level level = std::move(m_tables.back());
        m_tables.pop_back();
        if (level.cellOpen)
            endCell(level);
        if (!level.row.cells.empty())
            endRow(level);
        if (level.table.rows.empty())
            continue;
        level.table.placeCellsInColumns();
        if (m_tables.empty()) {
            m_document.body.blocks.emplace_back(std::move(level.table));
        } else {
            TableCell &cell = m_tables.back().cell;
            cell.tables.push_back({cell.paragraphs.size(), std::move(level.table)});
            m_tables.back().cellOpen = true;
        }
    }
}

}  // namespace platform::wordfile

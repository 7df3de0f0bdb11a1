#include "platform/wordfile/StoryBuilder.h"

#include "platform/wordfile/FieldInstruction.h"

namespace platform::wordfile {

namespace {

constexpr std::size_t MaxFieldDepth = 64;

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
    if (outer.inResult)
        appendText(outer.field.result, c, format);
    else if (c.unicode() >= 0x20)
        outer.field.instruction += c;  // an object mark here only ties the field to its data
}

void StoryBuilder::picture(Picture picture)
{
    // A field's result holds text only: there the picture stays its object character.
    if (!m_fields.empty()) {
        character(QChar(1), picture.format);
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
        m_fields.front().field.instruction = m_fields.front().field.instruction.trimmed();
        FieldInstruction::decode(m_fields.front().field);
        m_paragraph.content.emplace_back(std::move(m_fields.front().field));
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
    m_fields.clear();
}

void StoryBuilder::paragraphEnd(const ParagraphMark &mark, const CharFormat &markFormat, bool cellEnd)
{
    closeOpenFields();
    m_paragraph.format = mark.format;
    m_paragraph.markFormat = markFormat;
    if (!mark.inTable) {
        flushTable();
        m_document.body.blocks.emplace_back(std::move(m_paragraph));
    } else if (cellEnd && mark.rowEnd) {
        // The row mark: its paragraph holds nothing of the user's.
        if (!m_cell.paragraphs.empty())
            endCell();
        if (!m_table)
            m_table.emplace();
        for (std::size_t i = 0; i < m_row.cells.size() && i < mark.row.cells.size(); ++i) {
            std::vector<Paragraph> paragraphs = std::move(m_row.cells[i].paragraphs);
            m_row.cells[i] = mark.row.cells[i];
            m_row.cells[i].paragraphs = std::move(paragraphs);
        }
        m_row.height = mark.row.height;
        m_table->rows.push_back(std::move(m_row));
        m_row = {};
    } else {
        m_cell.paragraphs.push_back(std::move(m_paragraph));
        if (cellEnd)
            endCell();
    }
    m_paragraph = {};
}

void StoryBuilder::sectionEnd(const PageSetup &page)
{
    flushTable();
    m_sections.push_back({page, static_cast<int>(m_document.body.blocks.size() - m_blocksBefore)});
    m_blocksBefore = m_document.body.blocks.size();
}

void StoryBuilder::finish(const PageSetup &lastPage)
{
    closeOpenFields();
    // Text after the last mark (a file cut short) still belongs to the document.
    flushTable();
    if (!m_paragraph.content.empty())
        m_document.body.blocks.emplace_back(std::move(m_paragraph));
    m_sections.push_back({lastPage, 0});  // the last section takes the rest
    m_document.sections = std::move(m_sections);
}

void StoryBuilder::endCell()
{
    m_row.cells.push_back(std::move(m_cell));
    m_cell = {};
}

void StoryBuilder::flushTable()
{
    if (!m_cell.paragraphs.empty())
        endCell();
    if (!m_row.cells.empty()) {
        if (!m_table)
            m_table.emplace();
        m_table->rows.push_back(std::move(m_row));
        m_row = {};
    }
    if (m_table) {
        m_document.body.blocks.emplace_back(std::move(*m_table));
        m_table.reset();
    }
}

}  // namespace platform::wordfile

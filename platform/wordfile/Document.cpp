#include "platform/wordfile/Document.h"

#include <algorithm>
#include <iterator>

namespace platform::wordfile {

namespace {

template <class... Ts> struct Overloaded : Ts... { using Ts::operator()...; };
template <class... Ts> Overloaded(Ts...) -> Overloaded<Ts...>;

void appendTableText(const Table &table, QString &text);

void appendParagraphText(const Paragraph &paragraph, QString &text)
{
    text += paragraph.plainText() + QChar(10);
}

void appendBlockText(const Block &block, QString &text)
{
    if (const auto *paragraph = std::get_if<Paragraph>(&block))
        appendParagraphText(*paragraph, text);
    else
        appendTableText(std::get<Table>(block), text);
}

void appendTableText(const Table &table, QString &text)
{
    for (const TableRow &row : table.rows)
        for (const TableCell &cell : row.cells)
            for (const CellBlock &block : cellBlocks(cell)) {
                if (block.paragraph)
                    appendParagraphText(*block.paragraph, text);
                else
                    appendTableText(*block.table, text);
            }
}

}  // namespace

QString Paragraph::plainText() const
{
    QString text;
    for (const Inline &piece : content) {
        std::visit(Overloaded{
            [&](const Run &run) { text += run.text; },
            [&](const Field &field) {
                for (const Run &run : field.result)
                    text += run.text;
            },
            [&](const Picture &) { text += QChar(1); },
        }, piece);
    }
    return text;
}

QString Story::plainText() const
{
    QString text;
    for (const Block &block : blocks)
        appendBlockText(block, text);
    return text;
}

void setFrame(Block &block, const std::optional<TextFrame> &frame)
{
    if (auto *paragraph = std::get_if<Paragraph>(&block)) {
        paragraph->format.frame = frame;
        return;
    }
    for (TableRow &row : std::get<Table>(block).rows)
        for (TableCell &cell : row.cells) {
            for (Paragraph &paragraph : cell.paragraphs)
                paragraph.format.frame = frame;
            for (NestedTable &nested : cell.tables) {
                Block inner = std::move(nested.table);
                setFrame(inner, frame);
                nested.table = std::move(std::get<Table>(inner));
            }
        }
}

std::vector<CellBlock> cellBlocks(const TableCell &cell)
{
    // The tables by the paragraph they stand before, in their order: one pass over each list.
    std::vector<const NestedTable *> tables;
    for (const NestedTable &nested : cell.tables)
        tables.push_back(&nested);
    const std::size_t count = cell.paragraphs.size();
    std::stable_sort(tables.begin(), tables.end(), [count](const NestedTable *a, const NestedTable *b) {
        return std::min(a->before, count) < std::min(b->before, count);
    });
    std::vector<CellBlock> out;
    out.reserve(count + tables.size());
    auto table = tables.cbegin();
    for (std::size_t i = 0; i <= count; ++i) {
        for (; table != tables.cend() && std::min((*table)->before, count) == i; ++table)
            out.push_back({nullptr, &(*table)->table});
        if (i < count)
            out.push_back({&cell.paragraphs[i], nullptr});
    }
    return out;
}

std::vector<Block> cellContent(const TableCell &cell)
{
    std::vector<Block> out;
    for (const CellBlock &block : cellBlocks(cell)) {
        if (block.paragraph)
            out.emplace_back(*block.paragraph);
        else
            out.emplace_back(*block.table);
    }
    return out;
}

void TableRow::keepCellsWithinBound()
{
    if (cells.size() <= MaxRowCells)
        return;
    TableCell &last = cells[MaxRowCells - 1];
    last.horizontalMerge = Merge::None;
    last.verticalMerge = Merge::None;
    for (auto cell = cells.begin() + std::ptrdiff_t(MaxRowCells); cell != cells.end(); ++cell) {
        // A table keeps its place among the paragraphs of the cell it came from.
        const std::size_t before = last.paragraphs.size();
        for (NestedTable &nested : cell->tables)
            last.tables.push_back({before + std::min(nested.before, cell->paragraphs.size()), std::move(nested.table)});
        std::move(cell->paragraphs.begin(), cell->paragraphs.end(), std::back_inserter(last.paragraphs));
        last.width += cell->width;
    }
    cells.resize(MaxRowCells);
}

int Document::headerFooterFlags() const
{
    int flags = 0;
    for (const auto &[flag, story] : headersFooters)
        flags |= flag;
    return flags;
}

}  // namespace platform::wordfile

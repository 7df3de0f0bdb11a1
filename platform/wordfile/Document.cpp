/*
 * Implements the operations of the document model that need more than field access: plain text,
 * walks through nested tables, and the reshaping of rows and merges. cellBlocks settles the
 * reading order of a cell, and cellContent and tableParagraphs build on it, as does the plain text
 * of a story. placeCellsInColumns splits wide cells into merges, and mergesAcross and joined turn
 * such merges back into single cells. Several results are pointers or spans into the model, valid
 * only while the table, row or cell they came from stays unchanged.
 */
#include "platform/wordfile/Document.h"

#include <algorithm>
#include <iterator>

namespace platform::wordfile {

namespace {

// Joins several lambdas into one visitor, so that std::visit picks the one for the type held. An
// Inline type without a lambda stops the code from compiling.
template <class... Ts> struct Overloaded : Ts... { using Ts::operator()...; };
template <class... Ts> Overloaded(Ts...) -> Overloaded<Ts...>;

void appendParagraphText(const Paragraph &paragraph, QString &text)
{
    text += paragraph.plainText() + QChar(10);
}

void appendBlockText(const Block &block, QString &text)
{
    if (const auto *paragraph = std::get_if<Paragraph>(&block)) {
        appendParagraphText(*paragraph, text);
        return;
    }
    // Cells and rows leave no mark of their own: a row of two cells "a" and "b" gives a, 10, b,
    // 10.
    for (const Paragraph *paragraph : tableParagraphs(std::get<Table>(block)))
        appendParagraphText(*paragraph, text);
}

}  // namespace

QString Paragraph::plainText() const
{
    QString text;
    for (const Inline &piece : content) {
        std::visit(Overloaded{
            [&](const Run &run) { text += run.text; },
            [&](const Field &field) {
                // Only the shown result counts as text; the instruction is left out.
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
                // setFrame takes a Block, so the nested table is moved into one and back again,
                // without a copy. The call recurses once for each level of nesting.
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
    // An index past the last paragraph counts as "after the last", and the stable sort keeps
    // tables at the same place in their order. With 2 paragraphs and tables before 5, 0 and 2, the
    // result is table 2, both paragraphs, table 1, table 3.
    std::stable_sort(tables.begin(), tables.end(), [count](const NestedTable *a, const NestedTable *b) {
        return std::min(a->before, count) < std::min(b->before, count);
    });
    std::vector<CellBlock> out;
    out.reserve(count + tables.size());
    auto table = tables.cbegin();
    // Goes one step past the last paragraph, to bring out the tables that stand after it.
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
    // Copies each piece, unlike cellBlocks, so the result does not depend on the cell afterwards.
    for (const CellBlock &block : cellBlocks(cell)) {
        if (block.paragraph)
            out.emplace_back(*block.paragraph);
        else
            out.emplace_back(*block.table);
    }
    return out;
}

std::vector<const Paragraph *> tableParagraphs(const Table &table)
{
    std::vector<const Paragraph *> out;
    // What is left to read, the next piece last.
    std::vector<CellBlock> pending{{nullptr, &table}};
    while (!pending.empty()) {
        const CellBlock block = pending.back();
        pending.pop_back();
        if (block.paragraph) {
            out.push_back(block.paragraph);
            continue;
        }
        const std::size_t from = pending.size();
        for (const TableRow &row : block.table->rows)
            for (const TableCell &cell : row.cells) {
                const std::vector<CellBlock> blocks = cellBlocks(cell);
                pending.insert(pending.end(), blocks.begin(), blocks.end());
            }
        // Reverses only the pieces just added, so that the first of them is popped next. Pieces A,
        // T, B are stored as B, T, A: A comes out first, then the content of table T, and B after
        // it.
        std::reverse(pending.begin() + std::ptrdiff_t(from), pending.end());
    }
    return out;
}

void TableRow::keepCellsWithinBound()
{
    if (cells.size() <= MaxRowCells)
        return;
    // The reference stays valid through the loop because the cells are cut off only after it.
    TableCell &last = cells[MaxRowCells - 1];
    // The cells that may have continued a merge from here are about to go, so the cell must stand
    // alone.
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

std::vector<std::span<const TableCell>> mergesAcross(const TableRow &row)
{
    std::vector<std::span<const TableCell>> out;
    for (auto cell = row.cells.begin(); cell != row.cells.end();) {
        auto end = std::next(cell);
        // A Continued cell with no First before it forms a span of its own. None, First,
        // Continued, Continued, None gives spans of 1, 3 and 1 cells, so a span is never empty.
        if (cell->horizontalMerge == Merge::First)
            while (end != row.cells.end() && end->horizontalMerge == Merge::Continued)
                ++end;
        out.emplace_back(cell, end);
        cell = end;
    }
    return out;
}

TableCell joined(std::span<const TableCell> merge)
{
    // Shading, borders and alignment come from the first cell; the merge must hold at least that
    // one.
    TableCell out = merge.front();
    out.horizontalMerge = Merge::None;
    for (const TableCell &part : merge.subspan(1)) {
        // One unknown width makes the whole width unknown, and it stays so: 1000, 0 and 500 give
        // 0, not 1500.
        out.width = out.width > 0 && part.width > 0 ? out.width + part.width : 0;
        // Skips the empty mark of a merged cell, which would otherwise add a blank paragraph to
        // the text.
        if (!part.holdsText())
            continue;
        const std::size_t before = out.paragraphs.size();
        for (const NestedTable &nested : part.tables)
            out.tables.push_back({before + std::min(nested.before, part.paragraphs.size()), nested.table});
        out.paragraphs.insert(out.paragraphs.end(), part.paragraphs.begin(), part.paragraphs.end());
    }
    return out;
}

bool TableCell::holdsText() const
{
    // The list of pieces decides, not their characters: a run with empty text still counts.
    return !tables.empty() || std::any_of(paragraphs.begin(), paragraphs.end(), [](const Paragraph &p) { return !p.content.empty(); });
}

void Table::placeCellsInColumns()
{
    // Edges closer than this are one: writers round a merged cell's width on their own.
    constexpr int Snap = 15;
    const auto known = [](const TableRow &row) {
        return std::all_of(row.cells.begin(), row.cells.end(), [](const TableCell &cell) { return cell.width > 0; });
    };
    // A single row has no other edges to be aligned with, and one unknown width would shift all
    // edges after it.
    if (rows.size() < 2 || !std::all_of(rows.begin(), rows.end(), known))
        return;
    std::vector<int> edges;  // the columns' right edges
    for (const TableRow &row : rows) {
        int x = 0;
        for (const TableCell &cell : row.cells)
            edges.push_back(x += cell.width);
    }
    std::sort(edges.begin(), edges.end());
    // Each edge is compared with the last one kept, so small steps do not add up: of 1000, 1010
    // and 1020, the edges 1000 and 1020 stay.
    edges.erase(std::unique(edges.begin(), edges.end(), [](int kept, int next) { return next - kept <= Snap; }), edges.end());
    // The number of columns up to the edge at x.
    const auto columnsTo = [&edges](int x) {
        // With edges 1000, 2000 and 3000, a cell ending at 2010 finds the first edge from 1995 on,
        // which is 2000, and so reaches 2 columns.
        return std::size_t(std::lower_bound(edges.begin(), edges.end(), x - Snap) - edges.begin()) + 1;
    };
    const auto columnWidth = [&edges](std::size_t column) { return edges[column] - (column ? edges[column - 1] : 0); };
    for (TableRow &row : rows) {
        std::vector<TableCell> placed;
        int x = 0;
        std::size_t column = 0;
        for (TableCell &cell : row.cells) {
            // A cell takes at least one column, even when its edge fell together with the one
            // before. A cell of several columns never ends past the last edge, which keeps
            // columnWidth in range.
            const std::size_t end = std::max(column + 1, std::min(columnsTo(x += cell.width), edges.size()));
            if (end == column + 1) {
                placed.push_back(std::move(cell));
                column = end;
                continue;
            }
            TableCell merged;  // the shape of the cell, without its text
            merged.shading = cell.shading;
            merged.verticalAlignment = cell.verticalAlignment;
            merged.top = cell.top;
            merged.bottom = cell.bottom;
            merged.right = cell.right;
            merged.horizontalMerge = Merge::Continued;
            merged.verticalMerge = cell.verticalMerge;
            merged.paragraphs.emplace_back();
            // With rows of 1000, 1000, 1000 and of 2000, 1000, the wide cell becomes a First of
            // 1000 and a Continued of 1000. A cell already in a merge keeps its part, and the new
            // cells continue it.
            if (cell.horizontalMerge == Merge::None)
                cell.horizontalMerge = Merge::First;
            cell.width = columnWidth(column);
            placed.push_back(std::move(cell));
            for (++column; column < end; ++column) {
                merged.width = columnWidth(column);
                placed.push_back(merged);
            }
        }
        row.cells = std::move(placed);
        // Splitting can push a row past MaxRowCells, so the bound is applied again.
        row.keepCellsWithinBound();
    }
}

int Document::headerFooterFlags() const
{
    int flags = 0;
    // The keys are single bits: a header (1) and a footer (4) on every page give 5. A story counts
    // even when it has no blocks.
    for (const auto &[flag, story] : headersFooters)
        flags |= flag;
    return flags;
}

}  // namespace platform::wordfile

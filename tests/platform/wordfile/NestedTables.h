// Tables nested inside each other, as a damaged or hostile file may hold them, and what a bound on
// their nesting must keep: every level a 2 × 2 table whose cells hold "<level>.<cell>", the next
// level inside the first cell after its paragraph.
#pragma once

#include "platform/wordfile/Document.h"

#include <QStringList>

#include <algorithm>

namespace wordtest {

inline platform::wordfile::Table nestedTables(int depth, int level = 1)
{
    using namespace platform::wordfile;
    Table table;
    for (int r = 0; r < 2; ++r) {
        TableRow row;
        for (int c = 1; c <= 2; ++c) {
            TableCell cell;
            Paragraph text;
            text.content.emplace_back(Run{QStringLiteral("%1.%2").arg(level).arg(2 * r + c), {}});
            cell.paragraphs = {text};
            cell.width = 2000;
            row.cells.push_back(cell);
        }
        table.rows.push_back(row);
    }
    if (level < depth)
        table.rows[0].cells[0].tables.push_back({1, nestedTables(depth, level + 1)});
    return table;
}

inline platform::wordfile::Document nestedDocument(int depth)
{
    platform::wordfile::Document document;
    document.body.blocks.emplace_back(nestedTables(depth));
    return document;
}

// The table's paragraphs that hold text, in reading order.
inline void appendTableTexts(const platform::wordfile::Table &table, QStringList &out)
{
    using namespace platform::wordfile;
    for (const TableRow &row : table.rows)
        for (const TableCell &cell : row.cells)
            for (const CellBlock &block : cellBlocks(cell)) {
                if (!block.paragraph)
                    appendTableTexts(*block.table, out);
                else if (const QString text = block.paragraph->plainText(); !text.isEmpty())
                    out << text;
            }
}

// The paragraphs that hold text, in reading order.
inline void appendParagraphTexts(const std::vector<platform::wordfile::Block> &blocks, QStringList &out)
{
    using namespace platform::wordfile;
    for (const Block &block : blocks) {
        if (const auto *paragraph = std::get_if<Paragraph>(&block)) {
            if (const QString text = paragraph->plainText(); !text.isEmpty())
                out << text;
            continue;
        }
        appendTableTexts(std::get<Table>(block), out);
    }
}

inline QStringList paragraphTexts(const platform::wordfile::Document &document)
{
    QStringList texts;
    appendParagraphTexts(document.body.blocks, texts);
    return texts;
}

// Calls visit(table, depth) for each table of the blocks and every table inside one, at its depth
// (1 for a table of the blocks themselves).
template <class Visit>
inline void forEachTable(const platform::wordfile::Table &table, const Visit &visit, std::size_t depth)
{
    using namespace platform::wordfile;
    visit(table, depth);
    for (const TableRow &row : table.rows)
        for (const TableCell &cell : row.cells)
            for (const NestedTable &nested : cell.tables)
                forEachTable(nested.table, visit, depth + 1);
}

template <class Visit>
inline void forEachTable(const std::vector<platform::wordfile::Block> &blocks, const Visit &visit)
{
    using namespace platform::wordfile;
    for (const Block &block : blocks)
        if (const auto *table = std::get_if<Table>(&block))
            forEachTable(*table, visit, 1);
}

// How deep the tables of the blocks nest: 0 without a table.
inline std::size_t tableDepth(const std::vector<platform::wordfile::Block> &blocks)
{
    std::size_t deepest = 0;
    forEachTable(blocks, [&](const platform::wordfile::Table &, std::size_t depth) { deepest = std::max(deepest, depth); });
    return deepest;
}

// The most cells of any row of the blocks' tables, nested ones included.
inline std::size_t widestRow(const std::vector<platform::wordfile::Block> &blocks)
{
    std::size_t widest = 0;
    forEachTable(blocks, [&](const platform::wordfile::Table &table, std::size_t) {
        for (const platform::wordfile::TableRow &row : table.rows)
            widest = std::max(widest, row.cells.size());
    });
    return widest;
}

// How deep the tables of any story of the document nest.
inline std::size_t tableDepth(const platform::wordfile::Document &document)
{
    std::size_t deepest = tableDepth(document.body.blocks);
    for (const auto &[kind, story] : document.headersFooters)
        deepest = std::max(deepest, tableDepth(story.blocks));
    return deepest;
}

}  // namespace wordtest

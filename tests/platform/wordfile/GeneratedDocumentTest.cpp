// Documents made by docgen at build time from their descriptions, and the descriptions' rules.
#include "WordFixtures.h"
#include "tests/support/TestPaths.h"

#include "platform/wordfile/DocumentDescription.h"
#include "platform/wordfile/WordFile.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using namespace wordtest;
using namespace Qt::StringLiterals;

// A failed open or load is recorded with EXPECT, because gtest's ASSERT macros cannot be used in a
// function that returns a value. The caller therefore still gets a document, possibly an empty
// one, and has to check what it holds before indexing into it.
Document loadGenerated(const QString &name, const QString &folder = testing_support::buildPath(QStringLiteral("generated/wordfile/")))
{
    QFile file(folder + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    Document document;
    QString reason;
    EXPECT_TRUE(WordFile::load(file.readAll(), document, &reason)) << reason.toStdString();
    return document;
}

// The pointers lead into the blocks of the document passed in, so it must outlive them and stay
// unmodified; the callers keep it in a named local. Only tables standing directly in the body are
// listed, in body order, not those nested in cells.
std::vector<const Table *> tables(const Document &document)
{
    std::vector<const Table *> out;
    for (const Block &block : document.body.blocks)
        if (const auto *table = std::get_if<Table>(&block))
            out.push_back(table);
    return out;
}

TEST(GeneratedDocument, TheCardHasTablesAAndBInTheTextAndCInAFrameInThatOrder)
{
    const Document card = loadGenerated(u"card.doc"_s);
    const std::vector<const Table *> found = tables(card);
    ASSERT_EQ(found.size(), 3u);
    // Returns a copy of the first paragraph of the first cell, and needs a table with at least one
    // row, cell and paragraph, since front() on an empty container is undefined.
    auto firstCell = [](const Table &t) { return t.rows.front().cells.front().paragraphs.front(); };
    EXPECT_EQ(firstCell(*found[0]).plainText(), u"氏名"_s);
    EXPECT_EQ(firstCell(*found[1]).plainText(), u"連絡先"_s);
    EXPECT_EQ(firstCell(*found[2]).plainText(), u"枠"_s);
    EXPECT_FALSE(firstCell(*found[0]).format.frame);
    EXPECT_FALSE(firstCell(*found[1]).format.frame);
    // ASSERT rather than EXPECT, because the next line dereferences the frame.
    ASSERT_TRUE(firstCell(*found[2]).format.frame);
    EXPECT_EQ(firstCell(*found[2]).format.frame->x, 6000);
    EXPECT_EQ(card.headerFooterFlags(), HeaderEveryPage | FooterEveryPage);
}

TEST(GeneratedDocument, TheCardsFieldsAreLinksTagsTooltipsAndTemplateFields)
{
    const Document card = loadGenerated(u"card.doc"_s);
    std::vector<std::pair<int, QString>> fields;
    // Appends to the shared list, so fields come out in the order the paragraphs are visited.
    auto collect = [&](const Paragraph &p) {
        for (const Inline &piece : p.content)
            if (const auto *field = std::get_if<Field>(&piece))
                fields.emplace_back(field->type, field->data);
    };
    // A block that is not a paragraph is taken as a table; std::get would throw on anything else.
    // Cells are visited row by row, from left to right.
    for (const Block &block : card.body.blocks) {
        if (const auto *p = std::get_if<Paragraph>(&block))
            collect(*p);
        else
            for (const TableRow &row : std::get<Table>(block).rows)
                for (const TableCell &cell : row.cells)
                    for (const Paragraph &inCell : cell.paragraphs)
                        collect(inCell);
    }
    // The comparison keeps order and duplicates: the pair of 1 and "@" has to turn up both first
    // and last.
    const std::vector<std::pair<int, QString>> expected = {
        {1, u"@"_s}, {1, u"http://example.com/部署?id=1"_s}, {2, u"TG_12"_s}, {2, u"TP_ヒント \"引用\""_s}, {1, u"@"_s}};
    EXPECT_EQ(fields, expected);
}

// The person card the roster ships: every cell its printout writes exists, in tables numbered in
// text order, and the person's document has its frame.
TEST(GeneratedDocument, ThePersonCardHasEveryCellThePrintoutWritesAndItsFrame)
{
    const Document card = loadGenerated(u"個人台帳.doc"_s, testing_support::buildPath(u"bin/apData/"_s));
    const std::vector<const Table *> found = tables(card);
    ASSERT_EQ(found.size(), 8u);
    struct Cell {
        int table, row, column;  // from 1, as the printout addresses them
    };
    // The entry {1, 2, 5} stands for found[0]->rows[1].cells[4], so table 1 needs at least 2 rows
    // and its second row at least 5 cells.
    const Cell written[] = {{1, 2, 5}, {3, 1, 7}, {4, 1, 5}, {5, 5, 2}, {6, 2, 7}, {7, 1, 6}, {8, 4, 6}};
    for (const Cell &c : written) {
        const Table &table = *found[std::size_t(c.table - 1)];
        // The row count has to stop the test, as the next line indexes that row. The column count
        // is only compared, so a short row still lets the other entries be checked.
        ASSERT_GE(int(table.rows.size()), c.row) << "table " << c.table;
        EXPECT_GE(int(table.rows[std::size_t(c.row - 1)].cells.size()), c.column) << "table " << c.table;
    }
    // Counts framed paragraphs among the body's own blocks; a frame on a paragraph inside a table
    // cell is not counted here.
    int framed = 0;
    for (const Block &block : card.body.blocks)
        if (const auto *p = std::get_if<Paragraph>(&block); p && p->format.frame)
            ++framed;
    EXPECT_EQ(framed, 1);
    // The captions stay where the printout writes nothing.
    EXPECT_EQ(found[7]->rows[0].cells[1].paragraphs.front().plainText(), u"勤務先"_s);
}

TEST(DocumentDescription, MistakesNameTheirLine)
{
    struct Case { QString text; QString error; };
    const std::vector<Case> cases = {
        {u"p ok\nbogus line"_s, u"line 2: unknown keyword \"bogus\""_s},
        {u"row a | b"_s, u"line 1: row outside a table"_s},
        {u"table 100\nrow a"_s, u"a table is not ended"_s},
        {u"p:title x"_s, u"line 1: unknown preset \"title\""_s},
        {u"frame 1 2"_s, u"line 1: frame needs x, y and width"_s},
        {u"table 1x"_s, u"line 1: \"1x\" is not a number"_s},
        {u"table 100\nrow a\nendtable\ntable 100"_s, u"line 4: a table right after a table joins it: put a paragraph between"_s},
        {u"picture missing.png 10 10"_s, u"line 1: cannot read the picture /nonexistent/missing.png"_s},
    };
    // The folder passed to parse is the base for relative picture names, which is why missing.png
    // is reported as /nonexistent/missing.png. The whole message is compared, so any rewording has
    // to be repeated here.
    for (const Case &c : cases) {
        QString error;
        EXPECT_FALSE(DocumentDescription::parse(c.text, QDir(u"/nonexistent"_s), &error)) << c.text.toStdString();
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace

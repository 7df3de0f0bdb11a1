// Rows of many cells in every codec: a Word 97-2003 file holds 63 cells a row, and a row's cell
// definitions past 21 cells no longer fit a page of paragraph properties. Every cell's text comes
// back, the cells past the bound as the text of the row's last cell, in reading order.
#include "NestedTables.h"
#include "OtherFormats.h"
#include "WordFixtures.h"
#include "platform/wordfile/CompoundFile.h"
#include "platform/wordfile/WordReader.h"
#include "platform/wordfile/WordWriter.h"

#include <QtEndian>

#include <gtest/gtest.h>

namespace {

using namespace wordtest;
using namespace Qt::StringLiterals;

std::vector<Codec> everyCodec()
{
    std::vector<Codec> codecs = otherFormats();
    codecs.push_back({"doc", static_cast<QByteArray (*)(const Document &)>(&WordWriter::write), &WordReader::read});
    return codecs;
}

// Rows of `columns` cells "r<row>c<column>", each `width` twips wide.
Document wideTable(int columns, int rows = 2, int width = 600)
{
    Table table;
    for (int r = 1; r <= rows; ++r) {
        TableRow row;
        for (int c = 1; c <= columns; ++c)
            row.cells.push_back(cell(para(u"r%1c%2"_s.arg(r).arg(c)), width));
        table.rows.push_back(row);
    }
    Document document = oneParagraph(u"前"_s);
    document.body.blocks.emplace_back(table);
    document.body.blocks.emplace_back(para(u"後"_s));
    return document;
}

const Table &firstTable(const Document &document)
{
    for (const Block &block : document.body.blocks)
        if (const auto *table = std::get_if<Table>(&block))
            return *table;
    static const Table none;
    return none;
}

TEST(WordWideRows, EveryCellsTextComesBackFromEveryCodecWithinTheBound)
{
    for (const Codec &codec : everyCodec()) {
        for (const int columns : {1, 21, 22, 30, 63, 64, 100, 300}) {
            SCOPED_TRACE(std::string(codec.name) + ", " + std::to_string(columns) + " cells");
            const Document written = wideTable(columns);
            Document read;
            QString reason;
            ASSERT_TRUE(codec.read(codec.write(written), read, &reason)) << reason.toStdString();
            const Table &table = firstTable(read);
            ASSERT_EQ(table.rows.size(), 2u);
            for (const TableRow &row : table.rows)
                EXPECT_EQ(row.cells.size(), std::min<std::size_t>(columns, MaxRowCells));
            EXPECT_EQ(paragraphTexts(read), paragraphTexts(written));
        }
    }
}

// A row's last cell within the bound takes the cells after it: their paragraphs and tables in
// reading order and their widths; a merge it took part in ends there.
TEST(WordWideRows, TheCellsPastTheBoundJoinTheLastCell)
{
    TableRow row;
    for (std::size_t c = 1; c <= MaxRowCells + 2; ++c)
        row.cells.push_back(cell(para(u"c%1"_s.arg(c)), 100));
    TableCell &last = row.cells[MaxRowCells - 1];
    last.horizontalMerge = Merge::First;
    last.verticalMerge = Merge::Continued;
    TableCell &past = row.cells[MaxRowCells];
    past.horizontalMerge = Merge::Continued;
    past.paragraphs.push_back(para(u"後段"_s));
    past.tables = {{1, wordtest::nestedTables(1)}};
    row.keepCellsWithinBound();

    ASSERT_EQ(row.cells.size(), MaxRowCells);
    const TableCell &kept = row.cells.back();
    QStringList texts;
    appendParagraphTexts(cellContent(kept), texts);
    EXPECT_EQ(texts, QStringList({u"c63"_s, u"c64"_s, u"1.1"_s, u"1.2"_s, u"1.3"_s, u"1.4"_s, u"後段"_s, u"c65"_s}));
    EXPECT_EQ(kept.width, 300);
    EXPECT_EQ(kept.horizontalMerge, Merge::None);
    EXPECT_EQ(kept.verticalMerge, Merge::None);
    EXPECT_EQ(row.cells[MaxRowCells - 2].paragraphs.front().plainText(), u"c62"_s);
}

// Word 97 ends its rows at 22 inches: a wider row is narrowed, its cells keeping their
// proportions, so that none of them is left without width.
TEST(WordWideRows, ARowWiderThanAnyPageKeepsEveryCellWide)
{
    Document read;
    QString reason;
    ASSERT_TRUE(WordReader::read(WordWriter::write(wideTable(30, 1, 3000)), read, &reason)) << reason.toStdString();
    const TableRow &row = firstTable(read).rows.at(0);
    ASSERT_EQ(row.cells.size(), 30u);
    int total = 0;
    for (const TableCell &c : row.cells) {
        EXPECT_NEAR(c.width, 31680 / 30, 1);
        total += c.width;
    }
    EXPECT_LE(total, 31680);
}

// A sheet of a hundred columns saved as rich text by a spreadsheet: every cell's text comes in,
// the last cell spanning the columns it took.
TEST(WordWideRows, ARichTextRowOfAHundredCellsComesInWhole)
{
    QByteArray rtf = "{\\rtf1\\ansi\\trowd";
    for (int c = 1; c <= 100; ++c)
        rtf += "\\cellx" + QByteArray::number(500 * c);
    rtf += "\\pard\\intbl";
    QStringList written;
    for (int c = 1; c <= 100; ++c) {
        rtf += " c" + QByteArray::number(c) + "\\cell";
        written << u"c%1"_s.arg(c);
    }
    rtf += "\\row\\pard after\\par}";
    Document read;
    QString reason;
    ASSERT_TRUE(RtfReader::read(rtf, read, &reason)) << reason.toStdString();
    const TableRow &row = firstTable(read).rows.at(0);
    ASSERT_EQ(row.cells.size(), MaxRowCells);
    EXPECT_EQ(row.cells.front().width, 500);
    EXPECT_EQ(row.cells.back().width, 500 * int(100 - MaxRowCells + 1));
    EXPECT_EQ(paragraphTexts(read), written + QStringList{u"after"_s});
}

// The cell definitions of a wide row stand in the Data stream; a pointer there that leads
// nowhere (a damaged file) loses the row's shape, never its text.
TEST(WordWideRows, ADamagedPointerToAWideRowsPropertiesKeepsTheText)
{
    const Document written = wideTable(30);
    const auto file = CompoundFile::read(WordWriter::write(written), nullptr);
    ASSERT_TRUE(file);
    std::vector<std::pair<QString, QByteArray>> streams;
    int pointers = 0;
    for (const QString &name : file->names()) {
        QByteArray data = file->stream(name);
        if (name == u"WordDocument"_s) {
            const QByteArray hugePapx("\x46\x66", 2);
            for (qsizetype at = data.indexOf(hugePapx); at >= 0; at = data.indexOf(hugePapx, at + 1), ++pointers)
                qToLittleEndian<quint32>(0x7FFFFFF0, data.data() + at + 2);
        }
        streams.emplace_back(name, data);
    }
    EXPECT_GT(pointers, 0);
    Document read;
    QString reason;
    ASSERT_TRUE(WordReader::read(CompoundFile::write(streams), read, &reason)) << reason.toStdString();
    EXPECT_EQ(paragraphTexts(read), paragraphTexts(written));
}

// A row's exact cell colours go in three lists of 22 cells each, a list's size being a byte: every
// cell of a full row keeps its colour, and the properties after them (the row's height) stay read.
TEST(WordWideRows, EveryCellOfAFullRowKeepsItsShading)
{
    Document written = wideTable(int(MaxRowCells), 1);
    TableRow &row = std::get<Table>(written.body.blocks[1]).rows[0];
    row.height = -500;
    for (std::size_t c = 0; c < row.cells.size(); ++c)
        row.cells[c].shading = 0x010203 * std::uint32_t(c + 1);
    Document read;
    QString reason;
    ASSERT_TRUE(WordReader::read(WordWriter::write(written), read, &reason)) << reason.toStdString();
    const TableRow &back = firstTable(read).rows.at(0);
    EXPECT_EQ(back.height, -500);
    ASSERT_EQ(back.cells.size(), row.cells.size());
    for (std::size_t c = 0; c < back.cells.size(); ++c)
        EXPECT_EQ(back.cells[c].shading, row.cells[c].shading) << "cell " << c + 1;
    EXPECT_EQ(paragraphTexts(read), paragraphTexts(written));
}

}  // namespace

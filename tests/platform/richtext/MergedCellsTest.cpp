// Cells merged across columns and down rows, as LibreOffice stores them in each format the editor
// reads: every reader, the engine and every writer keep each cell under its column and the merges
// as they were.
#include "RichTextFixture.h"

#include "platform/richtext/TxTypes.h"

#include "tests/support/TestPaths.h"

#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

namespace richtext_test {
namespace {

using namespace platform::richtext;
using namespace Qt::StringLiterals;

struct FileForm {
    const char *name;
    int format;
    const char *extension;
};

const FileForm kFileForms[] = {
    {"Word 97-2003", kFormatWord, "doc"},
    {"Word 2007", kFormatDocx, "docx"},
    {"rich text", kFormatRtf, "rtf"},
    {"HTML", kFormatHtml, "html"},
};

// The fixture's table, a row a line: a cell's text, "<" for a cell merged into the one on its
// left, "^" for one merged into the one above.
const QStringList kMergedGrid = {u"氏名 < 所属"_s, u"姓A 名A 営業"_s, u"姓B 名B ^"_s};

QTextTable *firstTable(TxControl &control)
{
    for (QTextFrame *frame : control.document().mainStory()->rootFrame()->childFrames())
        if (auto *table = qobject_cast<QTextTable *>(frame))
            return table;
    return nullptr;
}

QStringList engineGrid(const QTextTable &table)
{
    QStringList rows;
    for (int r = 0; r < table.rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < table.columns(); ++c) {
            const QTextTableCell cell = table.cellAt(r, c);
            if (cell.row() != r)
                cells << u"^"_s;
            else if (cell.column() != c)
                cells << u"<"_s;
            else
                cells << cell.firstCursorPosition().block().text().trimmed();  // HTML keeps the blank before a tag
        }
        rows << cells.join(u' ');
    }
    return rows;
}

QStringList gridOf(TxControl &control)
{
    const QTextTable *table = firstTable(control);
    return table ? engineGrid(*table) : QStringList{u"no table"_s};
}

TEST_F(RichTextTest, MergedCellsStayUnderTheirColumnsThroughEveryReaderAndWriter)
{
    for (const FileForm &in : kFileForms) {
        SCOPED_TRACE(in.name);
        const QString fixture = testing_support::sourcePath(u"tests/fixtures/wordfile/merged."_s + QLatin1String(in.extension));
        TxControl read;
        ASSERT_TRUE(read.loadFile(fixture, in.format, false));
        EXPECT_EQ(gridOf(read), kMergedGrid);
        for (const FileForm &out : kFileForms) {
            SCOPED_TRACE(out.name);
            const QString saved = dir.filePath(u"%1-to.%2"_s.arg(QLatin1String(in.extension), QLatin1String(out.extension)));
            ASSERT_TRUE(read.saveFile(saved, out.format));
            TxControl back;
            ASSERT_TRUE(back.loadFile(saved, out.format, false));
            EXPECT_EQ(gridOf(back), kMergedGrid);
        }
    }
}

// A table whose rows cut it in different places: each cell spans the columns between its edges.
TEST_F(RichTextTest, CellsOfRowsWithDifferentEdgesSpanTheColumnsBetweenTheirEdges)
{
    // Rows cut at 2000 and 4000, at 1000 and 4000, and at 3000 (a row short of the others ends
    // in a cell spanning the rest): the columns end at 1000, 2000, 3000 and 4000.
    const QByteArray rtf = "{\\rtf1\\ansi"
                           "\\trowd\\cellx2000\\cellx4000\\intbl a\\cell b\\cell\\row"
                           "\\trowd\\cellx1000\\cellx4000\\intbl c\\cell d\\cell\\row"
                           "\\trowd\\cellx3000\\intbl e\\cell\\row"
                           "\\pard after\\par}";
    ASSERT_TRUE(control.loadBytes(rtf, kFormatRtf, false));
    EXPECT_EQ(gridOf(control), (QStringList{u"a < b <"_s, u"c d < <"_s, u"e < < <"_s}));
}

// A cell merged into another that holds text of its own keeps it, after the merged cell's.
TEST_F(RichTextTest, TextOfACellMergedIntoAnotherIsKept)
{
    ASSERT_TRUE(control.insertTable(1, 2));
    const int table = control.tableAtCaret();
    control.setCellText(table, 1, 1, u"左"_s);
    control.setCellText(table, 1, 2, u"右"_s);
    QTextTable *engineTable = firstTable(control);
    ASSERT_NE(engineTable, nullptr);
    engineTable->mergeCells(0, 0, 1, 2);
    for (const FileForm &out : kFileForms) {
        SCOPED_TRACE(out.name);
        const QString saved = dir.filePath(u"kept."_s + QLatin1String(out.extension));
        ASSERT_TRUE(control.saveFile(saved, out.format));
        TxControl back;
        ASSERT_TRUE(back.loadFile(saved, out.format, false));
        EXPECT_TRUE(back.text().contains(u"左"_s) && back.text().contains(u"右"_s)) << back.text().toStdString();
    }
}

}  // namespace
}  // namespace richtext_test

// Tables: numbered once at their first character, cells addressed from 1, the editor's "cell
// start less 1" selections, and the row, column and split operations.
#include "RichTextFixture.h"

namespace richtext_test {
namespace {

// The editor's numbering: the caret visits every position; a table is numbered when first met.
std::vector<int> numberTables(TxControl &control)
{
    // Works on the story the caret is in, main text or frame, and leaves the caret at its end. The
    // ids come back in the order the tables are met.
    std::vector<int> ids;
    const int length = control.text().size();
    // Starting at 1 misses no table: one that opens the story has its mark at index 0, and its
    // first cell begins at caret position 1.
    for (int p = 1; p <= length; ++p) {
        control.setSelStart(p);
        const int id = control.tableAtCaret();
        // An id of 0 means the caret is in no table. A table covers many positions and so reports
        // its id many times; only the first meeting is kept.
        if (id && std::find(ids.begin(), ids.end(), id) == ids.end())
            ids.push_back(id);
    }
    return ids;
}

// Fills every cell with "r,c".
void fill(TxControl &control, int table)
{
    // The text records where a cell began: after rows or columns move, "3,2" found in cell (2, 2)
    // shows that row 3 moved up. Setting text by table id needs no particular caret position.
    for (int r = 1; r <= control.rowCount(table); ++r)
        for (int c = 1; c <= control.columnCount(table); ++c)
            control.setCellText(table, r, c, QStringLiteral("%1,%2").arg(r).arg(c));
}

TEST_F(RichTextTest, TablesAreNumberedOnceEachInOrderOfTheirFirstCharacter)
{
    type(QStringLiteral("title\n"));
    control.insertTable(2, 3);
    // The caret is inside the new table after insertTable, which is how its id is learned. It has
    // to be moved out again before typing, or "between" would go into a cell.
    const int first = control.tableAtCaret();
    caretToEnd();
    type(QStringLiteral("between\n"));
    control.insertTable(3, 2);
    const int second = control.tableAtCaret();
    fill(control, first);
    fill(control, second);
    EXPECT_EQ(numberTables(control), (std::vector<int>{first, second}));
}

TEST_F(RichTextTest, NumberingInATextFrameFindsItsOwnTables)
{
    type(QStringLiteral("main\n"));
    control.insertTable(1, 1);
    const int mainTable = control.tableAtCaret();
    caretToEnd();
    const int frame = control.insertFrame(-1, 1, 0, 0, 2000, 1000, 3, 100);
    // From here typing, inserting and text() act on the frame's story until enterFrame(0) returns
    // to the main one. That is why the same walk finds only the frame's table and later only the
    // main one.
    ASSERT_TRUE(control.enterFrame(frame));
    type(QStringLiteral("in frame\n"));
    control.insertTable(2, 2);
    const int frameTable = control.tableAtCaret();
    EXPECT_EQ(numberTables(control), (std::vector<int>{frameTable}));
    ASSERT_TRUE(control.enterFrame(0));
    EXPECT_EQ(numberTables(control), (std::vector<int>{mainTable}));
    // The walk starts from 0 and ends when 0 comes back, so these two calls show that the frame is
    // the one object found.
    EXPECT_EQ(control.nextObject(0, 32), frame);
    EXPECT_EQ(control.nextObject(frame, 32), 0);
    // Ids are not reused between stories: a table in a frame never shares the number of this main
    // table.
    EXPECT_NE(frameTable, mainTable);
}

// The boundary after a cell cannot be selected without leaving the cell: such a selection
// stays in the cell, so that deleting or formatting it never reaches the next cell or the
// whole table.
TEST_F(RichTextTest, CellStartLessOneSelectsTheCellAndStaysInIt)
{
    type(QStringLiteral("x\n"));
    control.insertTable(2, 2);
    const int table = control.tableAtCaret();
    fill(control, table);
    struct Case {
        int row, column;
    };
    for (const Case c : {Case{1, 1}, Case{1, 2}, Case{2, 1}, Case{2, 2}}) {
        const QString cell = control.cellText(table, c.row, c.column);
        // cellStart counts characters from 1, so one less is the caret position at the cell's
        // start. With "x\n" and the table's mark before it, cell (1, 1) starts at caret position
        // 3: cellStart is 4, cellEnd is 6 for "1,1", and 6 - 4 + 1 = 3.
        const int start = control.cellStart(table, c.row, c.column);
        EXPECT_EQ(control.cellEnd(table, c.row, c.column) - start + 1, cell.size());
        control.setSelStart(start - 1);
        // One more than the cell's text reaches over the mark after it. The selection must still
        // yield the cell's text alone, and replacing it must leave both rows in place.
        control.setSelLength(cell.size() + 1);
        EXPECT_EQ(control.selText(), cell) << c.row << "," << c.column;
        control.setSelText(QStringLiteral("new"));
        EXPECT_EQ(control.cellText(table, c.row, c.column), QStringLiteral("new"));
        EXPECT_EQ(control.rowCount(table), 2);
    }
}

TEST_F(RichTextTest, WholeTableSelectionFromFirstCellToLastCellDeletesTheTable)
{
    type(QStringLiteral("before\n"));
    control.insertTable(2, 2);
    const int table = control.tableAtCaret();
    fill(control, table);
    caretToEnd();
    type(QStringLiteral("after"));
    const int start = control.cellStart(table, 1, 1) - 1;
    // This end lies past the table's last mark. "before\n" and the first mark put the selection's
    // start at 8; cellStart of (2, 2) is 21, and its three characters bring the end to 24, where
    // "after" begins.
    const int end = control.cellStart(table, 2, 2) + control.cellText(table, 2, 2).size();
    control.setSelStart(start);
    control.setSelLength(end - start);
    EXPECT_TRUE(control.deleteRows());
    // A table that is gone counts 0 rows, and its id raises no error.
    EXPECT_EQ(control.rowCount(table), 0);
    EXPECT_EQ(control.text(), QStringLiteral("before\nafter"));
}

TEST_F(RichTextTest, CellTextJoinsParagraphsWithCrLf)
{
    control.insertTable(1, 2);
    const int table = control.tableAtCaret();
    EXPECT_TRUE(control.setCellText(table, 1, 2, QStringLiteral("上\r\n下")));
    EXPECT_EQ(control.cellText(table, 1, 2), QStringLiteral("上\r\n下"));
    EXPECT_EQ(control.cellText(table, 1, 1), QString());
    // Row 0, a row past the last, a column past the last and an id no table has. Each is refused
    // in the same way: false when setting, empty text when reading, and 0 as the start, which no
    // real cell can have since starts count from 1.
    const std::tuple<int, int, int> outside[] = {{table, 0, 1}, {table, 2, 1}, {table, 1, 3}, {table + 99, 1, 1}};
    for (auto [t, r, c] : outside) {
        EXPECT_FALSE(control.setCellText(t, r, c, QStringLiteral("x")));
        EXPECT_EQ(control.cellText(t, r, c), QString());
        EXPECT_EQ(control.cellStart(t, r, c), 0);
    }
}

TEST_F(RichTextTest, RowColumnAndSplitOperationsFollowTheCaret)
{
    struct Case {
        const char *name;
        std::function<bool(TxControl &)> run;
        int rows, columns;  // of the caret's table afterwards
        QString cell22;     // text of cell (2, 2) afterwards
    };
    // The argument 1 inserts before the caret's row or column and 2 after it. Inserting before
    // pushes "2,2" away and leaves a new empty cell at (2, 2); inserting after leaves it there.
    // Deleting row 2 brings up "3,2", and deleting column 2 brings in "2,3".
    const std::vector<Case> cases = {
        {"insert row above", [](TxControl &c) { return c.insertRows(1); }, 4, 3, QString()},
        {"insert row below", [](TxControl &c) { return c.insertRows(2); }, 4, 3, QStringLiteral("2,2")},
        {"insert column left", [](TxControl &c) { return c.insertColumns(1); }, 3, 4, QString()},
        {"insert column right", [](TxControl &c) { return c.insertColumns(2); }, 3, 4, QStringLiteral("2,2")},
        {"delete row", [](TxControl &c) { return c.deleteRows(); }, 2, 3, QStringLiteral("3,2")},
        {"delete column", [](TxControl &c) { return c.deleteColumns(); }, 3, 2, QStringLiteral("2,3")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        control.clear();
        control.insertTable(3, 3);
        // The id is read anew for each case because clearing the control removes the previous
        // table.
        const int table = control.tableAtCaret();
        fill(control, table);
        control.setSelStart(control.cellStart(table, 2, 2) - 1);
        // The operations take no cell, only the caret, so the case means nothing unless the caret
        // really is in (2, 2).
        ASSERT_EQ(control.caretRow(), 2);
        ASSERT_EQ(control.caretColumn(), 2);
        EXPECT_TRUE(c.run(control));
        EXPECT_EQ(control.rowCount(table), c.rows);
        EXPECT_EQ(control.columnCount(table), c.columns);
        EXPECT_EQ(control.cellText(table, 2, 2), c.cell22);
    }
}

TEST_F(RichTextTest, SplittingATableMakesTwoTablesNumberedInOrder)
{
    control.insertTable(4, 2);
    const int table = control.tableAtCaret();
    fill(control, table);
    control.setSelStart(control.cellStart(table, 3, 1) - 1);
    // The split falls above the caret's row. Rows 1 and 2 keep the old id, while rows 3 and 4
    // become rows 1 and 2 of a new table, so its cell (2, 2) holds "4,2".
    ASSERT_TRUE(control.splitTable(1));
    const std::vector<int> tables = numberTables(control);
    ASSERT_EQ(tables.size(), 2u);
    EXPECT_EQ(tables[0], table);
    EXPECT_EQ(control.rowCount(tables[0]), 2);
    EXPECT_EQ(control.rowCount(tables[1]), 2);
    EXPECT_EQ(control.cellText(tables[1], 1, 1), QStringLiteral("3,1"));
    EXPECT_EQ(control.cellText(tables[1], 2, 2), QStringLiteral("4,2"));
}

TEST_F(RichTextTest, TableCapabilitiesFollowTheCaret)
{
    type(QStringLiteral("text\n"));
    EXPECT_TRUE(control.canInsertTable());
    EXPECT_FALSE(control.canDeleteRows());
    // Outside a table the operation itself refuses, not only the query that tells whether it can
    // be done.
    EXPECT_FALSE(control.insertRows(1));
    control.insertTable(1, 1);
    // Rows and columns differ here: the only row may be deleted, the only column may not.
    EXPECT_TRUE(control.canDeleteRows());
    EXPECT_TRUE(control.canInsertColumns());
    EXPECT_FALSE(control.canDeleteColumns());  // its only column
    EXPECT_FALSE(control.canSplitTable());     // its only row
    EXPECT_FALSE(control.insertTable(0, 3));
}

TEST_F(RichTextTest, CellAttributesAreKeptAsGiven)
{
    control.insertTable(2, 2);
    const int table = control.tableAtCaret();
    EXPECT_TRUE(control.setCellAttribute(table, 2, 1, 2, 5));
    EXPECT_EQ(control.cellAttribute(table, 2, 1, 2).toInt(), 5);
    // An attribute never set reads as an invalid value, not as 0, so a caller can tell the two
    // apart. Setting it on (2, 1) does not touch (1, 1).
    EXPECT_FALSE(control.cellAttribute(table, 1, 1, 2).isValid());
    EXPECT_FALSE(control.setCellAttribute(table, 3, 1, 2, 5));
}

}  // namespace
}  // namespace richtext_test

// Rows: states in vKey, deleting and restoring, inserting, copying, state derivation and the
// memory rows that travel with the rows.
#include "tests/slip/SlipTestSupport.h"

namespace sliptest {
namespace {

using core::Variant;

// Drives row deletion, insertion, copying and state derivation on a real grid widget, and checks
// the cells, the vKey state and the memory rows afterwards. Tests on the shared grid first call
// setUpRows, which binds a layout and creates the grid rows together with their memory rows; load
// then turns a row into a stored one, and activate picks the row that calls without a row number
// work on. The displayed vKey text holds the state while its stored value holds the key, so a test
// can set the two apart. The deletion and copying tables build a separate grid and logic for each
// case, so nothing carries over between cases.
constexpr Color kDeletedRow = 12500640;

// The base fixture supplies the window, the grid and the logic, and puts the changed Sys globals
// back on destruction. The grid starts unbound, so setUpRows has to run before load or activate.
class RowsTest : public SlipTest {
protected:
    // Detail rows x and y with the memory columns no明細, _tmp and no連絡先.
    void setUpRows(int rows)
    {
        logic.cOn(*grid, write(slipgridtest::rowsLayout()), 1, QString(), u"no明細,_tmp,no連絡先"_s);
        window.show();
        for (int i = 0; i < rows; ++i)
            grid->AddRow(-1, true);
        // NewMemRow takes the index of the last row, not a count: three grid rows pass 2 and give
        // three memory rows.
        logic.NewMemRow(rows - 1);
        logic.StNep(QString(), u"x,y"_s, u"x,y"_s);
        // Without rows there is no row 0 to activate.
        if (rows > 0) {
            grid->setActiveRow(0);
            grid->setActiveCell(u"x"_s);
        }
    }
    // A loaded row: key in the stored vKey, values in both.
    void load(int row, int key, const QString &x)
    {
        // The key goes to the stored value alone. The displayed vKey stays blank, which is how a
        // loaded and unedited row looks.
        grid->setCellStoredValue(u"vKey"_s, row, Variant(std::int32_t(key)));
        logic.SetVALTag(u"x"_s, row, x);
        logic.SetVALTag(u"no連絡先"_s, row, Variant(std::int32_t(key)));
    }
    QString state(int row) const { return core::CStr(grid->CellValue(u"vKey"_s, row)); }
    // DelRow without a row number, InsRow, CpyRow and ChkEdtRw work on the active row, so this
    // decides their target.
    void activate(int row)
    {
        grid->setActiveRow(row);
        grid->setActiveCell(u"x"_s);
    }
};

TEST_F(RowsTest, DeletingFollowsTheTransitionTable)
{
    // ret is the requested action. Blank toggles a stored row between deleted and restored, 削除
    // deletes without ever restoring, and 復活 restores without ever deleting. A row with no stored
    // key is taken out of the grid instead of being marked.
    struct Case {
        bool stored;
        QString before;
        QString ret;
        QString after;  // "removed" when the row goes
        QString done;
    };
    const std::vector<Case> cases{
        {false, u""_s, u""_s, u"removed"_s, u"追加取消"_s},    {false, u"追加"_s, u"削除"_s, u"removed"_s, u"追加取消"_s},
        {false, u"除外"_s, u""_s, u"removed"_s, u"追加取消"_s}, {false, u"追加"_s, u"復活"_s, u"追加"_s, u"-"_s},
        {true, u""_s, u""_s, u"削除"_s, u"削除処理"_s},        {true, u"修正"_s, u"削除"_s, u"削除"_s, u"削除処理"_s},
        {true, u"追加"_s, u""_s, u"削除"_s, u"削除処理"_s},    {true, u""_s, u"復活"_s, u""_s, u"-"_s},
        {true, u"削除"_s, u""_s, u""_s, u"復活処理"_s},        {true, u"削除"_s, u"削除"_s, u"削除"_s, u"-"_s},
        {true, u"削除"_s, u"復活"_s, u""_s, u"復活処理"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.before + u" "_s + c.ret + u" stored "_s + QString::number(c.stored)).toStdString());
        SlipGrid fresh(&window);
        zDnp one([](const QString &) { return Variant(std::int32_t(1)); });
        one.cOn(fresh, write(slipgridtest::rowsLayout()), 1, QString(), QString());
        one.StNep(QString(), u"x,y"_s, u"x,y"_s);
        // Three rows put the tested row 1 in the middle, so a removal is seen as row 2 moving up
        // into its place.
        for (int i = 0; i < 3; ++i)
            fresh.AddRow(-1, true);
        if (c.stored)
            fresh.setCellStoredValue(u"vKey"_s, 1, Variant(std::int32_t(7)));
        // The same text in value and stored value makes the row unedited, which is why restoring
        // it gives a blank state and not 修正. The text also identifies the row: once it is removed,
        // row 1 no longer shows it.
        fresh.setCellValue(u"x"_s, 1, u"mark"_s);
        fresh.setCellStoredValue(u"x"_s, 1, u"mark"_s);
        fresh.setCellValue(u"vKey"_s, 1, c.before);
        // The dash is a preset that DelRow has to leave alone when the requested action does not
        // apply, as with 復活 on a row that is not deleted.
        QString done = u"-"_s;
        one.DelRow(done, c.ret, 1);
        EXPECT_EQ(done, c.done);
        if (c.after == u"removed") {
            EXPECT_EQ(fresh.RowCount(), 2);
            EXPECT_NE(fresh.CellValue(u"x"_s, 1), Variant(u"mark"_s));
        } else {
            EXPECT_EQ(fresh.RowCount(), 3);
            EXPECT_EQ(core::CStr(fresh.CellValue(u"vKey"_s, 1)), c.after);
        }
        // The flag has to be down again on each path, including those where DelRow changed
        // nothing.
        EXPECT_FALSE(one.bNEvn);
    }
}

TEST_F(RowsTest, DeletingAStoredRowTwiceRestoresItsColoursAndState)
{
    setUpRows(2);
    load(0, 5, u"a"_s);
    QString done;
    logic.DelRow(done);
    EXPECT_EQ(state(0), u"削除"_s);
    // The Pick properties answer for the row and cell chosen here, so both setters come before the
    // reads.
    grid->setPickRow(0);
    grid->setPickCellName(u"x"_s);
    EXPECT_EQ(grid->PickBackColor(), qint64(kDeletedRow));
    EXPECT_TRUE(grid->PickLocked());
    EXPECT_FALSE(grid->PickEnterable());
    // The end cell reports -1 and not the deleted-row colour, so the paint stops short of it.
    grid->setPickCellName(u"dEnd"_s);
    EXPECT_EQ(grid->PickBackColor(), -1);

    logic.DelRow(done);
    EXPECT_EQ(done, u"復活処理"_s);
    EXPECT_EQ(state(0), u""_s);
    grid->setPickCellName(u"x"_s);
    EXPECT_EQ(grid->PickBackColor(), qint64(grid->Cells().Item(u"x"_s)->BackColor));
    EXPECT_FALSE(grid->PickLocked());
    EXPECT_TRUE(grid->PickEnterable());

    // Edited before the delete: the restored row is "修正".
    logic.StVAL(u"x"_s, 0, u"b"_s);
    // The first call marks the row deleted and the second restores it. The state is then derived
    // again from x, where "b" differs from the stored "a".
    logic.DelRow(done);
    logic.DelRow(done);
    EXPECT_EQ(state(0), u"修正"_s);
}

// No key is stored here, so the row counts as new and is removed, not marked. The grid still ends
// with one row, a blank one in its place.
TEST_F(RowsTest, RemovingTheOnlyNewRowLeavesOneBlankRow)
{
    setUpRows(1);
    logic.StVAL(u"x"_s, 0, u"typed"_s);
    logic.StVAL(u"no連絡先"_s, 0, Variant(std::int32_t(3)));
    QString done;
    logic.DelRow(done);
    EXPECT_EQ(done, u"追加取消"_s);
    EXPECT_EQ(grid->RowCount(), 1);
    EXPECT_EQ(grid->CellValue(u"x"_s, 0), Variant());
    EXPECT_EQ(logic.memoryRowCount(), 1);
    // A cleared memory number reads as 0, while the cleared grid cell above reads as an empty
    // Variant.
    EXPECT_EQ(logic.vVal(u"no連絡先"_s, 0), Variant(std::int32_t(0)));
    EXPECT_EQ(grid->ActiveRow(), 0);
}

TEST_F(RowsTest, RemovingTheLastNewRowActivatesTheNewLastRow)
{
    setUpRows(3);
    // The numbers 10, 11 and 12 tell the memory rows apart after the removals.
    for (int row = 0; row < 3; ++row)
        logic.SetVALTag(u"no連絡先"_s, row, Variant(std::int32_t(row + 10)));
    activate(2);
    QString done;
    logic.DelRow(done);
    EXPECT_EQ(grid->RowCount(), 2);
    EXPECT_EQ(grid->ActiveRow(), 1);
    EXPECT_EQ(logic.memoryRowCount(), 2);
    // The memory rows moved with their rows.
    activate(0);
    // Removing row 0 moves the row numbered 11 up to index 0. If the grid and memory rows shifted
    // separately, this row would carry another row's number.
    logic.DelRow(done);
    EXPECT_EQ(logic.vVal(u"no連絡先"_s, 0), Variant(std::int32_t(11)));
}

TEST_F(RowsTest, InsertingABlankRowShiftsRowsAndMemoryRows)
{
    setUpRows(2);
    load(0, 5, u"a"_s);
    // The blank row takes the active position 0 and pushes the loaded row, with its memory number
    // 5, down to row 1.
    logic.InsRow();
    EXPECT_EQ(grid->RowCount(), 3);
    EXPECT_EQ(grid->ActiveRow(), 0);
    EXPECT_EQ(grid->CellValue(u"x"_s, 0), Variant());
    EXPECT_EQ(grid->CellValue(u"x"_s, 1), Variant(u"a"_s));
    EXPECT_EQ(logic.vVal(u"no連絡先"_s, 1), Variant(std::int32_t(5)));
    EXPECT_EQ(logic.vVal(u"no連絡先"_s, 0), Variant(std::int32_t(0)));
    grid->setPickRow(0);
    grid->setPickCellName(u"vKey"_s);
    // The literal is an unsigned int, so widening it keeps it positive (2147483664) and distinct
    // from the -1 that stands for no colour of its own.
    EXPECT_EQ(grid->PickBackColor(), qint64(0x80000010));
}

TEST_F(RowsTest, CopyingChoosesBetweenInsertingAndOverwriting)
{
    struct Case {
        int rows;
        bool nextStored;
        int source;
        int rowsAfter;
    };
    // Second-to-last: insert. Followed by a stored row: insert. Followed by a new row that is not
    // the last: overwrite. The last row: a row is added and takes the copy.
    for (const Case &c : {Case{3, false, 1, 4}, Case{4, true, 1, 5}, Case{4, false, 1, 4}, Case{2, false, 1, 3}}) {
        // Labels a failure with the row count and source row as digits: 31 means three rows,
        // copied from row 1.
        SCOPED_TRACE(c.rows * 10 + c.source);
        SlipGrid fresh(&window);
        zDnp one([](const QString &) { return Variant(std::int32_t(1)); });
        one.cOn(fresh, write(slipgridtest::rowsLayout()), 1, QString(), u"no明細,no連絡先"_s);
        for (int i = 0; i < c.rows; ++i)
            fresh.AddRow(-1, true);
        one.NewMemRow(c.rows - 1);
        if (c.nextStored && c.source + 1 < c.rows) {
            fresh.setCellStoredValue(u"vKey"_s, c.source + 1, Variant(std::int32_t(9)));
            // This text shows later whether the stored neighbour was pushed down or overwritten.
            fresh.setCellValue(u"x"_s, c.source + 1, u"kept"_s);
        }
        // Stored and displayed text differ on purpose: the copy must take the displayed one and
        // leave its own stored value empty, since it has not been saved.
        fresh.setCellStoredValue(u"x"_s, c.source, u"stored"_s);
        fresh.setCellValue(u"x"_s, c.source, u"copied"_s);
        // Two memory numbers with different fates: no連絡先 travels with the copy as 8, while no明細
        // starts again at 0.
        one.SetVALTag(u"no明細"_s, c.source, Variant(std::int32_t(4)));
        one.SetVALTag(u"no連絡先"_s, c.source, Variant(std::int32_t(8)));
        fresh.setActiveRow(c.source);
        fresh.setActiveCell(u"x"_s);
        one.CpyRow();
        // Inserting, overwriting and appending all put the copy directly below its source, here in
        // row 2.
        const int target = c.source + 1;
        EXPECT_EQ(fresh.RowCount(), c.rowsAfter);
        EXPECT_EQ(fresh.CellValue(u"x"_s, target), Variant(u"copied"_s));
        EXPECT_EQ(fresh.CellStoredValue(u"x"_s, target), Variant());
        EXPECT_EQ(core::CStr(fresh.CellValue(u"vKey"_s, target)), u"追加"_s);
        EXPECT_EQ(fresh.ActiveRow(), target);
        EXPECT_EQ(one.vVal(u"no連絡先"_s, target), Variant(std::int32_t(8)));
        EXPECT_EQ(one.vVal(u"no明細"_s, target), Variant(std::int32_t(0)));
        if (c.nextStored) {
            EXPECT_EQ(fresh.CellValue(u"x"_s, target + 1), Variant(u"kept"_s));
        }
        EXPECT_EQ(one.memoryRowCount(), std::max(c.rowsAfter, c.rows));
    }
}

TEST_F(RowsTest, StateDerivation)
{
    // For a row without a key, blanks, "0" and the number 0 count as nothing entered. For a stored
    // row x is compared with "loaded": a difference gives 修正, except that 追加 stays 追加, and
    // equality clears the state.
    struct Case {
        bool stored;
        QString before;
        Variant x;
        QString after;
    };
    const std::vector<Case> cases{
        {false, u""_s, u"0"_s, u""_s},        {false, u""_s, u"   "_s, u""_s},      {false, u""_s, u"a"_s, u"追加"_s},
        {false, u"追加"_s, Variant(), u""_s}, {false, u""_s, std::int32_t(0), u""_s},
        {true, u""_s, u"loaded"_s, u""_s},    {true, u""_s, u"changed"_s, u"修正"_s},
        {true, u"修正"_s, u"loaded"_s, u""_s}, {true, u"追加"_s, u"changed"_s, u"追加"_s},
        {true, u"追加"_s, u"loaded"_s, u""_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.before + u" "_s + core::CStr(c.x)).toStdString());
        setUpRows(1);
        if (c.stored)
            load(0, 5, u"loaded"_s);
        grid->setCellValue(u"vKey"_s, 0, c.before);
        grid->setCellValue(u"x"_s, 0, c.x);
        activate(0);
        logic.ChkEdtRw();
        EXPECT_EQ(state(0), c.after);
        EXPECT_FALSE(logic.bNEvn);
        // Emptying the grid lets the next setUpRows(1) start again with a single row at index 0.
        grid->ClearRows();
    }
}

TEST_F(RowsTest, StateDerivationSeesTypingAndMemoryAndWritesOnce)
{
    setUpRows(1);
    load(0, 5, u"a"_s);
    activate(0);
    int writes = 0;
    // Counts the changes signalled for the row marker, to show that an unchanged state is not
    // written again.
    QObject::connect(grid, &SlipGrid::Change, grid, [&](const QString &name, int) { writes += name == u"vKey"_s; });
    // While editing, the typed text is not yet in the cell, so the derivation has to look at the
    // edit text. Typing the stored "a" again clears the state.
    grid->setEditing(true);
    grid->setEditText(u"b"_s);
    logic.ChkEdtRw();
    EXPECT_EQ(state(0), u"修正"_s);
    grid->setEditText(u"a"_s);
    logic.ChkEdtRw();
    EXPECT_EQ(state(0), u""_s);
    grid->setEditing(false);
    // The memory value 6 now differs from the stored 5, which makes the row edited although x is
    // back at its stored text.
    logic.StVAL(u"no連絡先"_s, 0, Variant(std::int32_t(6)));
    logic.ChkEdtRw();
    logic.ChkEdtRw();
    EXPECT_EQ(state(0), u"修正"_s);
    // One write each for 修正, blank and 修正 again; the repeated call adds none.
    EXPECT_EQ(writes, 3);
    // On the row marker itself nothing is derived.
    grid->setActiveCell(u"vKey"_s);
    // The memory value matches its stored 5 again, so a derivation would clear the state. It stays
    // because vKey is the active cell.
    logic.StVAL(u"no連絡先"_s, 0, Variant(std::int32_t(5)));
    logic.ChkEdtRw();
    EXPECT_EQ(state(0), u"修正"_s);
}

TEST_F(RowsTest, RowsAreAddedUpToACountAndNeverRemoved)
{
    setUpRows(2);
    logic.StMxRws(5);
    EXPECT_EQ(grid->RowCount(), 5);
    // At least five: there may be more memory rows than grid rows.
    EXPECT_GE(logic.memoryRowCount(), 5);
    logic.StMxRws(3);
    EXPECT_EQ(grid->RowCount(), 5);
}

TEST_F(RowsTest, MemoryColumnsJoinTheStatementByState)
{
    setUpRows(1);
    // SetVALTag sets value and stored value alike, StVAL the value alone. So no明細 is unchanged at
    // 1, while no連絡先 is 3 against a stored 2.
    logic.SetVALTag(u"no明細"_s, 0, Variant(std::int32_t(1)));
    logic.SetVALTag(u"no連絡先"_s, 0, Variant(std::int32_t(2)));
    logic.StVAL(u"no連絡先"_s, 0, Variant(std::int32_t(3)));
    logic.StVAL(u"_tmp"_s, 0, u"never"_s);
    struct Case {
        QString state;
        QString sql;
    };
    // The Insert takes both numbers, the Update just the changed one, and _tmp stays out of both
    // although it holds a value.
    for (const Case &c : {Case{u"追加"_s, u"Insert Into kt連絡先 (no明細, no連絡先) ValueS (1, 3) "_s},
                          Case{u"修正"_s, u"Update kt連絡先 Set no連絡先 = 3 Where no個人 = 1"_s},
                          Case{u"削除"_s, u""_s}, Case{u"除外"_s, u""_s}}) {
        tSQL statement;
        // 削除 and 除外 also begin an Insert, but UdtMemDB adds no column for them, and the text comes
        // out empty.
        if (c.state == u"修正"_s)
            statement.UDT(u"kt連絡先"_s);
        else
            statement.INS(u"kt連絡先"_s);
        logic.UdtMemDB(c.state, 0, statement);
        if (c.state == u"修正"_s)
            statement.WHR(u"no個人"_s, Variant(std::int32_t(1)));
        EXPECT_EQ(statement.QsGtSQL(), c.sql) << c.state.toStdString();
    }
}

TEST_F(RowsTest, MemoryNamesAreFoundWholeAndWithoutRegardToCase)
{
    setUpRows(1);
    EXPECT_TRUE(logic.bMemCL(u"NO連絡先"_s));
    // The sort column is not in the list given to setUpRows, yet it counts as a memory name
    // through Sys::sCol並順, which the base fixture sets.
    EXPECT_TRUE(logic.bMemCL(u"gs並順"_s));
    EXPECT_FALSE(logic.bMemCL(u"no連絡"_s));
    EXPECT_FALSE(logic.bMemCL(u"連絡先"_s));
    EXPECT_FALSE(logic.bMemCL(QString()));
}

// The sort order lives in the row's end cell whatever the case of its name's letters; another
// name of its length is a name of its own.
TEST_F(RowsTest, TheSortOrderIsReadAndWrittenUnderAnyCaseOfItsName)
{
    setUpRows(1);
    logic.StVAL(u"GS並順"_s, 0, 2.5);
    EXPECT_EQ(logic.vVal(u"gs並順"_s, 0), Variant(2.5));
    EXPECT_EQ(logic.vVal(u"Gs並順"_s, 0), Variant(2.5));
    // Checks that the value does not leak to this name, and leaves open what an unknown name
    // returns.
    EXPECT_NE(logic.vVal(u"gs並列"_s, 0), Variant(2.5));
}

}  // namespace
}  // namespace sliptest

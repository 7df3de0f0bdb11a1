// The cursor: Enter over the entry order, arrows over the cell map, jumps, the row marker,
// cell positions, and cell locks.
#include "tests/slip/SlipTestSupport.h"

#include "platform/win/Twips.h"

#include <cmath>

namespace sliptest {
namespace {

using core::Variant;

// Map places: sza 1>1, szb 1>2, szlate 1>4, szc 2>1, sze 2>3, szd 3>2, dEnd 4>3. szlate comes
// after dEnd in the tab order.
QByteArray cursorLayout()
{
    // The distinct y values 0, 30, 60 and 90 become map rows 1 to 4, and the distinct x values 0,
    // 50, 100 and 150 columns 1 to 4. That leaves holes such as 1>3 and 2>2, which the arrow tests
    // rely on. Tab order and position disagree for szd and sze.
    return slipgridtest::layoutText(u"record"_s, uR"(<cells>
    <cell name="sza" x="0" y="0" w="40" h="20" tabIndex="0"/>
    <cell name="szb" x="50" y="0" w="40" h="20" tabIndex="1"/>
    <cell name="szc" x="0" y="30" w="40" h="20" tabIndex="2"/>
    <cell name="szd" x="50" y="60" w="40" h="20" tabIndex="3"/>
    <cell name="sze" x="100" y="30" w="40" h="20" tabIndex="4"/>
    <cell name="dEnd" x="100" y="90" w="10" h="10" tabIndex="5"/>
    <cell name="szlate" x="150" y="0" w="40" h="20" tabIndex="6"/>
  </cells>)"_s);
}

// Fixture with a shown one-row slip and the cursor on sza. The tests set off from this state, and
// the loops put the cursor back to sza before each case.
class CursorTest : public SlipTest {
protected:
    void SetUp() override
    {
        logic.cOn(*grid, write(cursorLayout()), 0, QString(), u"no備考"_s);
        grid->AddRow(-1, true);
        window.show();
        grid->setActiveRow(0);
        grid->setActiveCell(u"sza"_s);
        // The first of the two field lists is in reverse order, so a test can tell that the entry
        // order comes from the tab indexes and not from this list.
        logic.StNep(QString(), u"szlate,sze,szd,szc,szb,sza"_s, u"sza,szb,szc,szd,sze,szlate"_s);
        QString first;
        logic.GtCeInfo(first);
    }
};

TEST_F(CursorTest, EntryOrderFollowsTabIndexAndEndsAtTheEndCell)
{
    // The order stops short of dEnd at index 5, which leaves out szlate at index 6. The input list
    // below still has it.
    EXPECT_EQ(logic.entryOrderText(), u"sza\t0\rszb\t1\rszc\t2\rszd\t3\rsze\t4\r"_s);
    EXPECT_EQ(logic.inputList().last(), u"szlate"_s);
}

TEST_F(CursorTest, EnterWalksTheEntryOrder)
{
    struct Case {
        QString from;
        bool forward;
        QString passThrough;
        QString protect;  // a cell painted with the protected colour
        QString to;
    };
    // Pass-through and protected cells are both skipped: from szc, with szd passed and sze
    // protected, Enter lands on dEnd. The pass-through name may differ in case. Going back from
    // the first cell stays there, and szlate, which is outside the order, stays where it is.
    const std::vector<Case> cases{
        {u"sza"_s, true, {}, {}, u"szb"_s},          {u"sze"_s, true, {}, {}, u"dEnd"_s},
        {u"szc"_s, true, u"szd"_s, u"sze"_s, u"dEnd"_s}, {u"szb"_s, true, u"SZC"_s, {}, u"szd"_s},
        {u"sza"_s, false, {}, {}, u"sza"_s},         {u"szc"_s, false, {}, {}, u"szb"_s},
        {u"szc"_s, false, u"szb"_s, {}, u"sza"_s},    {u"szc"_s, false, {}, u"szb"_s, u"sza"_s},
        {u"szlate"_s, true, {}, {}, u"szlate"_s},    {u"sb明細"_s, true, {}, {}, u"sza"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.from + u" "_s + c.passThrough + u" "_s + c.protect).toStdString());
        // Undoes the colour of the case before; szb and sze are the two cells that the table
        // protects.
        for (const QString &name : {u"szb"_s, u"sze"_s})
            grid->Cells().Item(name)->BackColor = 16056318;
        if (!c.protect.isEmpty())
            grid->Cells().Item(c.protect)->BackColor = 16054261;
        logic.setPassThrough(c.passThrough);
        grid->setActiveCell(u"sza"_s);
        // sb明細 has no cell in this layout, so the cursor is left on sza for that case.
        if (c.from != u"sza"_s && grid->Cells().Item(c.from))
            grid->setActiveCell(c.from);
        logic.CurMovEnt(c.forward, c.from);
        EXPECT_EQ(grid->ActiveCell(), c.to);
    }
}

TEST_F(CursorTest, ArrowsWalkTheCellMap)
{
    struct Case {
        QString from;
        std::int16_t key;
        bool fit;
        QString locked;
        QString to;  // empty: no move
    };
    // Keys 37 to 40 are left, up, right and down. Down from szb at 1>2 meets the hole 2>2: without
    // the fit flag it takes szc in the same row, with it the move stays in column 2 and reaches
    // szd at 3>2. Right from szb jumps the hole 1>3 to szlate. A locked szc sends Down from sza on
    // to szd.
    const std::vector<Case> cases{
        {u"sza"_s, 39, false, {}, u"szb"_s},    {u"szb"_s, 40, false, {}, u"szc"_s},
        {u"szb"_s, 40, true, {}, u"szd"_s},     {u"szc"_s, 39, false, {}, u"sze"_s},
        {u"szb"_s, 39, false, {}, u"szlate"_s}, {u"szlate"_s, 39, false, {}, {}},
        {u"sza"_s, 38, false, {}, {}},          {u"sza"_s, 37, false, {}, {}},
        {u"dEnd"_s, 40, false, {}, {}},         {u"sza"_s, 40, false, u"szc"_s, u"szd"_s},
        {u"sze"_s, 38, false, {}, u"szb"_s},    {u"sze"_s, 38, true, {}, {}},
        {u"nothing"_s, 40, false, {}, {}},      {u"sza"_s, 13, false, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.from + u" "_s + QString::number(c.key) + u" fit "_s + QString::number(c.fit)).toStdString());
        // Also unlocks szc again when the case names no locked cell.
        for (const QString &name : {u"szc"_s})
            grid->Cells().Item(name)->Locked = name == c.locked;
        logic.setFitCol(c.fit);
        grid->setActiveCell(u"sza"_s);
        bool moved = false;
        // The start is passed by name and can differ from the active cell. The cursor stands on
        // sza beforehand, so a case without a move must leave it there.
        QString cell = c.from;
        logic.CurMov(c.key, moved, cell);
        EXPECT_EQ(moved, !c.to.isEmpty());
        EXPECT_EQ(grid->ActiveCell(), c.to.isEmpty() ? u"sza"_s : c.to);
    }
}

TEST_F(CursorTest, DownFromTheRightCellOfThreeMovesOnlyWithoutTheFitColumnFlag)
{
    SlipGrid fresh(&window);
    // The callback answers 1 to whatever is asked, so the slip needs no settings of its own.
    zDnp one([](const QString &) { return Variant(std::int32_t(1)); });
    one.cOn(fresh, write(slipgridtest::layoutText(u"record"_s, uR"(<cells>
    <cell name="a" x="10" y="5" w="40" h="20"/><cell name="b" x="50" y="5" w="40" h="20"/>
    <cell name="c" x="10" y="30" w="40" h="20"/><cell name="dEnd" x="10" y="5" w="10" h="10"/></cells>)"_s)), 0, QString(), QString());
    fresh.AddRow(-1, true);
    fresh.setActiveRow(0);
    one.StNep(QString(), u"a,b,c"_s, u"a,b,c"_s);
    QString first;
    one.GtCeInfo(first);
    // Below b there is no cell in its column. Without the flag Down falls back to c at the left,
    // with it the cursor stays on b.
    for (const bool fit : {false, true}) {
        one.setFitCol(fit);
        fresh.setActiveCell(u"b"_s);
        bool moved = false;
        QString cell = u"b"_s;
        one.CurMov(40, moved, cell);
        EXPECT_EQ(fresh.ActiveCell(), fit ? u"b"_s : u"c"_s);
    }
}

TEST_F(CursorTest, JumpsAndNextInputCell)
{
    logic.ActCell(u"szd"_s);
    EXPECT_EQ(grid->ActiveCell(), u"szd"_s);
    // A memory column has no cell to jump to, so the cursor stays.
    logic.ActCell(u"no備考"_s);
    EXPECT_EQ(grid->ActiveCell(), u"szd"_s);
    QString name = u"szb"_s;
    logic.StNxtKy(name);
    EXPECT_EQ(name, u"szc"_s);
    // szlate is not in the entry order, so there is no next cell and the name comes back
    // unchanged.
    name = u"szlate"_s;
    logic.StNxtKy(name);
    EXPECT_EQ(name, u"szlate"_s);
}

TEST_F(CursorTest, CellPositionIsInTwipsOfTheView)
{
    grid->move(10, 20);
    grid->setActiveCell(u"sze"_s);
    std::int32_t top = 0, left = 0, height = 0, width = 0;
    logic.GtCllPs(top, left, height, &width);
    // Measured over 100 pixels, so that rounding a single pixel does not add up in the products
    // below.
    const double perPixel = platform::win::pixelsToTwips(100, grid) / 100.0;
    // Positions include the grid's own offset in the window: 20 for the grid and 30 for the cell
    // make 50 pixels from the top.
    EXPECT_EQ(top, std::lround((20 + 30) * perPixel));
    EXPECT_EQ(left, std::lround((10 + 100) * perPixel));
    EXPECT_EQ(height, std::lround(20 * perPixel));
    EXPECT_EQ(width, std::lround(40 * perPixel));
    std::int32_t colour = 0;
    QString text;
    grid->Cells().Item(u"szd"_s)->BackColor = 0x123456;
    grid->setCellValue(u"szd"_s, 0, u"値"_s);
    // Unlike GtCllPs this takes the cell by name, so szd is measured while sze is still the active
    // cell.
    logic.GtCllPsF(u"szd"_s, top, left, height, width, colour, text);
    EXPECT_EQ(top, std::lround((20 + 60) * perPixel));
    EXPECT_EQ(left, std::lround((10 + 50) * perPixel));
    EXPECT_EQ(colour, 0x123456);
    EXPECT_EQ(text, u"値"_s);
    // And back: a point inside the cell names it.
    float y = float(std::lround((30 + 5) * perPixel)), x = float(std::lround((100 + 5) * perPixel));
    // Starts at a value that no row has, to show that it is written.
    std::int32_t row = -5;
    QString name;
    logic.GtCllKy(y, x, row, name);
    EXPECT_EQ(name, u"sze"_s);
    EXPECT_EQ(row, 0);
}

TEST_F(CursorTest, LocksAsTheCursorSeesThem)
{
    struct Case {
        QString name;
        bool locked;
    };
    grid->Cells().Item(u"szc"_s)->Locked = true;
    // Without a tab stop the cell counts as locked for the cursor, although its Locked flag is not
    // set.
    grid->Cells().Item(u"szd"_s)->TabStop = false;
    for (const Case &c : {Case{u"dEnd"_s, false}, Case{u"no備考"_s, true}, Case{u"gs並順"_s, true}, Case{u"szc"_s, true},
                          Case{u"szd"_s, true}, Case{u"sza"_s, false}}) {
        // Preset to the wrong answer, so a call that leaves it alone fails.
        bool locked = !c.locked;
        QString name = c.name;
        logic.GtLock(locked, name);
        EXPECT_EQ(locked, c.locked) << c.name.toStdString();
    }
    // With no active cell and no name there is nothing to be locked.
    grid->setActiveCell(QString());
    bool locked = true;
    QString name;
    logic.GtLock(locked, name);
    EXPECT_FALSE(locked);
}

TEST_F(CursorTest, CellLockByListAndByRow)
{
    grid->AddRow(-1, true);
    QString list = u"szb, szc"_s;
    // Row -1 means no particular row. With an editable header the lock then falls on the active
    // row 0 alone, and the list is handed back without its blank.
    logic.setCellLock(-1, list, true);
    EXPECT_EQ(list, u"szb,szc"_s);
    for (const QString &name : {u"szb"_s, u"szc"_s}) {
        grid->setPickCellName(name);
        grid->setPickRow(0);
        EXPECT_TRUE(grid->PickLocked());
        EXPECT_FALSE(grid->PickEnterable());
        EXPECT_EQ(grid->PickBackColor(), 16054261);
        grid->setPickRow(1);
        EXPECT_FALSE(grid->PickLocked()) << "an editable header locks the cursor's row only";
    }
    // The lock sits on the row's cell, not on the column's definition.
    EXPECT_FALSE(grid->Cells().Item(u"szb"_s)->Locked);
    EXPECT_FALSE(logic.bNEvn);

    // At this protect level the same call locks the cell definition itself, so row 1 is locked as
    // well.
    grid->setProtectLevel(3);
    QString one = u"szd"_s;
    logic.setCellLock(-1, one, true);
    EXPECT_TRUE(grid->Cells().Item(u"szd"_s)->Locked);
    grid->setPickCellName(u"szd"_s);
    grid->setPickRow(1);
    EXPECT_TRUE(grid->PickLocked());
    // A row number overrides the definition's lock for that row, and the colour returns to that of
    // an enterable cell.
    logic.setCellLock(1, one, false);
    EXPECT_FALSE(grid->PickLocked());
    EXPECT_EQ(grid->PickBackColor(), 16056318);
}

TEST_F(CursorTest, RowMarkerMovesAndAddsTheMissingRow)
{
    SlipGrid rows(&window);
    zDnp one([](const QString &) { return Variant(std::int32_t(1)); });
    one.cOn(rows, write(slipgridtest::rowsLayout()), 1, QString(), QString());
    rows.AddRow(-1, true);
    rows.AddRow(-1, true);
    std::int32_t old = -1;
    // Rows 0 and 1 exist, so asking for row 2 makes MoveRw add one. The old row comes back as 2,
    // ready for the next call.
    one.MoveRw(old, 2);
    EXPECT_EQ(rows.RowCount(), 3);
    EXPECT_EQ(old, 2);
    rows.setPickCellName(u"vKey"_s);
    rows.setPickRow(2);
    EXPECT_EQ(rows.PickBackColor(), 0x80000010);
    rows.setPickRow(0);
    // Here -1 means that the row has no colour of its own.
    EXPECT_EQ(rows.PickBackColor(), -1);
    // With the cursor: the old row loses its marker and the cursor follows.
    rows.setActiveRow(2);
    rows.setActiveCell(u"x"_s);
    // Uses the row left in old by the first call to find the marker it has to take off; the last
    // argument makes the active row follow.
    one.MoveRw(old, 0, true);
    EXPECT_EQ(rows.ActiveRow(), 0);
    rows.setPickRow(2);
    EXPECT_EQ(rows.PickBackColor(), 0x8000000A);
}

}  // namespace
}  // namespace sliptest

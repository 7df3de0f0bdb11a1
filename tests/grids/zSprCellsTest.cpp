// Cell access through the helper: default addresses, stored values, moving to the first open
// cell, locks, state colours per row, striping, and the no-events flag held for a scope.
#include "grids/zSpr.h"

#include "core/Convert.h"
#include "core/Sys.h"

#include "tests/platform/spread/SpreadTestSupport.h"

#include <gtest/gtest.h>

using namespace spreadtest;
using grids::zSpr;

namespace {

struct BoundGrid {
    explicit BoundGrid(int kind = 11, int cols = 6, int rows = 8) : f(cols, rows) { spr.cOn(&f.grid, std::int16_t(kind)); }
    GridFixture f;
    zSpr spr;
};

}  // namespace

TEST(zSprCells, readingFallsBackToTheRememberedRowThenTheActiveCellAndWritesTheAddressBack)
{
    BoundGrid b;
    for (int row = 1; row <= 8; ++row) {
        for (int col = 1; col <= 6; ++col)
            b.f.grid.setText(col, row, QStringLiteral("%1:%2").arg(col).arg(row));
    }
    b.f.grid.setActiveCell(3, 2);
    // Zero means the address is not given. The call fills both variables with the cell it used, so
    // they have to be set back to 0 before the next default read.
    int col = 0;
    int row = 0;
    EXPECT_EQ(b.spr.vGtTxt(col, row).stringValue(), QStringLiteral("3:2"));
    EXPECT_EQ(col, 3);
    EXPECT_EQ(row, 2);
    // The remembered row wins over the active row 2, but the column still comes from the active
    // cell. That makes the result 3:6.
    b.spr.nTmpRow = 6;
    col = 0;
    row = 0;
    EXPECT_EQ(b.spr.vGtTxt(col, row).stringValue(), QStringLiteral("3:6"));
    EXPECT_EQ(row, 6);

    b.f.grid.setColumnHeader(3, QStringLiteral("  名前 "));
    col = 3;
    row = 0;
    // With the two flags set, row 0 means the header itself and is not replaced by the remembered
    // row 6. The header text comes back without its outer spaces.
    EXPECT_EQ(b.spr.vGtTxt(col, row, true, true).stringValue(), QStringLiteral("名前"));
    EXPECT_EQ(row, 0);
}

TEST(zSprCells, actnActivatesTheFirstUnlockedCellToTheRight)
{
    BoundGrid b;
    // spLock takes first and last column, then first and last row. With columns 2 and 3 of row 5
    // locked, a start at column 2 moves on to column 4.
    b.spr.spLock(2, 3, 5, 5, true);
    b.spr.Actn(2, 5, 0);
    EXPECT_EQ(b.f.grid.activeCol(), 4);
    EXPECT_EQ(b.f.grid.activeRow(), 5);
    EXPECT_EQ(b.spr.nTmpRow, 5);

    // Now no cell from column 2 to the last column is open in row 4, so Actn falls back to the
    // column it was given.
    b.spr.spLock(2, 6, 4, 4, true);
    b.spr.Actn(2, 4, 0);
    EXPECT_EQ(b.f.grid.activeCol(), 2);
    EXPECT_EQ(b.f.grid.activeRow(), 4);

    b.spr.Actn(4, 0, 0);  // row 0: the remembered row
    EXPECT_EQ(b.f.grid.activeRow(), 4);
}

TEST(zSprCells, actnWithAnActionCodeSelectsWithoutRememberingTheRow)
{
    BoundGrid b;
    b.spr.nTmpRow = 3;
    b.spr.Actn(-1, 1, 2);
    EXPECT_EQ(b.spr.nTmpRow, 3);
    EXPECT_EQ(b.f.grid.selectionBlock(0), (Block{-1, 1, -1, 1}));
}

TEST(zSprCells, aColumnOfWidthZeroCountsAsLocked)
{
    BoundGrid b;
    b.f.grid.setColWidth(2, 0);
    // Unlocks the cell explicitly, so only the zero width can make bGtLck answer true for column
    // 2. Column 3 then shows the plain lock in both states.
    b.spr.spLock(2, 2, 1, 1, false);
    int col = 2;
    int row = 1;
    EXPECT_TRUE(b.spr.bGtLck(col, row));
    col = 3;
    EXPECT_FALSE(b.spr.bGtLck(col, row));
    b.spr.spLock(3, 3, 1, 1, true);
    EXPECT_TRUE(b.spr.bGtLck(col, row));
}

TEST(zSprCells, backgroundsOtherThanWhiteGetLightGreyBordersAroundEveryCell)
{
    BoundGrid b(0);  // top and bottom borders only
    // A copy, not a reference, because BckClr may replace the border being compared. Kind 0 is
    // used as its border differs from the outline expected later.
    const Border kindBorder = *b.f.grid.style(2, 2).border;
    // 16777215 is 0xFFFFFF, white, and leaves the border alone. The second call paints 255 and
    // must add an outline in 12632256, which is 0xC0C0C0. Cell 3:3 lies outside the range and
    // keeps its border.
    b.spr.BckClr(1, 2, 1, 2, 16777215);
    EXPECT_EQ(b.f.grid.backColor(2, 2), 16777215u);
    EXPECT_EQ(*b.f.grid.style(2, 2).border, kindBorder);
    b.spr.BckClr(1, 2, 1, 2, 255);
    EXPECT_EQ(b.f.grid.backColor(1, 1), 255u);
    EXPECT_EQ(*b.f.grid.style(2, 2).border, (Border{BorderOutline, 12632256, BorderStyle::Solid}));
    EXPECT_EQ(*b.f.grid.style(3, 3).border, kindBorder);
}

TEST(zSprCells, rowColoursByDigitAndBackToTheSavedColumnColours)
{
    BoundGrid b;
    // Row -1 addresses the whole column. Each column gets its own colour, 100 plus its number, so
    // a colour read later tells which column it belongs to: 106 is column 6.
    for (int col = 1; col <= 6; ++col)
        b.spr.BckClr(col, col, -1, -1, Color(100 + col));
    // Saves the column colours from column 3 on. This has to come before the digits are applied,
    // as the call without digits further down restores from what was saved here.
    b.spr.GtCLClr(3);
    // One digit per column, starting at column 3: 2 gives column 3 Cep, 1 gives column 4 Nep, 3
    // gives column 5 Lok with a lock, and 9 leaves column 6 as it is. Column 2 lies before the
    // start and is not touched.
    b.spr.StCLClr(3, 7, QStringLiteral("2139"));
    EXPECT_EQ(b.f.grid.backColor(3, 7), b.spr.nSprClr(QStringLiteral("Cep")));
    EXPECT_EQ(b.f.grid.backColor(4, 7), b.spr.nSprClr(QStringLiteral("Nep")));
    EXPECT_EQ(b.f.grid.backColor(5, 7), b.spr.nSprClr(QStringLiteral("Lok")));
    EXPECT_TRUE(b.f.grid.locked(5, 7));
    EXPECT_FALSE(b.f.grid.locked(4, 7));
    EXPECT_EQ(b.f.grid.backColor(6, 7), 106u);  // not 1 to 3: colour kept, cell open
    EXPECT_FALSE(b.f.grid.locked(6, 7));
    EXPECT_EQ(b.f.grid.backColor(2, 7), 102u);

    b.spr.StCLClr(3, 7);
    for (int col = 3; col <= 6; ++col)
        EXPECT_EQ(b.f.grid.backColor(col, 7), Color(100 + col)) << col;
}

TEST(zSprCells, tallRowsOfTheListTableAreStripedOnEvenRowsOnly)
{
    // The cases sit on both sides of the rule: kind 10 is striped at height 12 but not at 11.5,
    // and kind 11 is not striped even at 14.
    const std::tuple<int, float, bool> cases[] = {{10, 12, true}, {10, 11.5f, false}, {11, 14, false}};
    for (const auto &[kind, height, striped] : cases) {
        BoundGrid b(kind);
        // A text colour set beforehand shows that striping changes the background only.
        b.spr.FrClr(1, 6, 1, 8, 255);
        b.spr.RwHeight(height);
        EXPECT_EQ(b.spr.striped(), striped) << kind << " " << height;
        EXPECT_EQ(b.f.grid.rowHeight(5), height);
        EXPECT_EQ(b.f.grid.backColor(1, 4) == 14213340u, striped);
        EXPECT_NE(b.f.grid.backColor(1, 3), 14213340u);
        EXPECT_EQ(b.f.grid.foreColor(1, 4), 255u);
    }
}

TEST(zSprCells, sizesReadZeroUntilStartUpHasBegun)
{
    BoundGrid b;
    // bRun is shared by the whole process, so its value is kept and put back at the end for the
    // tests that follow.
    const bool running = Sys::bRun;
    Sys::bRun = false;
    EXPECT_EQ(b.spr.MxRws(), 0);
    EXPECT_EQ(b.spr.MxCls(), 0);
    Sys::bRun = true;
    b.spr.setMxRws(20);
    EXPECT_EQ(b.spr.MxRws(), 20);
    EXPECT_EQ(b.spr.MxCls(), 6);
    Sys::bRun = running;
}

TEST(zSprCells, theHelpersOwnChangesNeverClearAViewsNoEventsScope)
{
    BoundGrid b;
    bool seenDuring = false;
    b.f.grid.setText(2, 2, QStringLiteral("x"));
    {
        // The three calls below may raise the flag for their own changes, but must put back the
        // state they found instead of clearing it. The flag is therefore read inside the scope,
        // after the last of them, and falls only when view is destroyed.
        zSpr::NoEvents view(b.spr);
        b.spr.vStTxt(2, 2, QStringLiteral("y"));
        b.spr.BlkClear(1, 6, 1, 8);
        b.spr.Actn(1, 1, 0);
        seenDuring = b.spr.bNEvn;
    }
    EXPECT_TRUE(seenDuring);
    EXPECT_FALSE(b.spr.bNEvn);
    EXPECT_TRUE(b.f.grid.cellValue(2, 2).isEmpty());
}

TEST(zSprCells, blockClearEmptiesLockedCellsAndKeepsTheirLooks)
{
    BoundGrid b;
    b.f.grid.setText(2, 2, QStringLiteral("x"));
    // The lock and the colour are set before the clear to prove two things: a lock does not
    // protect the contents from BlkClear, and neither lock nor colour is lost with the text.
    b.spr.spLock(2, 2, 2, 2, true);
    b.spr.BckClr(2, 2, 2, 2, 255);
    b.spr.BlkClear(1, 3, 1, 3);
    EXPECT_TRUE(b.f.grid.cellValue(2, 2).isEmpty());
    EXPECT_TRUE(b.f.grid.locked(2, 2));
    EXPECT_EQ(b.f.grid.backColor(2, 2), 255u);
}

// The stored value reads back the same number as the text shown, without the formatting.
TEST(zSprCells, theStoredValueReadsTheSameNumberAsTheShownText)
{
    BoundGrid b;
    CellStyle number;
    number.type = CellType::Number;
    number.separator = true;
    b.f.grid.setStyle({1, kAll, 1, kAll}, number);
    CellStyle flag;
    flag.type = CellType::CheckBox;
    flag.threeState = true;
    b.f.grid.setStyle({2, kAll, 2, kAll}, flag);
    b.f.grid.setValue(1, 1, core::Variant(std::int32_t(12345)));
    b.f.grid.setValue(2, 1, core::Variant(std::int32_t(2)));
    b.f.grid.setValue(2, 2, core::Variant(std::int32_t(1)));
    b.f.grid.setText(3, 1, QStringLiteral("1001"));
    // Set and unset cells of a number, a check box and a plain text column. An unset cell must
    // convert to 0, and the check box must give its state, such as 2, through both reads.
    const struct {
        int col, row;
        std::int32_t number;
    } cells[] = {{1, 1, 12345}, {1, 2, 0}, {2, 1, 2}, {2, 2, 1}, {2, 3, 0}, {3, 1, 1001}, {3, 2, 0}};
    for (const auto &cell : cells) {
        SCOPED_TRACE(QStringLiteral("%1:%2").arg(cell.col).arg(cell.row).toStdString());
        // The reads take the address by reference and may write to it, so the constant table entry
        // is copied first.
        int col = cell.col, row = cell.row;
        EXPECT_EQ(core::CLng(b.spr.vGtVal(col, row)), cell.number);
        EXPECT_EQ(core::CLng(b.spr.vGtTxt(col, row)), cell.number);
    }
    int col = 1, row = 1;
    EXPECT_EQ(b.spr.vGtTxt(col, row).stringValue(), QStringLiteral("12,345"));
    // CLng turns an empty value into 0, so the loop above can't tell an unset cell from a stored
    // zero. These lines check the emptiness itself, also for column 99, past the last one.
    EXPECT_TRUE(b.spr.vGtVal(1, 2).isEmpty());
    EXPECT_TRUE(b.spr.vGtVal(99, 1).isEmpty());
}

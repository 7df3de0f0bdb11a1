// Rows, values, the addressed cell and geometry of the grid, as the engine reads and writes them.
#include "SlipFixtures.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace slipgridtest {
namespace {

using core::Variant;

TEST(GridModel, RowsKeepCurrentAndStoredValuesApartAndInsertWhereAsked)
{
    GridHost host(rowsLayout(), 2);
    SlipGrid &grid = *host.grid;
    grid.setCellValue(u"x"_s, 0, Variant(u"first"_s));
    // The capital X reaches the cell named x: cell names are matched without regard to case.
    grid.setCellValue(u"X"_s, 1, Variant(u"second"_s));
    grid.setCellStoredValue(u"x"_s, 1, Variant(u"stored"_s));
    // The second argument says whether the new row goes after the given one. From first, second
    // the two calls make first, new, new, second, so "second" and its stored value move from row 1
    // to row 3.
    grid.AddRow(1, false);  // before row 1
    grid.AddRow(0, true);   // after row 0
    ASSERT_EQ(grid.RowCount(), 4);
    EXPECT_EQ(grid.CellValue(u"x"_s, 0), Variant(u"first"_s));
    EXPECT_EQ(grid.CellValue(u"x"_s, 1), Variant());
    EXPECT_EQ(grid.CellValue(u"x"_s, 3), Variant(u"second"_s));
    EXPECT_EQ(grid.CellStoredValue(u"x"_s, 3), Variant(u"stored"_s));
    EXPECT_EQ(grid.CellStoredValue(u"x"_s, 0), Variant());
    // A row's values at once match the values cell by cell; a row never given a stored value
    // has an Empty one in every cell.
    for (int row = 0; row < grid.RowCount(); ++row) {
        // The flag picks the set of values: false for the current ones, true for the stored ones.
        const std::vector<Variant> current = grid.RowValues(row, false);
        const std::vector<Variant> stored = grid.RowValues(row, true);
        // ASSERT guards the indexing below, which needs one value for each cell of the layout.
        ASSERT_EQ(int(current.size()), grid.Cells().Count()) << row;
        ASSERT_EQ(int(stored.size()), grid.Cells().Count()) << row;
        for (int cell = 0; cell < grid.Cells().Count(); ++cell) {
            EXPECT_EQ(current[std::size_t(cell)], grid.CellValue(cell, row)) << row << " " << cell;
            EXPECT_EQ(stored[std::size_t(cell)], grid.CellStoredValue(cell, row)) << row << " " << cell;
        }
    }
    // Row 4 is one past the last of the four rows, and a row that does not exist gives an empty
    // list rather than a list of Empty values.
    EXPECT_TRUE(grid.RowValues(4, false).empty());
    // The rows below a deleted one move up, so "second" goes from row 3 to row 2 with its values.
    grid.DeleteRow(0);
    EXPECT_EQ(grid.CellValue(u"x"_s, 2), Variant(u"second"_s));
    // Values are kept as given: Empty, "" and 0 stay three values.
    grid.setCellValue(1, 0, Variant(u""_s));
    // Cells are also addressed by their index in the layout; here 1 is x and 2 is y.
    grid.setCellValue(2, 0, Variant(std::int32_t(0)));
    EXPECT_EQ(grid.CellValue(1, 0), Variant(u""_s));
    EXPECT_EQ(grid.CellValue(2, 0), Variant(std::int32_t(0)));
    // Reading a row or a cell name that does not exist gives Empty and is not an error.
    EXPECT_EQ(grid.CellValue(u"x"_s, 9), Variant());
    EXPECT_EQ(grid.CellValue(u"nothing"_s, 0), Variant());
    grid.ClearRows();
    // With no rows left there is nothing to be active, so the row falls back to -1 and the cell
    // name to an empty string.
    EXPECT_EQ(grid.RowCount(), 0);
    EXPECT_EQ(grid.ActiveRow(), -1);
    EXPECT_EQ(grid.ActiveCell(), QString());
}

// A value written as read is the current and the stored value until either is written again, in
// the first cells and past the 64th; cells inserted before them keep each value with its cell.
TEST(GridModel, AValueWrittenAsReadIsCurrentAndStoredUntilEitherIsWritten)
{
    for (const bool wide : {false, true}) {
        SCOPED_TRACE(wide ? "cells past the 64th" : "the first cells");
        GridHost host(rowsLayout(), 2);
        SlipGrid &grid = *host.grid;
        // Splitting cell 0 puts the new cells ahead of x and y and so pushes their indexes past
        // 64. It is done before any value is written, so this pass tests writing at high indexes.
        if (wide)
            grid.Cells().SplitEven(0, 70, 1);
        // Reads by name, so the same checks hold after a split has given the cells other indexes.
        const auto both = [&grid](const QString &name, int row) {
            return std::pair(grid.CellValue(name, row), grid.CellStoredValue(name, row));
        };
        // The index is looked up on each call for the same reason: one kept from before a split
        // would point at another cell.
        const auto write = [&grid](const QString &name, int row, const Variant &value) {
            grid.setCellValueAndStored(grid.Cells().indexOf(name), row, Variant(value));
        };
        write(u"x"_s, 0, Variant(u"read"_s));
        write(u"y"_s, 0, Variant(std::int32_t(5)));
        write(u"x"_s, 1, Variant(u"other"_s));
        EXPECT_EQ(both(u"x"_s, 0), std::pair(Variant(u"read"_s), Variant(u"read"_s)));
        EXPECT_EQ(both(u"y"_s, 0), std::pair(Variant(std::int32_t(5)), Variant(std::int32_t(5))));
        // dEnd was never written, so writing its neighbours as read must leave both of its values
        // Empty.
        EXPECT_EQ(both(u"dEnd"_s, 0), std::pair(Variant(), Variant()));
        // Typing changes the current value; the stored one keeps what was read.
        grid.setCellValue(u"x"_s, 0, Variant(u"typed"_s));
        EXPECT_EQ(both(u"x"_s, 0), std::pair(Variant(u"typed"_s), Variant(u"read"_s)));
        // A save writes the stored value; the current one stays.
        grid.setCellStoredValue(u"y"_s, 0, Variant(std::int32_t(6)));
        EXPECT_EQ(both(u"y"_s, 0), std::pair(Variant(std::int32_t(5)), Variant(std::int32_t(6))));
        // Read again over an edited cell.
        write(u"y"_s, 0, Variant(std::int32_t(7)));
        // Writing as read brings the two values together again, even though 5 and 6 had come apart
        // just before.
        EXPECT_EQ(both(u"y"_s, 0), std::pair(Variant(std::int32_t(7)), Variant(std::int32_t(7))));
        // Here the split comes after the writing, so values already held have to move with their
        // cells: x with two different values, y with one value for both.
        if (!wide) {
            grid.Cells().SplitEven(0, 3, 1);
            EXPECT_EQ(both(u"x"_s, 0), std::pair(Variant(u"typed"_s), Variant(u"read"_s)));
            EXPECT_EQ(both(u"y"_s, 0), std::pair(Variant(std::int32_t(7)), Variant(std::int32_t(7))));
            EXPECT_EQ(both(u"x"_s, 1), std::pair(Variant(u"other"_s), Variant(u"other"_s)));
            // A cell made by the split starts Empty in both values and takes over nothing from the
            // cells that moved.
            EXPECT_EQ(both(u"vKey_2"_s, 1), std::pair(Variant(), Variant()));
        }
        // The whole-row read has to agree with the single reads in this mixed state too, where
        // some cells hold one value for both and others hold two.
        for (int row = 0; row < grid.RowCount(); ++row) {
            const std::vector<Variant> stored = grid.RowValues(row, true);
            ASSERT_EQ(int(stored.size()), grid.Cells().Count()) << row;
            for (int cell = 0; cell < grid.Cells().Count(); ++cell)
                EXPECT_EQ(stored[std::size_t(cell)], grid.CellStoredValue(cell, row)) << row << " " << cell;
        }
    }
}

// Values read in place are the values a copy reads (row -1 the layout cell's own, nothing
// outside the grid), and a save taking the current value as the stored one through that
// reference leaves the current value as it was, shared or not, in the first cells and past the 64th.
TEST(GridModel, ValuesReadInPlaceMatchCopiesAndSurviveTakingThemAsStored)
{
    for (const bool wide : {false, true}) {
        SCOPED_TRACE(wide ? "cells past the 64th" : "the first cells");
        GridHost host(rowsLayout(), 3);
        SlipGrid &grid = *host.grid;
        if (wide)
            grid.Cells().SplitEven(0, 70, 1);
        // The indexes can be kept here, because the layout does not change after this point.
        const int x = grid.Cells().indexOf(u"x"_s);
        const int y = grid.Cells().indexOf(u"y"_s);
        // Three states are prepared: x in row 0 has one value written as both, x in row 1 has two
        // different values, and y in row 2 has a current value only.
        grid.setCellValueAndStored(x, 0, Variant(u"read"_s));
        grid.setCellValue(x, 1, Variant(u"typed"_s));
        grid.setCellStoredValue(x, 1, Variant(u"old"_s));
        grid.setCellValue(y, 2, Variant(std::int32_t(4)));
        // The edges of the addressing: the layout's own row -1, row 3 just past the three rows,
        // cell -1, and the index just past the last cell.
        const std::vector<std::pair<int, int>> places = {{x, -1}, {x, 3}, {-1, 0}, {grid.Cells().Count(), 0}};
        for (int row = 0; row < grid.RowCount(); ++row) {
            for (int cell = 0; cell < grid.Cells().Count(); ++cell) {
                EXPECT_EQ(grid.cellValueRef(cell, row), grid.CellValue(cell, row)) << row << " " << cell;
                EXPECT_EQ(grid.cellStoredValueRef(cell, row), grid.CellStoredValue(cell, row)) << row << " " << cell;
            }
        }
        // The copying getters serve as the measure, so the references must give the same answer at
        // the edges, Empty values included.
        for (const auto &[cell, row] : places) {
            EXPECT_EQ(grid.cellValueRef(cell, row), grid.CellValue(cell, row)) << row << " " << cell;
            EXPECT_EQ(grid.cellStoredValueRef(cell, row), grid.CellStoredValue(cell, row)) << row << " " << cell;
        }
        // Takes each state in turn: "read" is stored over itself, "typed" replaces "old", and 4
        // goes where no stored value was.
        for (const auto &[cell, row] : {std::pair(x, 0), std::pair(x, 1), std::pair(y, 2)}) {
            // A copy is taken on purpose; a reference would follow any damage to the cell, and the
            // comparison below would pass regardless.
            const Variant before = grid.CellValue(cell, row);
            // The argument refers to the grid's own value while the setter changes the same cell,
            // so this fails if the setter disturbs the current value before it has taken it over.
            grid.setCellStoredValue(cell, row, grid.cellValueRef(cell, row));
            EXPECT_EQ(grid.CellValue(cell, row), before) << row;
            EXPECT_EQ(grid.CellStoredValue(cell, row), before) << row;
        }
        // The stored value is a value of its own from then on.
        grid.setCellValue(x, 0, Variant(u"again"_s));
        // Row 0 now has a new current value, and the stored "read" must not follow it.
        EXPECT_EQ(grid.CellStoredValue(x, 0), Variant(u"read"_s));
    }
}

// Deleting several rows at once leaves the grid as deleting them one by one from the last does.
TEST(GridModel, DeleteRowsMatchesDeletingOneByOne)
{
    struct Case {
        const char *what;
        std::vector<int> rows;
        int activeRow;
    };
    // The row numbers mean the rows as they stood before the call. Of {4, 1, 9, 1, -1} in a
    // six-row grid only 4 and 1 name rows, and the repeated 1 must not remove a second row.
    const Case cases[] = {
        {"scattered, active after them", {1, 3, 4}, 5},
        {"unsorted with a repeat and one out of range", {4, 1, 9, 1, -1}, 2},
        {"the active row among them", {2, 3}, 3},
        {"the last rows with the active one", {4, 5}, 5},
        {"every row", {0, 1, 2, 3, 4, 5}, 0},
        {"none", {}, 4},
    };
    // The row number goes in as the current value and ten times that as the stored one, so each
    // survivor can be recognised. After rows 1, 3 and 4 are deleted, 0, 2 and 5 remain with 0, 20
    // and 50 stored.
    const auto filled = [](SlipGrid &grid, int activeRow) {
        for (int row = 0; row < grid.RowCount(); ++row) {
            grid.setCellValue(u"x"_s, row, Variant(row));
            grid.setCellStoredValue(u"x"_s, row, Variant(row * 10));
        }
        grid.setActiveCell(u"x"_s);
        grid.setActiveRow(activeRow);
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Two grids are filled alike; one gets the single call and the other the row-by-row
        // deletion that serves as the expected result.
        GridHost once(rowsLayout(), 6), oneByOne(rowsLayout(), 6);
        filled(*once.grid, c.activeRow);
        filled(*oneByOne.grid, c.activeRow);
        once.grid->DeleteRows(c.rows);
        std::vector<int> descending = c.rows;
        // Going from the last row to the first keeps the numbers still to come valid, since a
        // deletion shifts only the rows below it.
        std::sort(descending.begin(), descending.end(), std::greater<>());
        // Sorting has put repeats side by side, which std::unique needs. A second DeleteRow(1)
        // would otherwise remove the row that had just moved up into place 1.
        descending.erase(std::unique(descending.begin(), descending.end()), descending.end());
        for (int row : descending)
            oneByOne.grid->DeleteRow(row);
        // ASSERT, because the loop below uses the row count of one grid to read both.
        ASSERT_EQ(once.grid->RowCount(), oneByOne.grid->RowCount());
        // No fixed number is expected for the active row: wherever single deletions leave it is
        // the rule, also when the active row itself goes or no row is left.
        EXPECT_EQ(once.grid->ActiveRow(), oneByOne.grid->ActiveRow());
        for (int row = 0; row < once.grid->RowCount(); ++row) {
            EXPECT_EQ(once.grid->CellValue(u"x"_s, row), oneByOne.grid->CellValue(u"x"_s, row)) << row;
            EXPECT_EQ(once.grid->CellStoredValue(u"x"_s, row), oneByOne.grid->CellStoredValue(u"x"_s, row)) << row;
        }
    }
}

TEST(GridModel, WithoutRowsValuesGoToTheLayoutCell)
{
    // No row count is given, so the grid has no rows and no active row.
    GridHost host(recordLayout());
    SlipGrid &grid = *host.grid;
    EXPECT_EQ(grid.ActiveRow(), -1);
    // Row -1 stands for the layout cell itself: the value written there can be read from the
    // cell's Value as well as through CellValue.
    grid.setCellValue(u"a"_s, -1, Variant(u"値"_s));
    EXPECT_EQ(grid.Cells().Item(u"a"_s)->Value, Variant(u"値"_s));
    EXPECT_EQ(grid.CellValue(u"a"_s, -1), Variant(u"値"_s));
}

TEST(GridModel, PickAddressesOneCellOfOneRowAndRowSettingsOverrideTheLayout)
{
    GridHost host(rowsLayout(), 3);
    SlipGrid &grid = *host.grid;
    // The picked row and cell stay in force until they are set again, and the Pick calls that
    // follow act on the place where the two meet.
    grid.setPickRow(1);
    grid.setPickCellName(u"Y"_s);
    EXPECT_EQ(grid.PickCellIndex(), 2);
    // The name reads back in the layout's spelling, y, although it was set as Y.
    EXPECT_EQ(grid.PickCellName(), u"y"_s);
    EXPECT_EQ(grid.PickBackColor(), -1);  // nothing of the row's own yet
    EXPECT_TRUE(grid.PickEnterable());
    EXPECT_FALSE(grid.PickLocked());
    grid.setPickValue(Variant(std::int32_t(5)));
    grid.setPickStoredValue(Variant(std::int32_t(4)));
    grid.setPickBackColor(0xFFB9EB);
    grid.setPickLocked(true);
    grid.setPickEnterable(false);
    // Values set through the pick are the ordinary cell values, seen here by name and row.
    EXPECT_EQ(grid.CellValue(u"y"_s, 1), Variant(std::int32_t(5)));
    EXPECT_EQ(grid.CellStoredValue(u"y"_s, 1), Variant(std::int32_t(4)));
    EXPECT_EQ(grid.PickBackColor(), 0xFFB9EB);
    // The colour actually used for cell 2 in row 1 is the row's own one, which goes before the
    // layout's.
    EXPECT_EQ(grid.effectiveBackColor(2, 1), 0xFFB9EBu);
    EXPECT_TRUE(grid.PickLocked());
    EXPECT_FALSE(grid.PickEnterable());
    // Other rows still inherit from the layout cell, also after its settings change.
    grid.setPickRow(2);
    EXPECT_EQ(grid.PickBackColor(), -1);
    // Row 2 has no lock setting of its own, so it looks to the layout cell at the time of reading
    // and sees the change at once.
    grid.Cells().Item(u"y"_s)->Locked = true;
    EXPECT_TRUE(grid.PickLocked());
    // Back at row 1, writing -1 takes away the row's own colour, and the pick reads -1 again as it
    // did before one was set.
    grid.setPickRow(1);
    grid.setPickBackColor(-1);
    EXPECT_EQ(grid.PickBackColor(), -1);
    // vKey is locked and no tab stop by the template.
    grid.setPickCellIndex(0);
    EXPECT_TRUE(grid.PickLocked());
    EXPECT_FALSE(grid.PickEnterable());
}

TEST(GridModel, CellRectPlacesRowsUnderTheTitleBandFromTopRow)
{
    GridHost host(rowsLayout(), 20);
    SlipGrid &grid = *host.grid;
    struct Case {
        int topRow;
        QString name;
        int row;
        QRect rect;
    };
    // The title band is 20 high and a row 22, so the top is 20 + (row - topRow) * 22. Row 2 from
    // top row 0 starts at 64, and row 3 from top row 5 starts at 20 - 44 = -24.
    const std::vector<Case> cases = {
        {0, u"x"_s, 0, QRect(20, 20, 100, 22)},
        {0, u"y"_s, 2, QRect(120, 64, 80, 22)},
        {5, u"x"_s, 5, QRect(20, 20, 100, 22)},
        {5, u"x"_s, 7, QRect(20, 64, 100, 22)},
        {5, u"vKey"_s, 3, QRect(0, -24, 20, 22)},  // above the shown rows: a negative top
    };
    for (const Case &c : cases) {
        grid.setTopRow(c.topRow);
        int left = 0;
        int top = 0;
        int width = 0;
        int height = 0;
        // The first argument picks the part, 0 for the body and 1 for the title band. The position
        // and size come back through the last four arguments, so they are read only after a true
        // result.
        ASSERT_TRUE(grid.CellRect(0, c.name, c.row, left, top, width, height));
        EXPECT_EQ(QRect(left, top, width, height), c.rect) << c.name.toStdString() << " row " << c.row << " top " << c.topRow;
    }
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    // The top row is still 5 from the last case, yet the title cell lies at y 0: the band does not
    // scroll with the rows.
    EXPECT_TRUE(grid.CellRect(1, u"t2"_s, 0, left, top, width, height));
    EXPECT_EQ(QRect(left, top, width, height), QRect(120, 0, 80, 20));
    // An unknown cell name gives false instead of a rectangle.
    EXPECT_FALSE(grid.CellRect(0, u"nothing"_s, 0, left, top, width, height));
}

TEST(GridModel, CellAtPointFindsBodyAndTitleCells)
{
    GridHost host(rowsLayout(), 20);
    SlipGrid &grid = *host.grid;
    // With top row 4 the first row under the title band is row 4, so the tests must add that
    // offset to the line that was hit.
    grid.setTopRow(4);
    struct Case {
        QPoint at;
        bool hit;
        int part;
        int index;
        int row;
    };
    // The second point has y 20 + 66 + 1 = 87, which is 67 below the band and so in the fourth
    // shown row, row 7. A title hit reports part 1 and row -1. The point at x 300 lies to the
    // right of the cells and hits nothing.
    for (const Case &c : {Case{{30, 25}, true, 0, 1, 4}, {{130, 20 + 22 * 3 + 1}, true, 0, 2, 7}, {{5, 30}, true, 0, 0, 4},
                          {{130, 5}, true, 1, 2, -1}, {{300, 30}, false, 0, 0, 0}}) {
        // None of the expected answers is -9, so a result that was not written on a hit shows up
        // as a mismatch.
        int part = -9;
        int index = -9;
        int row = -9;
        EXPECT_EQ(grid.CellAtPoint(c.at.x(), c.at.y(), part, index, row), c.hit) << c.at.x() << "," << c.at.y();
        // The three results are compared only for a hit; the zeros in the last case are fillers.
        if (c.hit) {
            EXPECT_EQ(part, c.part);
            EXPECT_EQ(index, c.index);
            EXPECT_EQ(row, c.row);
        }
    }
}

TEST(GridModel, HiddenCellsHaveNoRectangle)
{
    // The first cell is marked invisible and has no size. It must be refused a rectangle, yet
    // still be a full cell where values are concerned.
    GridHost host(layoutText(u"record"_s, u"<cells><cell name=\"dy更新\" x=\"0\" y=\"0\" w=\"0\" h=\"0\" visible=\"false\"/>"
                                            u"<cell name=\"dEnd\" x=\"0\" y=\"0\" w=\"10\" h=\"10\"/></cells>"_s));
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    EXPECT_FALSE(host.grid->CellRect(0, u"dy更新"_s, 0, left, top, width, height));
    // The grid starts without rows, and adding after -1 makes row 0, which the next line writes
    // to.
    host.grid->AddRow(-1, true);
    host.grid->setCellValue(u"dy更新"_s, 0, Variant::date(45000));
    // Being hidden affects the geometry only: the value is kept and read back as for a visible
    // cell.
    EXPECT_EQ(host.grid->CellValue(u"dy更新"_s, 0), Variant::date(45000));
}

TEST(GridModel, SetUpValuesAreKept)
{
    GridHost host(recordLayout());
    SlipGrid &grid = *host.grid;
    // Each letter gets its own character code as its value, so two options sharing one place or
    // mixed up with each other would be noticed.
    for (char letter = 'A'; letter <= 'H'; ++letter)
        grid.setSetupOption(letter, Variant(std::int32_t(letter)));
    for (char letter = 'A'; letter <= 'H'; ++letter)
        EXPECT_EQ(grid.SetupOption(letter), Variant(std::int32_t(letter)));
    // An option that was never set reads as Empty.
    EXPECT_EQ(grid.SetupOption('Z'), Variant());
    // This colour has its top bit set, so it is compared as an unsigned number; as a signed 32-bit
    // one it would be negative.
    grid.setSetupColor(0x8000000F);
    grid.Cells().Item(u"dEnd"_s)->CellOption = 3;
    EXPECT_EQ(grid.SetupColor(), 0x8000000Fu);
    EXPECT_EQ(grid.Cells().Item(u"dEnd"_s)->CellOption, 3);
}

}  // namespace
}  // namespace slipgridtest

// The editable table's text columns fitted to its window.
#include "grids/ColumnFit.h"

#include "tests/grids/uKhETestSupport.h"

#include <gtest/gtest.h>

using namespace ukhe_test;

namespace {

// Checks the fitting of text columns twice: as plain arithmetic on fitColumns, and in a real table
// that is resized. The table tests start from a window wide enough to show the designed width,
// narrow it and compare. After each resize they call StSize, and only then read the widths. A
// width that came from a stored layout or from the user has to switch the fitting off.
TEST(ColumnFit, TextColumnsShareWhatTheOthersLeaveDownToTheirMinimum)
{
    using grids::FitColumn;
    // Each column gives its width, its minimum and whether it may shrink. With room 200 and a
    // fixed 40, 160 is left for 300 and 60; a plain share would give the second about 27, so it is
    // held at 50 and the first gets 110.
    const struct {
        const char *rule;
        std::vector<FitColumn> columns;
        int room;
        std::vector<int> widths;
    } cases[] = {
        {"fitting columns are kept", {{100, 50, true}, {30, 30, false}}, 200, {100, 30}},
        {"never wider than designed", {{100, 50, true}}, 1000, {100}},
        {"shared by width", {{300, 50, true}, {100, 50, true}, {40, 40, false}}, 240, {150, 50, 40}},
        {"a minimum holds, the others share the rest",
         {{300, 50, true}, {60, 50, true}, {40, 40, false}},
         200,
         {110, 50, 40}},
        {"minimums that do not fit leave the table scrolling", {{300, 80, true}, {200, 60, true}, {100, 0, false}}, 150, {80, 60, 100}},
        {"fixed columns alone keep their widths", {{300, 0, false}}, 100, {300}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(grids::fitColumns(c.columns, c.room), c.widths) << c.rule;
}

class TableFit : public TableTest {
protected:
    void SetUp() override
    {
        startWith(0);
        setUp(kPersons, 1);
        // The window is made wide before the width is read, so that designed is not an already
        // narrowed one.
        view.resize(2000, 300);
        view.StSize();
        designed = grid().colWidth(nameColumn);
    }
    static constexpr int nameColumn = 5;
    double designed = 0;
};

TEST_F(TableFit, TheNameColumnFollowsTheWindowsWidthBackToItsDesign)
{
    view.resize(260, 300);
    view.StSize();
    const double narrow = grid().colWidth(nameColumn);
    EXPECT_LT(narrow, designed);
    EXPECT_GE(narrow, 10) << "a text column keeps its minimum";
    EXPECT_EQ(grid().ownColWidth(nameColumn), designed) << "the fit is the screen's: a print takes the column's own";
    view.resize(2000, 300);
    view.StSize();
    EXPECT_EQ(grid().colWidth(nameColumn), designed);
    EXPECT_TRUE(view.fitsToWindow());
}

TEST_F(TableFit, AStoredLayoutOrTheUsersOwnWidthIsKept)
{
    // The first entry sets the very widths the table already has: setting them counts, not
    // changing them.
    const std::vector<std::function<void()>> ownWidths = {
        [&] { view.setCoLsWd(view.CoLsWd()); },
        [&] { grid().setColWidth(nameColumn, designed + 3); },
    };
    for (std::size_t i = 0; i < ownWidths.size(); ++i) {
        // Each round sets the table up anew, so that the second does not pass on the width the
        // first one fixed.
        view.cOff();
        setUp(kPersons, 1);
        view.resize(2000, 300);
        view.StSize();
        ownWidths[i]();
        const double own = grid().colWidth(nameColumn);
        view.resize(260, 300);
        view.StSize();
        EXPECT_EQ(grid().colWidth(nameColumn), own) << i;
        EXPECT_EQ(grid().ownColWidth(nameColumn), own) << i;
        EXPECT_FALSE(view.fitsToWindow()) << i;
    }
}

}  // namespace

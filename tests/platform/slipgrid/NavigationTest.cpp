// The grid's own cursor keys: the tab order, rows, and what the cursor passes over.
#include "SlipFixtures.h"

#include <QInputMethodEvent>

namespace slipgridtest {
namespace {

using core::Variant;

// Cell name and zero-based row in one string, such as "y 0", so that one comparison catches a
// wrong cell as well as a wrong row.
QString at(const SlipGrid &grid) { return grid.ActiveCell() + u' ' + QString::number(grid.ActiveRow()); }

TEST(Navigation, KeysMoveThroughStopsAndRows)
{
    GridHost host(rowsLayout(), 3);
    SlipGrid &grid = *host.grid;
    grid.keyMap().setNextRowKey(u"+{Down}"_s);
    grid.keyMap().setPrevRowKey(u"+{UP}"_s);
    grid.setActiveRow(0);
    grid.setActiveCell(u"x"_s);
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QString after;
    };
    // Each step starts where the one before it ended, so inserting or reordering steps changes
    // what the later ones must expect.
    const std::vector<Step> steps = {
        {Qt::Key_Tab, {}, u"y 0"_s},
        {Qt::Key_Tab, {}, u"dEnd 0"_s},
        {Qt::Key_Tab, {}, u"x 1"_s},  // vKey is no stop: the next row starts at x
        {Qt::Key_Backtab, Qt::ShiftModifier, u"dEnd 0"_s},
        {Qt::Key_Left, {}, u"y 0"_s},
        {Qt::Key_Left, {}, u"x 0"_s},
        {Qt::Key_Left, {}, u"x 0"_s},  // no wrap
        {Qt::Key_Right, {}, u"y 0"_s},
        {Qt::Key_Down, {}, u"y 1"_s},
        {Qt::Key_Down, Qt::ShiftModifier, u"y 2"_s},  // the row key
        {Qt::Key_Down, {}, u"y 2"_s},  // no blank row at the end: nothing below
        {Qt::Key_Up, Qt::ShiftModifier, u"y 1"_s},
        {Qt::Key_PageUp, {}, u"y 0"_s},
    };
    for (const Step &step : steps) {
        QTest::keyClick(&grid, step.key, step.modifiers);
        EXPECT_EQ(at(grid), step.after) << step.key;
    }
}

TEST(Navigation, RowSettingsDecideTheStopsOfThatRowOnly)
{
    GridHost host(rowsLayout(), 2);
    SlipGrid &grid = *host.grid;
    // The pick row and pick cell choose the target first; the lock then applies to cell y of row 1
    // and leaves the layout's own cell alone.
    grid.setPickRow(1);
    grid.setPickCellName(u"y"_s);
    grid.setPickLocked(true);
    grid.setActiveRow(1);
    grid.setActiveCell(u"x"_s);
    QTest::keyClick(&grid, Qt::Key_Tab);
    EXPECT_EQ(at(grid), u"dEnd 1"_s);
    // The same Tab from x in row 0 still stops at y, which a lock on the whole column would
    // prevent.
    grid.setActiveRow(0);
    grid.setActiveCell(u"x"_s);
    QTest::keyClick(&grid, Qt::Key_Tab);
    EXPECT_EQ(at(grid), u"y 0"_s);
}

TEST(Navigation, ComposedTextOpensTheEditorLikeATypedKey)
{
    GridHost host(recordLayout(), 1);
    host.grid->setActiveCell(u"a"_s);
    QInputMethodEvent composed;
    composed.setCommitString(u"山田"_s);
    // Sent straight to the grid, because text from an input method arrives as a commit string and
    // not as key presses.
    QCoreApplication::sendEvent(host.grid, &composed);
    ASSERT_TRUE(host.grid->Editing());
    EXPECT_EQ(host.grid->EditText(), u"山田"_s);
    // Ending the edit is what writes the text to the cell, so the value is read after it.
    host.grid->setEditing(false);
    EXPECT_EQ(host.grid->CellValue(u"a"_s, 0), Variant(u"山田"_s));
}

TEST(Navigation, AClickMovesTheCursorToTheCellButNotToALabel)
{
    GridHost host(rowsLayout(), 3);
    SlipGrid &grid = *host.grid;
    // Below the 20 pixel title band and two rows of 22, the point lies 5 pixels into row 2, at y =
    // 69.
    QTest::mouseClick(&grid, Qt::LeftButton, {}, QPoint(130, 20 + 22 * 2 + 5));
    EXPECT_EQ(at(grid), u"y 2"_s);
    QTest::mouseClick(&grid, Qt::LeftButton, {}, QPoint(30, 5));  // the title band
    EXPECT_EQ(at(grid), u"y 2"_s);
}

}  // namespace
}  // namespace slipgridtest

// What a change repaints: only the cells that then look other than they were painted, and the
// screen afterwards shows what painting the whole grid anew shows.
#include "SlipFixtures.h"

#include "tests/support/PaintedArea.h"
#include "tests/support/Waits.h"

#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QScreen>

#include <functional>

namespace slipgridtest {
namespace {

using core::Variant;

using testing_support::PaintedArea;

void settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// What the window's backing store holds where the grid is, against the grid painted whole.
void expectScreenShowsTheGrid(GridHost &host)
{
    SlipGrid &grid = *host.grid;
    const QImage screen =
        host.window.screen()->grabWindow(host.window.winId(), grid.x(), grid.y(), grid.width(), grid.height()).toImage();
    const QImage fresh = grid.grab().toImage();
    ASSERT_FALSE(screen.isNull());
    EXPECT_EQ(screen.convertToFormat(QImage::Format_RGB32), fresh.convertToFormat(QImage::Format_RGB32));
}

// Three rows written as the slip engine refills a sheet: drawing off, rows cleared and added.
void refill(SlipGrid &grid, const QStringList &names)
{
    grid.setRedraw(false);
    grid.ClearRows();
    grid.AddRow(-1, true);
    for (int row = 0; row < names.size(); ++row) {
        grid.setCellValue(u"x"_s, row, Variant(names[row]));
        grid.setCellValue(u"y"_s, row, Variant(std::int32_t(row + 1)));
        if (row + 1 < names.size())
            grid.AddRow(row, true);
    }
    grid.setRedraw(true);
}

QRegion cellArea(SlipGrid &grid, const QString &name, int row)
{
    int left = 0, top = 0, width = 0, height = 0;
    EXPECT_TRUE(grid.CellRect(0, name, row, left, top, width, height));
    return QRegion(left, top, width, height);
}

TEST(Repaint, AChangeRepaintsOnlyTheCellsThatLookOtherwise)
{
    struct Case {
        const char *what;
        std::function<void(SlipGrid &)> change;
        std::function<QRegion(SlipGrid &)> expected;
        std::function<void(SlipGrid &)> before = [](SlipGrid &) {};
    };
    const Case cases[] = {
        {"the same rows again", [](SlipGrid &grid) { refill(grid, {u"山田"_s, u"佐藤"_s, u"鈴木"_s}); },
         [](SlipGrid &) { return QRegion(); }},
        {"one name differs", [](SlipGrid &grid) { refill(grid, {u"山田"_s, u"田中"_s, u"鈴木"_s}); },
         [](SlipGrid &grid) { return cellArea(grid, u"x"_s, 1); }},
        {"a row fewer",
         [](SlipGrid &grid) { refill(grid, {u"山田"_s, u"佐藤"_s}); },
         [](SlipGrid &grid) {
             QRegion row;
             for (const QString &name : {u"vKey"_s, u"x"_s, u"y"_s, u"dEnd"_s})
                 row += cellArea(grid, name, 2);
             return row;
         }},
        {"the cursor moves",
         [](SlipGrid &grid) { grid.setActiveCell(u"y"_s); },
         [](SlipGrid &grid) { return cellArea(grid, u"x"_s, 0) + cellArea(grid, u"y"_s, 0); },
         [](SlipGrid &grid) {
             grid.setActiveRow(0);
             grid.setActiveCell(u"x"_s);
         }},
        // A refill leaves no cell active, as the engine's does.
        {"a refill after the cursor was set",
         [](SlipGrid &grid) { refill(grid, {u"山田"_s, u"佐藤"_s, u"鈴木"_s}); },
         [](SlipGrid &grid) { return cellArea(grid, u"y"_s, 1); },
         [](SlipGrid &grid) {
             grid.setActiveRow(1);
             grid.setActiveCell(u"y"_s);
         }},
        // The cursor's move asks for a check of the changed cells; the value written before it
        // runs is found by it.
        {"a value written while a check is on its way",
         [](SlipGrid &grid) {
             grid.setActiveCell(u"x"_s);
             grid.setCellValue(u"y"_s, 2, Variant(std::int32_t(9)));
         },
         [](SlipGrid &grid) { return cellArea(grid, u"x"_s, 0) + cellArea(grid, u"y"_s, 2); }},
        {"a row's own colour while drawing is off",
         [](SlipGrid &grid) {
             grid.setRedraw(false);
             grid.setPickRow(2);
             grid.setPickCellName(u"y"_s);
             grid.setPickBackColor(0xC0FFC0);
             grid.setRedraw(true);
         },
         [](SlipGrid &grid) { return cellArea(grid, u"y"_s, 2); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        GridHost host(rowsLayout());
        SlipGrid &grid = *host.grid;
        refill(grid, {u"山田"_s, u"佐藤"_s, u"鈴木"_s});
        c.before(grid);
        ASSERT_TRUE(testing_support::windowExposed(&host.window));
        settle();
        PaintedArea painted(&grid);
        c.change(grid);
        settle();
        EXPECT_EQ(painted.area, c.expected(grid));
        expectScreenShowsTheGrid(host);
    }
}

TEST(Repaint, ARecordShowsItsNewValuesAndLabelsAfterTheCursorMoves)
{
    GridHost host(recordLayout(), 1);
    SlipGrid &grid = *host.grid;
    grid.setCellValue(u"a"_s, 0, Variant(u"一"_s));
    grid.setCellValue(u"b"_s, 0, Variant(std::int32_t(1)));
    grid.setActiveCell(u"a"_s);
    ASSERT_TRUE(testing_support::windowExposed(&host.window));
    settle();
    PaintedArea painted(&grid);
    // A label written straight into the layout, as the engine does, shows with the next move.
    grid.Cells().Item(u"a_L"_s)->Value = Variant(u"Ｂ"_s);
    grid.setCellValue(u"b"_s, 0, Variant(std::int32_t(2)));
    grid.setActiveCell(u"c"_s);
    settle();
    QRegion expected = cellArea(grid, u"a"_s, 0) + cellArea(grid, u"b"_s, 0) + cellArea(grid, u"c"_s, 0);
    expected += cellArea(grid, u"a_L"_s, 0);
    EXPECT_EQ(painted.area, expected);
    expectScreenShowsTheGrid(host);
}

TEST(Repaint, DrawingOffKeepsTheScreenAndOnAgainShowsWhatChanged)
{
    GridHost host(rowsLayout());
    SlipGrid &grid = *host.grid;
    refill(grid, {u"山田"_s});
    ASSERT_TRUE(testing_support::windowExposed(&host.window));
    settle();
    const auto screen = [&host] { return host.window.screen()->grabWindow(host.window.winId()).toImage(); };
    const QImage before = screen();
    grid.setRedraw(false);
    grid.setCellValue(u"x"_s, 0, Variant(u"佐藤"_s));
    grid.update();
    settle();
    EXPECT_EQ(screen(), before);
    grid.setRedraw(true);
    settle();
    EXPECT_NE(screen(), before);
    expectScreenShowsTheGrid(host);
}

// A picture of the grid is no paint of the screen: a cell whose layout colour was written
// straight away still shows its new colour with the next move.
TEST(Repaint, APictureOfTheGridLeavesWhatTheScreenNeeds)
{
    GridHost host(recordLayout(), 1);
    SlipGrid &grid = *host.grid;
    grid.setActiveCell(u"a"_s);
    ASSERT_TRUE(testing_support::windowExposed(&host.window));
    settle();
    grid.Cells().Item(u"c"_s)->BackColor = 0xC0FFC0;
    grid.grab();
    grid.setActiveCell(u"b"_s);
    settle();
    expectScreenShowsTheGrid(host);
}

// A grid that takes no input draws its check boxes greyed, as disabled boxes look: a live-looking
// box that ignores clicks leaves the user guessing.
TEST(Repaint, AProtectedGridDrawsItsCheckBoxesGreyed)
{
    GridHost host(recordLayout(), 1);
    SlipGrid &grid = *host.grid;
    grid.setCellValue(u"chk"_s, 0, Variant(std::int32_t(1)));
    int left = 0, top = 0, width = 0, height = 0;
    ASSERT_TRUE(grid.CellRect(0, u"chk"_s, 0, left, top, width, height));
    const auto greyPixels = [&] {
        const QImage image = grid.grab(QRect(left, top, width, height)).toImage().convertToFormat(QImage::Format_RGB32);
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += image.pixel(x, y) == qRgb(0xE0, 0xE0, 0xE0);
        return count;
    };
    const int live = greyPixels();
    grid.setProtectLevel(3);
    EXPECT_GT(greyPixels(), live + 20) << "the box's ground";
    grid.setProtectLevel(0);
    EXPECT_EQ(greyPixels(), live);
}

}  // namespace
}  // namespace slipgridtest

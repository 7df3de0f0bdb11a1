/*
 * Checks where windows end up inside the main window and where popup dialogs open, with sizes in
 * twips, 15 to the pixel. The main-window tests share a program with one job, "A", opened by
 * triggering its menu item; the layout calls are steered by the program-wide panel flag and
 * current window. The popup tests need no main window: they put a work area into the program-wide
 * screen values and pass the wanted corner in and out by reference.
 */
#include "core/Sys.h"
#include "platform/win/Twips.h"
#include "shell/Layout.h"
#include "shell/TwipsGeometry.h"
#include "shell/aJob.h"
#include "shell/aStr.h"
#include "tests/shell/ShellFixture.h"

#include <QCursor>
#include <QDialog>
#include <QPushButton>

namespace {

using shell_testing::FakeWindow;
using shell_testing::MainWindowTest;

class Layout : public MainWindowTest {
protected:
    Layout() { declareAndStart({{QStringLiteral("A")}}); }
};

TEST_F(Layout, WithThePanelHiddenTheCurrentWindowTakesTheWholeWidth)
{
    menuItem(1, 0)->trigger();
    QWidget *a = application.made.at(0);
    Sys::bJbPnl = false;
    Sys::syFrmJbPs(3);
    // The client area is the fixture's 600 x 640 pixels, which is 9000 x 9600 twips; a visible
    // panel would take its 1350 twips off the width.
    EXPECT_EQ(a->geometry(), px(0, 0, 9000, 9600));
    EXPECT_EQ(main->startWindow()->geometry(), px(0, 0, 9000, 9600));
}

TEST_F(Layout, WithoutACurrentJobModeZeroAndPlacingAWindowChangeNothing)
{
    // As a local it is destroyed before the fixture's main window, so its parent never gets to
    // delete it.
    FakeWindow stray(QStringLiteral("stray"));
    stray.setParent(main->clientArea());
    stray.setGeometry(1, 2, 30, 40);
    Sys::oActFrm = &stray;
    Sys::syFrmJbPs(0);
    Sys::syFmMove(stray);
    EXPECT_EQ(stray.geometry(), QRect(1, 2, 30, 40));
    Sys::oActFrm = main->startWindow();
}

TEST_F(Layout, ModeFourLaysThePanelsContentsOutForItsNewHeight)
{
    setClientSize(600, 480);  // 7200 twips: H = 225
    Sys::syFrmJbPs(4);
    auto *button = panel().findChild<QPushButton *>(QStringLiteral("ssCmn_0"));
    EXPECT_EQ(button->geometry(), px(10, 8, 1280, 205));
}

TEST_F(Layout, TheStartWindowsTitleStaysAFifthDownAcrossTheWidth)
{
    setClientSize(640, 500);
    const QWidget *title = main->startWindow()->findChild<QWidget *>(QStringLiteral("ssPnl"));
    // 500 pixels are 7500 twips, so the title starts at 1500; 640 pixels are 9600, less the
    // panel's 1350 leaves a width of 8250.
    EXPECT_EQ(title->geometry(), px(0, 0.2 * 7500, 9600 - 1350, 1000));
}

TEST_F(Layout, CentringAndSubWindowsFollowTheMainWindow)
{
    QDialog small;
    shell::resizeTwips(small, 3000, 1500);
    Sys::syCntrFm(small);
    const QRect outer = shell::frameGeometryTwips(*main);
    const QRect placed = shell::frameGeometryTwips(small);
    EXPECT_NEAR(placed.center().x(), outer.center().x(), 15);
    EXPECT_NEAR(placed.center().y(), outer.center().y(), 15);

    menuItem(1, 0)->trigger();
    int left = 0, top = 0, width = 0, height = 0;
    Sys::sySbWinPos(left, top, width, height);
    const QRect current = shell::geometryTwips(*application.made.at(0));
    EXPECT_EQ(left, outer.left() + current.left() + 100);
    EXPECT_EQ(top, outer.top() + current.top() + 650);
    EXPECT_EQ(width, current.width());
    EXPECT_EQ(height, current.height());
}

struct PopupCase {
    const char *name;
    int x, y, cellHeight;   // asked for
    int width, height;      // the dialog
    int placedX, placedY;
};

class PopupPlacement : public testing::TestWithParam<PopupCase> {
protected:
    PopupPlacement()
    {
        Sys::nScrL = 1500, Sys::nScrT = 750, Sys::nScrW = 15000, Sys::nScrH = 9000;
    }
    ~PopupPlacement() override { Sys::nScrL = Sys::nScrT = Sys::nScrW = Sys::nScrH = 0; }
};

// A popup that passes the right or bottom edge is pulled back, and the left and top edges win when
// it is too large. From 15000 a width of 3000 would pass 16500, so x becomes 13500; a height of
// 12000 gives 9750 - 12000 = -2250, above the top, so y becomes 750.
TEST_P(PopupPlacement, OpensBelowTheCellInsideTheWorkArea)
{
    const PopupCase &c = GetParam();
    QDialog dialog;
    shell::resizeTwips(dialog, c.width, c.height);
    int y = c.y, x = c.x, cell = c.cellHeight;
    // y goes before x; both carry the asked-for corner in and the placed one out.
    Sys::sySbFmPos(dialog, y, x, cell);
    EXPECT_EQ(x, c.placedX);
    EXPECT_EQ(y, c.placedY);
    EXPECT_EQ(dialog.pos(), platform::win::twipsToPixels(QPoint(c.placedX, c.placedY)));
}

// Work area: left 1500, top 750, 15000 x 9000 (right edge 16500, bottom 9750).
INSTANTIATE_TEST_SUITE_P(
    Shell, PopupPlacement,
    testing::Values(PopupCase{"BelowTheCell", 3000, 2000, 300, 3000, 1500, 3000, 2300},
                    PopupCase{"NearTheBottomRightTouchesTheCorner", 15000, 9000, 300, 3000, 1500, 13500, 8250},
                    PopupCase{"TallerThanTheWorkAreaOpensAtItsTop", 3000, 2000, 0, 3000, 12000, 3000, 750},
                    PopupCase{"WiderThanTheWorkAreaOpensAtItsLeft", 3000, 2000, 0, 18000, 1500, 1500, 2000},
                    PopupCase{"AboveAndLeftOfTheWorkArea", 0, 300, 0, 3000, 1500, 1500, 750}),
    [](const testing::TestParamInfo<PopupCase> &p) { return std::string(p.param.name); });

// Runs without a parameter, so GetParam() must not be called here. From the pointer the dialog
// would reach 19200, 11100, so it is pulled back on both axes.
TEST_F(PopupPlacement, AllZeroOpensAtTheMousePointerMovedIntoTheWorkArea)
{
    QCursor::setPos(platform::win::twipsToPixels(QPoint(16200, 9600)));
    QDialog dialog;
    shell::resizeTwips(dialog, 3000, 1500);
    int y = 0, x = 0, cell = 0;
    Sys::sySbFmPos(dialog, y, x, cell);
    EXPECT_EQ(x, 16500 - 3000);
    EXPECT_EQ(y, 9750 - 1500);
}

}  // namespace

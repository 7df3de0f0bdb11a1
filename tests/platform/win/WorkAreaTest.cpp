/*
 * Checks the geometry that keeps windows on the screen's usable area, first as plain arithmetic on
 * rectangles and then on real widgets. The widget tests place a window badly, call
 * keepFrameInWorkArea before show(), and look at the frame afterwards, borders included.
 */
#include "platform/win/WorkArea.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {

using namespace platform::win;

TEST(WorkArea, ARectangleIsMovedInsideAndCutOnlyWhereItIsLarger)
{
    const QRect area(0, 30, 1280, 740);
    struct Case {
        QRect outer, fitted;
        const char *what;
    };
    // The area spans 0 to 1280 across and 30 to 770 down. A 400 by 300 window at (1000, 600) would
    // pass both far edges, so it goes to 1280 - 400 = 880 and 770 - 300 = 470.
    for (const Case &c : {Case{{100, 100, 400, 300}, {100, 100, 400, 300}, "inside stays"},
                          Case{{-20, 10, 400, 300}, {0, 30, 400, 300}, "left and top come to the edges"},
                          Case{{1000, 600, 400, 300}, {880, 470, 400, 300}, "the far edges push it back"},
                          Case{{0, 30, 1280, 800}, {0, 30, 1280, 740}, "taller than the area is cut"},
                          Case{{300, 200, 2000, 2000}, {0, 30, 1280, 740}, "larger both ways fills the area"}})
        EXPECT_EQ(fitInto(c.outer, area), c.fitted) << c.what;
}

TEST(WorkArea, AWindowPlacedPastTheFootIsBroughtInsideWhenShownAndLeftWhereTheUserPutsIt)
{
    QWidget window;
    const QRect area = workArea(&window);
    ASSERT_FALSE(area.isEmpty());
    window.setGeometry(area.left() + 10, area.bottom() - 20, 200, 100);
    keepFrameInWorkArea(window, true);
    window.show();
    EXPECT_TRUE(area.contains(window.frameGeometry()));
    EXPECT_EQ(window.size(), QSize(200, 100)) << "a window that fits is only moved";

    // Only the showing corrects the place; a later move must stand, though most of the window is
    // then past the right edge.
    window.move(area.right() - 50, area.top() + 5);
    EXPECT_EQ(window.frameGeometry().topLeft(), QPoint(area.right() - 50, area.top() + 5))
        << "the user may move it partly off the screen";
}

TEST(WorkArea, AWindowLargerThanTheAreaIsCutToItWhenShrinkingIsAllowed)
{
    QWidget window;
    const QRect area = workArea(&window);
    window.setGeometry(area.left(), area.top(), area.width() + 300, area.height() + 200);
    keepFrameInWorkArea(window, true);
    window.show();
    EXPECT_TRUE(area.contains(window.frameGeometry()));
    EXPECT_EQ(window.frameGeometry().size(), area.size());
}

}  // namespace

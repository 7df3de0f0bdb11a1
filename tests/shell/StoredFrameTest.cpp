// The one check every window makes of the place and size its stored layout gives: a size that
// reads as nothing leaves the window as designed, and a place or size the screen cannot hold (a
// larger or a second screen's) ends inside the work area.
#include "shell/StoredFrame.h"

#include "shell/TwipsGeometry.h"

#include "platform/win/Twips.h"
#include "platform/win/WorkArea.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <limits>

namespace {

using platform::win::pixelsToTwips;

const QRect kDesign(300, 300, 200, 150);  // pixels

TEST(StoredFrame, AnUnusableSizeLeavesTheWindowAsDesigned)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char *what;
        QRectF stored;
    };
    for (const Case &c : {Case{"nothing read", {0, 0, 0, 0}}, Case{"no width", {1500, 1500, 0, 3000}},
                          Case{"negative height", {1500, 1500, 3000, -15}}, Case{"not a number", {nan, 1500, 3000, 3000}},
                          Case{"infinite", {1500, 1500, std::numeric_limits<double>::infinity(), 3000}}}) {
        QWidget window;
        window.setGeometry(kDesign);
        EXPECT_FALSE(shell::placeStoredFrame(window, c.stored, shell::StoredSize::Inner)) << c.what;
        EXPECT_EQ(window.geometry(), kDesign) << c.what;
    }
}

TEST(StoredFrame, TheWindowEndsInsideTheWorkArea)
{
    QWidget probe;
    const QRect area = pixelsToTwips(platform::win::workArea(&probe));
    ASSERT_FALSE(area.isEmpty());
    struct Case {
        const char *what;
        QRectF stored;
        QSize inner;  // twips, as shown; none where the area decides
        bool keepsPlace;
    };
    for (const Case &c : {Case{"inside stays", QRectF(area.left() + 1500, area.top() + 1500, 4500, 3000), {4500, 3000}, true},
                          Case{"a second screen's right", QRectF(area.right() + 20000, area.top() + 1500, 4500, 3000), {4500, 3000}, false},
                          Case{"above and left of the screen", QRectF(area.left() - 9000, area.top() - 9000, 4500, 3000), {4500, 3000}, false},
                          Case{"larger than the screen", QRectF(area.left(), area.top(), area.width() * 2.0, area.height() * 2.0),
                               {}, false}}) {
        QWidget window;
        window.setGeometry(kDesign);
        ASSERT_TRUE(shell::placeStoredFrame(window, c.stored, shell::StoredSize::Inner)) << c.what;
        window.show();
        const QRect frame = shell::frameGeometryTwips(window);
        EXPECT_TRUE(area.contains(frame)) << c.what;
        if (c.inner.isValid()) {
            EXPECT_EQ(shell::geometryTwips(window).size(), c.inner) << c.what;
        }
        if (c.keepsPlace) {
            EXPECT_EQ(frame.topLeft(), QPoint(area.left() + 1500, area.top() + 1500)) << c.what;
        }
    }
}

// A size stored frame included gives the client area that much less.
TEST(StoredFrame, AnOuterSizeCountsTheFrame)
{
    QWidget window;
    window.setGeometry(kDesign);
    window.show();
    const QSize frame = shell::frameGeometryTwips(window).size() - shell::geometryTwips(window).size();
    const QRect area = pixelsToTwips(platform::win::workArea(&window));
    ASSERT_TRUE(shell::placeStoredFrame(window, QRectF(area.left() + 1500, area.top() + 1500, 4500, 3000),
                                        shell::StoredSize::Outer));
    EXPECT_EQ(shell::frameGeometryTwips(window).size(), QSize(4500, 3000));
    EXPECT_EQ(shell::geometryTwips(window).size(), QSize(4500, 3000) - frame);
}

}  // namespace

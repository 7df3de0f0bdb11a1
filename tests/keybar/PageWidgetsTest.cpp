// The pages' own widgets: the colour swatch and the up-down control.
#include "BarHost.h"
#include "PageFrame.h"

#include "keybar/pages/FkColorSwatch.h"
#include "keybar/pages/FkUpDown.h"
#include "platform/com/OleColor.h"

#include <QPainter>

namespace keybartest {
namespace {

QImage swatchPicture(OleColor color, bool pressed)
{
    // A new QImage has undefined pixels, so the corner checks below also need the swatch to paint
    // its whole rectangle.
    QImage image(40, 20, QImage::Format_RGB32);
    QPainter painter(&image);
    DrawColorSwatch(painter, image.rect(), color, pressed, false);
    return image;
}

TEST(ColorSwatch, ShowsTheColourFramedInItsRedAndGreenInvertedWithBlueFull)
{
    // OLE colours hold blue in the high byte and red in the low one. For blue, red and green are 0
    // and turn into 255, and blue is set full, so the frame is white.
    const QImage raised = swatchPicture(0x00FF0000, false);  // blue
    EXPECT_EQ(raised.pixel(20, 10), qRgb(0, 0, 255));
    EXPECT_EQ(raised.pixel(5, 5), qRgb(255, 255, 255));
    EXPECT_EQ(raised.pixel(34, 14), qRgb(255, 255, 255));
    EXPECT_EQ(raised.pixel(4, 4), systemRgb(systemButtonFace));
    EXPECT_EQ(raised.pixel(0, 0), systemRgb(systemButtonHighlight));
    EXPECT_EQ(raised.pixel(39, 19), systemRgb(system3DDarkShadow));

    // Pressed, the swatch sinks one pixel and the edge turns round.
    const QImage pressed = swatchPicture(0x000000FF, true);  // red
    // Red 255 turns into 0 and green 0 into 255, with blue full: cyan. The frame corner has moved
    // from (5, 5) to (6, 6).
    EXPECT_EQ(pressed.pixel(6, 6), qRgb(0, 255, 255));
    EXPECT_EQ(pressed.pixel(5, 5), systemRgb(systemButtonFace));
    EXPECT_EQ(pressed.pixel(0, 0), systemRgb(system3DDarkShadow));
}

TEST(UpDown, StepsWithinItsRangeFromTheNumberItsBuddyShows)
{
    QWidget window;
    auto *buddy = new QLineEdit(&window);
    auto *upDown = new FkUpDown(buddy, &window);
    upDown->setRange(1, 3);
    upDown->setPosition(1);
    std::vector<std::pair<int, int>> steps;
    QObject::connect(upDown, &FkUpDown::deltaPos, [&](int position, int delta) { steps.emplace_back(position, delta); });

    // Already at the lower limit: the text stays at 1, but the step is still reported.
    step(upDown, -1);
    EXPECT_EQ(buddy->text(), u"1"_s);
    step(upDown, 1);
    step(upDown, 1);
    step(upDown, 1);
    EXPECT_EQ(buddy->text(), u"3"_s);
    // The text is changed behind the control's back; the Down key must count from this 2, not from
    // the 3 it reached last.
    buddy->setText(u"2"_s);
    QTest::keyClick(buddy, Qt::Key_Down);
    EXPECT_EQ(buddy->text(), u"1"_s);
    // Each pair is the position before the step and the change asked for, including {1, -1} and
    // {3, 1}, which the range then stops.
    EXPECT_EQ(steps, (std::vector<std::pair<int, int>>{{1, -1}, {1, 1}, {2, 1}, {3, 1}, {2, -1}}));
}

}  // namespace
}  // namespace keybartest

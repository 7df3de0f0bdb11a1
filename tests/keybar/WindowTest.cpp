/*
 * Tests the bar's window as a container sees it: created by in-place activation, placed, given a
 * font, drawn into another painter and taken down. BarHost supplies the container, the site and
 * the control. A window goes away only through the event loop, after deactivation or the control's
 * release, so the tests call settle() before checking that it is gone.
 */
#include "BarHost.h"

#include <QPainter>

namespace keybartest {
namespace {

TEST(BarWindow, InPlaceActivationMakesTheWindowInTheContainer)
{
    BarHost host;
    QWidget *window = nullptr;
    ASSERT_EQ(host.control->GetWindow(&window), S_OK);
    EXPECT_EQ(window->objectName(), u"KeyBarWindow"_s);
    EXPECT_EQ(window->parentWidget(), &host.top);
    EXPECT_EQ(window->geometry(), QRect(10, 50, 200, 30));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(host.site->extended->align, std::nullopt) << "the container has no Align";

    ASSERT_EQ(host.control->InPlaceActivate(&host.top, QRect(0, 0, 50, 50)), S_OK);
    QWidget *again = nullptr;
    host.control->GetWindow(&again);
    EXPECT_EQ(again, window) << "a second activation keeps the window";

    host.control->InPlaceDeactivate();
    BarHost::settle();
    EXPECT_EQ(host.control->GetWindow(&again), E_FAIL);
    EXPECT_EQ(host.top.findChild<FkBarWindow *>(), nullptr);
}

TEST(BarWindow, PlacingTheControlReadsTheAlignmentAndSetsTheExtent)
{
    BarHost host;
    // The alignment is set first because the control reads it while it is being placed.
    host.site->extended->align = 1;
    ASSERT_EQ(host.control->SetObjectRects(QRect(0, 0, 96, 48)), S_OK);
    std::int16_t aln = 0;
    host.control->get_aln(&aln);
    EXPECT_EQ(aln, 1);
    EXPECT_EQ(host.bar()->geometry(), QRect(0, 0, 96, 48));
    // The extent is in hundredths of a millimetre: 96 pixels are one inch, or 2540, and 48 pixels
    // are half of that.
    EXPECT_EQ(host.control->extentWidth(), 2540) << "96 pixels at 96 per inch";
    EXPECT_EQ(host.control->extentHeight(), 1270);
}

TEST(BarWindow, TheContainersFontIsTakenAgainWhenItChanges)
{
    BarHost host;
    QFont larger = BarHost::testFont();
    larger.setPointSize(20);
    host.site->font = make<Font>(larger);
    // Replacing the font in the site is not enough; the control reads it again when it is told of
    // the change.
    ASSERT_EQ(host.control->OnAmbientPropertyChange(DISPID_AMBIENT_FONT), S_OK);
    EXPECT_EQ(host.control->font().pointSize(), 20);
}

TEST(BarWindow, AContainerCanHaveTheBarDrawnIntoItsPainter)
{
    BarHost host;
    QImage copy(220, 40, QImage::Format_ARGB32_Premultiplied);
    copy.fill(Qt::black);
    {
        QPainter painter(&copy);
        ASSERT_EQ(host.control->Draw(&painter, QRect(10, 5, 200, 30)), S_OK);
    }
    // The drawing must be shifted to the given rectangle and match the window's own surface pixel
    // for pixel.
    EXPECT_EQ(copy.copy(10, 5, 200, 30), host.bar()->surface());

    ComPtr<Fkey> windowless = newControl();
    QPainter painter(&copy);
    EXPECT_EQ(windowless->Draw(&painter, QRect(0, 0, 10, 10)), E_FAIL);
}

TEST(BarWindow, AControlLetGoOfInsideAClickLeavesTheRestOfTheClickAlone)
{
    auto host = std::make_unique<BarHost>();
    Fkey *control = host->control.get();
    // QPointer turns null when the window is destroyed, so it can be checked after the control has
    // gone.
    QPointer<FkBarWindow> window = host->bar();
    // The host lets go of everything it holds when F3 is pressed.
    host->events->during = [&](const QString &entry) {
        if (!entry.startsWith(u"FKeyPress"_s))
            return;
        control->InPlaceDeactivate();
        host->control.reset();
    };
    // Keeps the event log readable whatever happens to the host during the click.
    ComPtr<RecordingEvents> events = host->events;
    QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(38, 15));
    EXPECT_FALSE(events->log.contains(u"MouseUp 0 0"_s));
    BarHost::settle();
    EXPECT_TRUE(window.isNull());
    host.reset();
}

TEST(BarWindow, AWindowOutlivingItsControlIsQuiet)
{
    QWidget container;
    ComPtr<Fkey> control = newControl();
    control->InPlaceActivate(&container, QRect(0, 0, 200, 30));
    QPointer<QWidget> window;
    {
        QWidget *w = nullptr;
        control->GetWindow(&w);
        window = w;
    }
    container.show();
    BarHost::settle();
    // This drops the last reference to the control, so the click below reaches a window with no
    // control behind it.
    control.reset();
    ASSERT_FALSE(window.isNull()) << "the window goes with the next turn of the event loop";
    QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(10, 10));
    BarHost::settle();
    EXPECT_TRUE(window.isNull());
}

}  // namespace
}  // namespace keybartest

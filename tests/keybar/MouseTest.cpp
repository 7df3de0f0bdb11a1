/*
 * Drives the function-key bar with simulated mouse and key input and checks what the host can
 * notice: the events in their order, the pixels drawn, the tool tip and the cursor. Each test
 * works on its own BarHost, whose event log holds entries such as "MouseDown 1 0". Some looks are
 * read straight after the input because they must change at once, others after BarHost::settle().
 * Tips and MouseExit depend on timers, so those tests wait for a condition, or for a set time when
 * nothing may happen.
 */
#include "BarHost.h"

#include "keybar/FkBarToolTip.h"

#include "tests/support/Waits.h"

#include <QLabel>

namespace keybartest {
namespace {

// In the default bar, F3 is on button 2 (31, 3, 45, 27), F6 on button 5 (83, 3, 97, 27).
constexpr QPoint onF3{38, 15};
// The rectangles above give left, top, right and bottom edges, so this is the middle of F6: 90
// lies halfway between 83 and 97, and 15 between 3 and 27.
constexpr QPoint onF6{90, 15};
// Seven pixels left of F6's edge at 83, on no button at all.
constexpr QPoint inGap{76, 15};
// Buttons are counted from 0 and keys from 1, hence F3 is button 2.
constexpr int f3Button = 2;
// Long enough for a tip's delay to have run out.
constexpr std::chrono::milliseconds tipDelayPassed{FkBarToolTip::initialDelay + 200};

class Mouse : public testing::Test {
protected:
    // The outer ring of a normal button is dark at the top left only while it looks pressed.
    bool looksPressed(int left) const { return host.pixel(left, 10) == systemRgb(system3DDarkShadow); }
    // Works on a copy, so host.events->log keeps its MouseEnter entries. They are left out because
    // they come from pointer movement and would blur the order of presses.
    QStringList mouseLog() const
    {
        QStringList entries = host.events->log;
        entries.removeAll(u"MouseEnter"_s);
        return entries;
    }
    // Takes the first label found under the bar and gives null if there is none, so tests that use
    // the result rely on the bar having created its tip.
    QLabel *toolTip() const { return host.bar()->findChild<QLabel *>(); }

    BarHost host;
};

TEST_F(Mouse, AClickOnAButtonIsAKeyPressBetweenMouseDownAndMouseUp)
{
    bool pressedDuringKeyPress = false;
    // Looks at the pixel while the key event is still being raised: the button must stay down
    // until the host has dealt with the press.
    host.events->during = [&](const QString &entry) {
        if (entry.startsWith(u"FKeyPress"_s))
            pressedDuringKeyPress = looksPressed(31);
    };
    QTest::mouseMove(host.bar(), onF3);
    QTest::mousePress(host.bar(), Qt::LeftButton, {}, onF3);
    EXPECT_TRUE(looksPressed(31)) << "drawn pressed at once";
    EXPECT_TRUE(host.control->pressedButtons().isPressed(f3Button));
    QTest::mouseRelease(host.bar(), Qt::LeftButton, {}, onF3);
    // The key press comes on release, not on the press, and before MouseUp.
    EXPECT_EQ(mouseLog(), (QStringList{u"MouseDown 1 0"_s, u"FKeyPress 3 0"_s, u"MouseUp 0 0"_s}));
    EXPECT_TRUE(pressedDuringKeyPress);
    BarHost::settle();
    EXPECT_FALSE(looksPressed(31));
    EXPECT_FALSE(host.control->pressedButtons().isPressed(f3Button));
}

TEST_F(Mouse, ADragOffTheButtonPressesNothingAndTheLookFollowsThePointer)
{
    QTest::mousePress(host.bar(), Qt::LeftButton, {}, onF3);
    QTest::mouseMove(host.bar(), onF6);
    EXPECT_FALSE(looksPressed(31)) << "released while the pointer is off it";
    // Back at (40, 17), another spot on F3: the button counts, not the exact point of the press.
    QTest::mouseMove(host.bar(), onF3 + QPoint(2, 2));
    EXPECT_TRUE(looksPressed(31)) << "pressed again when it comes back";
    QTest::mouseMove(host.bar(), onF6);
    QTest::mouseRelease(host.bar(), Qt::LeftButton, {}, onF6);
    // Neither F3, where the press began, nor F6, where it ended, is pressed.
    EXPECT_EQ(mouseLog(), (QStringList{u"MouseDown 1 0"_s, u"MouseUp 0 0"_s}));
    BarHost::settle();
    EXPECT_FALSE(looksPressed(31));
}

TEST_F(Mouse, APressWhileAFunctionKeyIsHeldPressesNothing)
{
    host.events->handle = true;
    // F5 goes down in the edit field and stays down during the click, so the click on F3 yields
    // its two mouse events but no FKeyPress 3.
    QTest::keyPress(host.edit, Qt::Key_F5);
    QTest::mouseClick(host.bar(), Qt::LeftButton, {}, onF3);
    QTest::keyRelease(host.edit, Qt::Key_F5);
    EXPECT_EQ(mouseLog(), (QStringList{u"FKeyPress 5 0"_s, u"MouseDown 1 0"_s, u"MouseUp 0 0"_s}));
}

TEST_F(Mouse, WithoutInteractiveMouseOnlyTheMouseEventsAreRaised)
{
    host.control->put_InteractiveMouse(VariantFalse);
    QTest::mouseClick(host.bar(), Qt::LeftButton, {}, onF3);
    EXPECT_EQ(mouseLog(), (QStringList{u"MouseDown 1 0"_s, u"MouseUp 0 0"_s}));
    EXPECT_FALSE(looksPressed(31));
}

TEST_F(Mouse, WithoutButtonEffectsAClickPressesWithoutThePressedLook)
{
    host.control->put_AllowButtonEffect(VariantFalse);
    QTest::mousePress(host.bar(), Qt::LeftButton, {}, onF3);
    EXPECT_FALSE(looksPressed(31));
    QTest::mouseRelease(host.bar(), Qt::LeftButton, {}, onF3);
    EXPECT_EQ(mouseLog(), (QStringList{u"MouseDown 1 0"_s, u"FKeyPress 3 0"_s, u"MouseUp 0 0"_s}));
}

TEST_F(Mouse, TheSecondPressOfADoubleClickIsIgnored)
{
    QTest::mouseClick(host.bar(), Qt::LeftButton, {}, onF3);
    QTest::mouseDClick(host.bar(), Qt::LeftButton, {}, onF3);
    QTest::mouseRelease(host.bar(), Qt::LeftButton, {}, onF3);
    // The last MouseUp belongs to the separate release. The double-click event itself adds neither
    // MouseDown nor FKeyPress, so two quick clicks press F3 once.
    EXPECT_EQ(mouseLog(), (QStringList{u"MouseDown 1 0"_s, u"FKeyPress 3 0"_s, u"MouseUp 0 0"_s, u"MouseUp 0 0"_s}));
}

TEST_F(Mouse, ARightClickRaisesMouseEventsOnly)
{
    QTest::mouseClick(host.bar(), Qt::RightButton, {}, onF3);
    QTest::mouseClick(host.bar(), Qt::LeftButton, Qt::ShiftModifier, onF6);
    // MouseDown carries 1 for the left button and 2 for the right, while MouseUp carries 0 for
    // both. The last number is 1 when shift is held.
    EXPECT_EQ(mouseLog(), (QStringList{u"MouseDown 2 0"_s, u"MouseUp 0 0"_s, u"MouseDown 1 1"_s, u"FKeyPress 6 1"_s, u"MouseUp 0 1"_s}));
}

TEST_F(Mouse, ADisabledControlGetsNoMouse)
{
    host.control->put_Enabled(VariantFalse);
    QTest::mouseClick(host.bar(), Qt::LeftButton, {}, onF3);
    EXPECT_TRUE(mouseLog().isEmpty());
}

TEST_F(Mouse, AButtonsTipShowsAfterItsDelayAndNotOverGapsOrButtonsWithoutText)
{
    host.item(u"F3"_s)->put_ToolTipText(u"検索します"_s);
    QTest::mouseMove(host.bar(), onF3);
    EXPECT_FALSE(toolTip()->isVisible()) << "not before the delay";
    EXPECT_TRUE(testing_support::waitUntil([this] { return toolTip()->isVisible(); }));
    EXPECT_EQ(toolTip()->text(), u"検索します"_s);
    QTest::mouseMove(host.bar(), inGap);
    EXPECT_FALSE(toolTip()->isVisible());
    QTest::mouseMove(host.bar(), onF6);
    // That no tip appears can only be shown by letting the whole delay run out, here with 200
    // milliseconds to spare.
    testing_support::waitForTimersOf(tipDelayPassed);
    EXPECT_FALSE(toolTip()->isVisible()) << "F6 has no tip";

    // F3 still has its text, so only this switch can keep the tip away.
    host.control->put_ShowTips(VariantFalse);
    QTest::mouseMove(host.bar(), onF3);
    testing_support::waitForTimersOf(tipDelayPassed);
    EXPECT_FALSE(toolTip()->isVisible());
}

TEST_F(Mouse, MouseExitComesWithTheTimerAfterThePointerLeft)
{
    host.control->put_ButtonStyle(fkFlatButton);
    BarHost::settle();
    QTest::mouseMove(host.bar(), onF3);
    EXPECT_EQ(host.pixel(31, 10), FkBarPainter::ScaleColor(systemRgb(systemButtonFace), 25)) << "the hover look of a flat button";
    // Two intervals let the timer run at least once with the pointer still over the button.
    testing_support::waitForTimersOf(std::chrono::milliseconds(2 * FkBarWindow::timerInterval));
    EXPECT_FALSE(host.events->log.contains(u"MouseExit"_s)) << "not while the pointer stays";
    // Moves the cursor itself to a point of the host window outside the bar; the bar has to find
    // out through its timer.
    QCursor::setPos(host.top.mapToGlobal(QPoint(5, 5)));
    EXPECT_TRUE(testing_support::waitUntil([this] { return host.events->log.contains(u"MouseExit"_s); }));
    BarHost::settle();
    // Later timer runs must not report the same exit again.
    EXPECT_EQ(host.events->log.count(u"MouseExit"_s), 1);
    EXPECT_EQ(host.pixel(31, 10), systemRgb(systemButtonFace)) << "the hover look is gone";
}

TEST_F(Mouse, TheMousePointerSetsTheCursorAtRunTime)
{
    struct Case {
        fkMousePointerConst pointer;
        Qt::CursorShape shape;
    };
    // The order of the last two rows matters: fkCustom without an icon leaves the cursor as it
    // was, so it shows the arrow only because fkIcon set it just before.
    const Case cases[] = {{fkCross, Qt::CrossCursor},          {fkIBeam, Qt::IBeamCursor},       {fkSizeNESW, Qt::SizeBDiagCursor},
                          {fkSizeNS, Qt::SizeVerCursor},       {fkSizeNWSE, Qt::SizeFDiagCursor}, {fkSizeEW, Qt::SizeHorCursor},
                          {fkSizeAll, Qt::SizeAllCursor},      {fkUpArrow, Qt::UpArrowCursor},    {fkHourglass, Qt::WaitCursor},
                          {fkNoDrop, Qt::ForbiddenCursor},     {fkArrowHourglass, Qt::BusyCursor}, {fkArrowQuestion, Qt::WhatsThisCursor},
                          {fkIcon, Qt::ArrowCursor},           {fkCustom, Qt::ArrowCursor}};
    for (const Case &c : cases) {
        host.control->put_MousePointer(c.pointer);
        // The cursor is checked after an enter event, sent by hand because no real pointer comes
        // in while the loop runs.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(host.bar(), &enter);
        EXPECT_EQ(host.bar()->cursor().shape(), c.shape) << "pointer " << c.pointer;
    }
    host.control->put_MousePointer(fkCross);
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(host.bar(), &enter);
    // Starting from the cross tells "left alone" apart from "set to the arrow", which the table
    // cannot do.
    host.control->put_MousePointer(fkCustom);
    QApplication::sendEvent(host.bar(), &enter);
    EXPECT_EQ(host.bar()->cursor().shape(), Qt::CrossCursor) << "a custom pointer without an icon leaves the cursor";
}

TEST_F(Mouse, ResizingLaysTheButtonsOutAgain)
{
    host.control->SetObjectRects(QRect(10, 50, 400, 30));
    BarHost::settle();
    // Starts as a key other than the expected one, so a call that leaves it untouched fails.
    fkFKeyConst key = fkF1;
    // With buttons 31 pixels wide, x 60 falls on the second one. In the default layout F3 already
    // begins at 31, so the old positions could not give F2.
    host.control->FKeyFromPoint(60, 10, &key);
    EXPECT_EQ(key, fkF2) << "buttons of 31 pixels";
}

}  // namespace
}  // namespace keybartest

// The bar driven by real X input: xdotool types and clicks on a virtual display, so that key
// events travel as a person's would, through the window system, the input method and Qt's
// shortcut handling, before the bar's hook sees them.
#include "../BarHost.h"

#include <QProcess>
#include <QStyleHints>

namespace keybartest {
namespace {

// In the default bar F3 is on button 2 (31, 3, 45, 27) and F6 on button 5 (83, 3, 97, 27).
constexpr QPoint onF3{38, 15};
// Both points are the middles of their buttons: here (83 + 97) / 2 = 90 across and (3 + 27) / 2 =
// 15 down.
constexpr QPoint onF6{90, 15};

// Blocks until xdotool has ended, but the bar may not have seen the events by then, so callers
// wait with arrives(). A failed assertion leaves only this function, and the test goes on.
void xdotool(const QStringList &arguments)
{
    ASSERT_EQ(QProcess::execute(u"xdotool"_s, arguments), 0) << arguments.join(u' ').toStdString();
}

class RealInput : public testing::Test {
protected:
    // Lets the X server's events arrive until the condition holds.
    static bool arrives(const std::function<bool()> &condition) { return testing_support::waitUntil(condition); }
    QStringList keyLog() const { return host.events->keyLog(); }
    // xdotool's arguments to move the pointer onto a point of the bar.
    QStringList moveTo(QPoint point) const
    {
        // xdotool counts from the corner of the screen, while the points are relative to the bar.
        const QPoint global = host.bar()->mapToGlobal(point);
        return {u"mousemove"_s, u"--sync"_s, QString::number(global.x()), QString::number(global.y())};
    }
    // Reads one pixel on the button's left edge, where a pressed button shows the dark shadow
    // colour; left is 31 for F3.
    bool looksPressed(int left) const { return host.pixel(left, 10) == systemRgb(system3DDarkShadow); }
    // A press soon after the last one at the same place is a double click, which the bar ignores.
    static void pauseBetweenClicks() { QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 100); }

    // Must stay ahead of the witness, whose initialiser uses the host's line edit.
    BarHost host;
    KeyWitness witness{host.edit};
};

// The release reaches the line edit in both halves, so its arrival marks the point at which a
// missing "down F5" can be trusted to be missing.
TEST_F(RealInput, AHandledF5NeverReachesTheLineEditAndAnUnhandledOneDoes)
{
    host.events->handle = true;
    xdotool({u"key"_s, u"F5"_s});
    ASSERT_TRUE(arrives([&] { return witness.seen.contains(u"up F5"_s); }));
    EXPECT_EQ(keyLog(), QStringList{u"FKeyPress 5 0"_s});
    EXPECT_EQ(witness.seen, QStringList{u"up F5"_s});

    host.events->handle = false;
    // Without this the "up F5" of the first half would end the next wait at once.
    witness.seen.clear();
    xdotool({u"key"_s, u"F5"_s});
    ASSERT_TRUE(arrives([&] { return witness.seen.contains(u"up F5"_s); }));
    // The event log was not cleared: one press from each half makes two.
    EXPECT_EQ(keyLog().size(), 2);
    EXPECT_EQ(witness.seen, (QStringList{u"down F5"_s, u"up F5"_s}));
}

// The keys stay down between the xdotool calls. The number in a ShiftStateDown entry covers the
// keys held (2 for Ctrl, 3 with Shift added), while ShiftStateUp carries the key let go: 1 for
// Shift, 2 for Ctrl.
TEST_F(RealInput, CtrlThenShiftChoosesTheKeySetAndReleasingGivesItBack)
{
    host.switchKeySetsLikeTheProgram();
    xdotool({u"keydown"_s, u"ctrl"_s});
    ASSERT_TRUE(arrives([&] { return keyLog().contains(u"ShiftStateDown 2"_s); }));
    EXPECT_EQ(host.activeKeySet(), u"C"_s);
    xdotool({u"keydown"_s, u"shift"_s});
    ASSERT_TRUE(arrives([&] { return keyLog().contains(u"ShiftStateDown 3"_s); }));
    EXPECT_EQ(host.activeKeySet(), u"F"_s);
    xdotool({u"keyup"_s, u"shift"_s});
    ASSERT_TRUE(arrives([&] { return keyLog().contains(u"ShiftStateUp 1"_s); }));
    // Letting go of Shift with Ctrl still down does not bring C back.
    EXPECT_EQ(host.activeKeySet(), u"F"_s);
    xdotool({u"keyup"_s, u"ctrl"_s});
    ASSERT_TRUE(arrives([&] { return keyLog().contains(u"ShiftStateUp 2"_s); }));
    EXPECT_EQ(host.activeKeySet(), u"F"_s);

    // F was already active when Ctrl was released above, so only this second round shows a release
    // changing C to F.
    xdotool({u"keydown"_s, u"ctrl"_s});
    ASSERT_TRUE(arrives([&] { return host.activeKeySet() == u"C"_s; }));
    xdotool({u"keyup"_s, u"ctrl"_s});
    ASSERT_TRUE(arrives([&] { return host.activeKeySet() == u"F"_s; }));
    EXPECT_TRUE(witness.seen.isEmpty()) << "Shift and Ctrl never reach the line edit";
}

TEST_F(RealInput, APressWhileAnotherKeyIsHeldGivesNoPress)
{
    host.events->handle = true;
    xdotool({u"keydown"_s, u"F5"_s});
    ASSERT_TRUE(arrives([&] { return !keyLog().isEmpty(); }));
    // The host handles every press it is told of, so F6 can reach the line edit only if the bar
    // raised no press for it.
    xdotool({u"key"_s, u"F6"_s});
    ASSERT_TRUE(arrives([&] { return witness.seen.contains(u"up F6"_s); }));
    pauseBetweenClicks();
    xdotool(moveTo(onF3) << u"click"_s << u"1"_s);
    // The click's last event; once it is logged, a press of F3 would be in the log too.
    ASSERT_TRUE(arrives([&] { return host.events->log.contains(u"MouseUp 0 0"_s); }));
    xdotool({u"keyup"_s, u"F5"_s});
    ASSERT_TRUE(arrives([&] { return witness.seen.contains(u"up F5"_s); }));
    // The exact list also rules out repeated presses from the F5 that is still held.
    EXPECT_EQ(keyLog(), QStringList{u"FKeyPress 5 0"_s});
    EXPECT_TRUE(witness.seen.contains(u"down F6"_s)) << "the refused key goes on to the line edit";
    EXPECT_FALSE(host.events->log.contains(u"FKeyPress 3 0"_s));
}

TEST_F(RealInput, ClickingF3PressesTheButtonBetweenMouseDownAndMouseUp)
{
    bool pressedDuringKeyPress = false;
    // Samples the button from inside the key press event, because it is drawn released again soon
    // after the mouse goes up.
    host.events->during = [&](const QString &entry) {
        if (entry.startsWith(u"FKeyPress"_s))
            pressedDuringKeyPress = looksPressed(31);
    };
    pauseBetweenClicks();
    xdotool(moveTo(onF3));
    xdotool({u"mousedown"_s, u"1"_s});
    ASSERT_TRUE(arrives([&] { return host.events->log.contains(u"MouseDown 1 0"_s); }));
    EXPECT_TRUE(looksPressed(31));
    xdotool({u"mouseup"_s, u"1"_s});
    ASSERT_TRUE(arrives([&] { return host.events->log.contains(u"MouseUp 0 0"_s); }));
    QStringList clicks = host.events->log;
    // Whether the pointer enters the bar during the test depends on where it stood before, so
    // these entries are left out of the order.
    clicks.removeAll(u"MouseEnter"_s);
    EXPECT_EQ(clicks, (QStringList{u"MouseDown 1 0"_s, u"FKeyPress 3 0"_s, u"MouseUp 0 0"_s}));
    EXPECT_TRUE(pressedDuringKeyPress);
    EXPECT_TRUE(arrives([&] { return !looksPressed(31); }));
}

TEST_F(RealInput, ADragOffTheButtonGivesNoPress)
{
    pauseBetweenClicks();
    xdotool(moveTo(onF3));
    xdotool({u"mousedown"_s, u"1"_s});
    ASSERT_TRUE(arrives([&] { return host.events->log.contains(u"MouseDown 1 0"_s); }));
    xdotool(moveTo(onF6));
    EXPECT_TRUE(arrives([&] { return !looksPressed(31); })) << "released as the pointer leaves it";
    // The button goes up over F6, so the empty key log shows that neither the button left nor the
    // one reached is pressed.
    xdotool({u"mouseup"_s, u"1"_s});
    ASSERT_TRUE(arrives([&] { return host.events->log.contains(u"MouseUp 0 0"_s); }));
    EXPECT_TRUE(keyLog().isEmpty());
}

}  // namespace
}  // namespace keybartest

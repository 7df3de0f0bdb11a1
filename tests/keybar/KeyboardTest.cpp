/*
 * Sends key events to a line edit beside a function-key bar and checks what the bar raises, what
 * it swallows and what still reaches the focus. A key goes to the bar first; the answer of its
 * event sink decides whether the edit sees the press, while key-ups of function keys go through
 * either way. The sink's log and the witness on the edit are the two records that the tests
 * compare. The bar also remembers which key is held, and the last tests cover key-ups that come
 * early or not at all, where a timer has to let the key go.
 */
#include "BarHost.h"

#include "tests/support/Waits.h"

#include <QApplicationStateChangeEvent>
#include <QInputMethodEvent>
#include <QShortcut>
#include <QSpontaneKeyEvent>

namespace keybartest {
namespace {

// Buttons count from 0, so F5 of a new key set is on button 4.
constexpr int f5Button = 4;

// A key event as the platform repeats a held key: straight to the widget, without a shortcut
// check first.
void sendKey(QWidget *to, QEvent::Type type, Qt::Key key, bool autoRepeat = false)
{
    QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
    QApplication::sendEvent(to, &event);
}

class Keyboard : public testing::Test {
protected:
    bool pressed(int button) const { return host.control->pressedButtons().isPressed(button); }

    // Once the bar's timer has looked, F5 is up and the bar takes F6.
    void expectNoKeyHeld()
    {
        // The release comes from a timer and not from an event, so the state has to be waited for.
        EXPECT_TRUE(testing_support::waitUntil([this] { return !pressed(f5Button); }));
        // The bar refuses a second function key while one is held, so an F6 that raises its event
        // proves that F5 was forgotten and not just drawn as up.
        QTest::keyClick(host.edit, Qt::Key_F6);
        EXPECT_EQ(host.events->keyLog().last(), u"FKeyPress 6 0"_s) << "no key is held any more";
    }

    BarHost host;
    // Declared after the host because it is built from the host's edit.
    KeyWitness witness{host.edit};
};

TEST_F(Keyboard, AHandledFunctionKeyIsSwallowedAndItsKeyUpStillReachesTheFocus)
{
    // The sink now answers that it handled the key. Without this a press counts as unhandled.
    host.events->handle = true;
    QTest::keyPress(host.edit, Qt::Key_F5);
    EXPECT_EQ(host.events->keyLog(), QStringList{u"FKeyPress 5 0"_s});
    EXPECT_TRUE(pressed(f5Button));
    EXPECT_TRUE(witness.seen.isEmpty());
    QTest::keyRelease(host.edit, Qt::Key_F5);
    EXPECT_FALSE(pressed(f5Button));
    // Only the press was swallowed, so the edit sees a key-up without a key-down.
    EXPECT_EQ(witness.seen, QStringList{u"up F5"_s});
}

TEST_F(Keyboard, AnUnhandledFunctionKeyGoesOnToTheFocus)
{
    QTest::keyClick(host.edit, Qt::Key_F5);
    EXPECT_EQ(host.events->keyLog(), QStringList{u"FKeyPress 5 0"_s});
    EXPECT_EQ(witness.seen, (QStringList{u"down F5"_s, u"up F5"_s}));
}

TEST_F(Keyboard, TheShiftStateOfTheKeyTravelsWithThePress)
{
    QTest::keyClick(host.edit, Qt::Key_F3, Qt::ControlModifier | Qt::AltModifier);
    // The second number adds up the modifiers: Ctrl is 2 and Alt is 4, which makes 6. The log is
    // searched and not compared as a whole, because QTest also presses and releases the modifier
    // keys themselves, and Ctrl raises events of its own.
    EXPECT_TRUE(host.events->keyLog().contains(u"FKeyPress 3 6"_s)) << host.events->keyLog().join(u", "_s).toStdString();
}

TEST_F(Keyboard, HeldKeysRepeatOnlyWithKeyRepeatAndRepeatsFollowTheFirstAnswer)
{
    // The inputs are KeyRepeat and the sink's answer; the expectations are the number of FKeyPress
    // events and whether the edit misses the presses. Each case sends one press, two repeats and
    // one key-up.
    struct Case {
        bool keyRepeat;
        bool handle;
        int presses;
        bool repeatsSwallowed;
    };
    for (const Case c : {Case{false, true, 1, true}, Case{false, false, 1, false}, Case{true, false, 3, false}}) {
        // The cases share one host, so what the previous case recorded must go before the counts
        // are taken.
        host.events->log.clear();
        witness.seen.clear();
        host.events->handle = c.handle;
        host.control->put_KeyRepeat(toVariantBool(c.keyRepeat));
        sendKey(host.edit, QEvent::KeyPress, Qt::Key_F5);
        sendKey(host.edit, QEvent::KeyPress, Qt::Key_F5, true);
        sendKey(host.edit, QEvent::KeyPress, Qt::Key_F5, true);
        sendKey(host.edit, QEvent::KeyRelease, Qt::Key_F5);
        EXPECT_EQ(host.events->keyLog().size(), c.presses) << "KeyRepeat " << c.keyRepeat;
        // With the first press handled and KeyRepeat off, the repeats are swallowed along with it
        // and the edit sees 0 presses. In both unhandled cases it sees 3, whether the bar raised
        // one event or three.
        EXPECT_EQ(witness.seen.count(u"down F5"_s), c.repeatsSwallowed ? 0 : 3 - (c.handle ? 1 : 0))
            << "KeyRepeat " << c.keyRepeat << ", handled " << c.handle;
    }
}

TEST_F(Keyboard, OneFunctionKeyActsAtATime)
{
    host.events->handle = true;
    QTest::keyPress(host.edit, Qt::Key_F5);
    // F5 is still down, so the bar raises nothing for F6 and lets it through to the edit.
    QTest::keyPress(host.edit, Qt::Key_F6);
    EXPECT_EQ(host.events->keyLog(), QStringList{u"FKeyPress 5 0"_s});
    EXPECT_EQ(witness.seen, QStringList{u"down F6"_s}) << "the refused key is not swallowed";
    QTest::keyRelease(host.edit, Qt::Key_F6);
    QTest::keyRelease(host.edit, Qt::Key_F5);
    // With both keys up the same F6 is accepted, so the refusal lasted only as long as F5 was
    // held.
    QTest::keyClick(host.edit, Qt::Key_F6);
    EXPECT_EQ(host.events->keyLog().last(), u"FKeyPress 6 0"_s);
}

TEST_F(Keyboard, ShiftAndCtrlRaiseTheirStatesAndNeverReachTheFocus)
{
    QTest::keyPress(host.edit, Qt::Key_Control);
    QTest::keyPress(host.edit, Qt::Key_Shift);
    QTest::keyRelease(host.edit, Qt::Key_Shift);
    QTest::keyRelease(host.edit, Qt::Key_Control);
    // Down carries the whole state after the press: 2 for Ctrl, then 3 for Ctrl with Shift. Up
    // carries only the key let go: 1 for Shift, then 2 for Ctrl.
    EXPECT_EQ(host.events->keyLog(),
              (QStringList{u"ShiftStateDown 2"_s, u"ShiftStateDown 3"_s, u"ShiftStateUp 1"_s, u"ShiftStateUp 2"_s}));
    EXPECT_TRUE(witness.seen.isEmpty());
}

TEST_F(Keyboard, AHostSwitchesKeySetsWithCtrlAndBackOnItsRelease)
{
    // From here on the host answers the shift events by changing the active key set: C while Ctrl
    // alone is down, F otherwise.
    host.switchKeySetsLikeTheProgram();
    QTest::keyPress(host.edit, Qt::Key_Control);
    EXPECT_EQ(host.activeKeySet(), u"C"_s);
    QTest::keyClick(host.edit, Qt::Key_F3, Qt::ControlModifier);
    QTest::keyPress(host.edit, Qt::Key_Shift);
    EXPECT_EQ(host.activeKeySet(), u"F"_s) << "Ctrl with Shift is not Ctrl alone";
    QTest::keyRelease(host.edit, Qt::Key_Shift);
    QTest::keyRelease(host.edit, Qt::Key_Control);
    EXPECT_EQ(host.activeKeySet(), u"F"_s);
    EXPECT_TRUE(host.events->keyLog().contains(u"FKeyPress 3 2"_s));
}

TEST_F(Keyboard, KeysTheBarDoesNotKnowPassUntouched)
{
    // Alt is no shift state that the bar reports by itself, so it passes, unlike Shift and Ctrl.
    QTest::keyClick(host.edit, Qt::Key_Alt);
    QTest::keyClick(host.edit, Qt::Key_F11);  // on no button in a new key set
    QTest::keyClick(host.edit, Qt::Key_F13);
    host.item(u"F2"_s)->put_Enabled(VariantFalse);
    QTest::keyClick(host.edit, Qt::Key_F2);
    EXPECT_TRUE(host.events->keyLog().isEmpty());
    // Four keys, each seen going down and up: Alt, F11, F13 and the disabled F2.
    EXPECT_EQ(witness.seen.size(), 8);
}

TEST_F(Keyboard, ADisabledControlTakesNothing)
{
    host.control->put_Enabled(VariantFalse);
    QTest::keyClick(host.edit, Qt::Key_F5);
    QTest::keyClick(host.edit, Qt::Key_Shift);
    EXPECT_TRUE(host.events->keyLog().isEmpty());
    // F5 and Shift, down and up. A disabled control does not even hold back Shift, which it
    // otherwise keeps from the focus.
    EXPECT_EQ(witness.seen.size(), 4);
}

TEST_F(Keyboard, KeysOfAnotherTopLevelWindowPassButAHeldKeyIsStillReleased)
{
    QWidget other;
    auto *otherEdit = new QLineEdit(&other);
    KeyWitness otherWitness(otherEdit);
    host.events->handle = true;
    QTest::keyPress(host.edit, Qt::Key_F5);
    ASSERT_TRUE(pressed(f5Button));

    other.show();
    other.activateWindow();
    ASSERT_TRUE(testing_support::windowActive(&other));
    otherEdit->setFocus();
    // The key-up arrives in the other window, yet the bar has to notice it, or F5 would stay held
    // and block the next function key.
    QTest::keyRelease(otherEdit, Qt::Key_F5);
    EXPECT_FALSE(pressed(f5Button));
    QTest::keyClick(otherEdit, Qt::Key_F6);
    QTest::keyClick(otherEdit, Qt::Key_Shift);
    EXPECT_EQ(host.events->keyLog(), QStringList{u"FKeyPress 5 0"_s});
    // The F5 key-up, then F6 and Shift with a down and an up each. The F5 press went to the first
    // window and is not among them.
    EXPECT_EQ(otherWitness.seen.size(), 5);
}

TEST_F(Keyboard, KeysPassUntouchedWhileTheInputMethodComposes)
{
    // Preedit text without a commit leaves the edit in the middle of a composition, when function
    // keys belong to the input method.
    QInputMethodEvent composing(u"けんさく"_s, {});
    QApplication::sendEvent(host.edit, &composing);
    QTest::keyClick(host.edit, Qt::Key_F5);
    QTest::keyClick(host.edit, Qt::Key_Control);
    EXPECT_TRUE(host.events->keyLog().isEmpty());
    EXPECT_EQ(witness.seen.size(), 4);

    // A commit with empty preedit text ends the composition, and the bar takes keys again.
    QInputMethodEvent committed;
    committed.setCommitString(u"検索"_s);
    QApplication::sendEvent(host.edit, &committed);
    QTest::keyClick(host.edit, Qt::Key_F5);
    EXPECT_EQ(host.events->keyLog(), QStringList{u"FKeyPress 5 0"_s});
}

TEST_F(Keyboard, TheControlRegisteredLastIsAskedFirst)
{
    ComPtr<Fkey> later = newControl();
    ComPtr<RecordingEvents> laterEvents = make<RecordingEvents>();
    std::uint32_t cookie = 0;
    ComPtr<IConnectionPoint> point;
    later->FindConnectionPoint(IFkeyEvents::iid, point.put());
    point->Advise(static_cast<IFkeyEvents *>(laterEvents.get()), &cookie);
    // Activated in the same window after the host's control, so this one is registered last and is
    // asked first.
    later->InPlaceActivate(&host.top, QRect(10, 90, 200, 30));
    laterEvents->handle = true;
    BarHost::settle();

    QTest::keyClick(host.edit, Qt::Key_F5);
    EXPECT_EQ(laterEvents->keyLog(), QStringList{u"FKeyPress 5 0"_s});
    EXPECT_TRUE(host.events->keyLog().isEmpty());

    ComPtr<IFkKeyItem> f5;
    later->activeKeySet()->get_FKeyItems(Variant::string(u"F5"_s), f5.put());
    // With its F5 disabled the later control does not take the key, and the next in line is asked.
    f5->put_Enabled(VariantFalse);
    QTest::keyClick(host.edit, Qt::Key_F5);
    EXPECT_EQ(host.events->keyLog(), QStringList{u"FKeyPress 5 0"_s}) << "the earlier control hears what the later leaves";

    f5->put_Enabled(VariantTrue);
    laterEvents->handle = false;
    QTest::keyClick(host.edit, Qt::Key_F5);
    // One event from the round with the disabled item and one from this round, in which both
    // controls were asked.
    EXPECT_EQ(host.events->keyLog().size(), 2) << "a key the later control did not handle goes on to the earlier";
    // The test made this control itself, so it also disconnects the sink and deactivates the
    // control before its locals go away.
    point->Unadvise(cookie);
    later->InPlaceDeactivate();
}

TEST_F(Keyboard, ASinkThatMovesTheFocusHasHandledTheKey)
{
    auto *second = new QLineEdit(&host.top);
    second->setGeometry(120, 10, 60, 24);
    second->show();
    KeyWitness secondWitness(second);
    // The sink never says that it handled the key. Moving the focus counts as handling, otherwise
    // the press would land in an edit that did not have the focus when the key went down.
    host.events->during = [&](const QString &) { second->setFocus(); };
    QTest::keyClick(host.edit, Qt::Key_F5);
    EXPECT_EQ(host.events->keyLog(), QStringList{u"FKeyPress 5 0"_s});
    EXPECT_FALSE(witness.seen.contains(u"down F5"_s));
    EXPECT_FALSE(secondWitness.seen.contains(u"down F5"_s));
}

TEST_F(Keyboard, WithoutButtonEffectsTheButtonNeverLooksPressed)
{
    host.control->put_AllowButtonEffect(VariantFalse);
    QTest::keyPress(host.edit, Qt::Key_F5);
    EXPECT_EQ(host.events->keyLog(), QStringList{u"FKeyPress 5 0"_s});
    // Only the pressed look depends on the setting; the event is raised just the same.
    EXPECT_FALSE(pressed(f5Button));
    QTest::keyRelease(host.edit, Qt::Key_F5);
}

TEST_F(Keyboard, AnUnhandledKeyCanStillBeAShortcutAndAHandledOneCannot)
{
    QShortcut shortcut(QKeySequence(Qt::Key_F5), &host.top);
    int activations = 0;
    QObject::connect(&shortcut, &QShortcut::activated, [&] { ++activations; });
    QTest::keyClick(host.edit, Qt::Key_F5);
    // The bar is asked before the shortcut fires. It left the key alone, so the shortcut still
    // gets it.
    EXPECT_EQ(activations, 1);
    host.events->handle = true;
    QTest::keyClick(host.edit, Qt::Key_F5);
    EXPECT_EQ(activations, 1);
    // The bar heard both clicks, so the missing second activation comes from the sink's answer.
    EXPECT_EQ(host.events->keyLog().size(), 2);
}

// A sink that shows a message box runs an event loop while Qt still holds the press it asked
// about with ShortcutOverride: the key-up can come first, and the press after it.
TEST_F(Keyboard, APressDeliveredAfterItsKeyUpActsOnceAndLeavesNoKeyHeld)
{
    for (const bool handle : {true, false}) {
        SCOPED_TRACE(handle ? "handled" : "not handled");
        host.events->handle = handle;
        host.events->log.clear();
        witness.seen.clear();
        // The bar asks its sink at this point. The key-up follows at once, and the press that
        // belongs to the question comes last.
        sendKey(host.edit, QEvent::ShortcutOverride, Qt::Key_F5);
        sendKey(host.edit, QEvent::KeyRelease, Qt::Key_F5);
        // From the platform, as the press Qt asked about: no second ShortcutOverride.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
        // Marks the event as coming from the window system. It then has to go through notify(),
        // because sendEvent() would clear the mark again.
        QSpontaneKeyEvent::setSpontaneous(&press);
        qApp->notify(host.edit, &press);
        // The late press uses the answer already given and raises no second event. It must not
        // mark the button as pressed either, as its key-up is past and no other will come.
        EXPECT_EQ(host.events->keyLog(), QStringList{u"FKeyPress 5 0"_s});
        EXPECT_FALSE(pressed(f5Button));
        // The earlier answer still decides what the edit sees: a handled press is swallowed, an
        // unhandled one goes on to it.
        EXPECT_EQ(witness.seen.contains(u"down F5"_s), !handle);
        expectNoKeyHeld();
    }
}

// A sink that shows a modal message box: the key-up comes while the bar's window is blocked,
// and Qt drops it.
TEST_F(Keyboard, AKeyHeldWhenAModalDialogBlocksTheWindowIsReleasedByTheTimer)
{
    host.events->handle = true;
    QTest::keyPress(host.edit, Qt::Key_F5);
    ASSERT_TRUE(pressed(f5Button));
    // Qt sends this event to a window that a modal dialog blocks. Sending it by hand gives the
    // same state without a dialog, and no key-up for F5 follows.
    QEvent blocked(QEvent::WindowBlocked);
    QApplication::sendEvent(&host.top, &blocked);
    expectNoKeyHeld();
}

// A question asked under Ctrl+F9 blocks the window; Ctrl goes up while it is open, and the bar
// shows its plain keys again.
TEST_F(Keyboard, CtrlLetGoWhileAQuestionBlocksTheWindowEndsTheCtrlKeys)
{
    host.switchKeySetsLikeTheProgram();
    QTest::keyPress(host.edit, Qt::Key_Control);
    ASSERT_EQ(host.activeKeySet(), u"C"_s);
    QEvent blocked(QEvent::WindowBlocked);
    QApplication::sendEvent(&host.top, &blocked);
    // No key-up for Ctrl is sent. The bar finds out by itself that Ctrl is up and raises
    // ShiftStateUp 2, which makes the host switch back to F.
    EXPECT_TRUE(testing_support::waitUntil([this] { return host.activeKeySet() == u"F"_s; }));
    EXPECT_EQ(host.events->keyLog().last(), u"ShiftStateUp 2"_s);
}

TEST_F(Keyboard, TheTimerReleasesAKeyWhoseKeyUpWentElsewhere)
{
    host.events->handle = true;
    QTest::keyPress(host.edit, Qt::Key_F5);
    ASSERT_TRUE(pressed(f5Button));
    // The key goes up while another application has the keyboard.
    QApplicationStateChangeEvent away(Qt::ApplicationInactive);
    QApplication::sendEvent(qApp, &away);
    // Losing the keyboard does not release the key by itself; that happens only once the timer has
    // looked.
    ASSERT_TRUE(pressed(f5Button));
    expectNoKeyHeld();
}

}  // namespace
}  // namespace keybartest

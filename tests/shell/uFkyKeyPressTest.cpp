// Function keys typed in a host window run the host's menu commands through the bar.
#include "tests/shell/KeyBarFixture.h"

#include <QTest>

#include <memory>

namespace {

using keybar_testing::activeKeySet;
using keybar_testing::FakeHost;
using keybar_testing::KeyBarTest;
using Command = std::pair<int, int>;
using Commands = std::vector<Command>;

// Keys typed into a shown host window must run the menu item bound to them. The fixture shows the
// host with its line edit focused, the tests bind with cKey and send keys through QTest, and the
// host records commands as pairs of group and index. Keys the bar does not take are recorded in
// keysSeen. The last two tests build hosts of their own inside another window, to cover a host
// deleted by its command and two hosts sharing a window.
class KeyPress : public KeyBarTest {
protected:
    KeyPress() { keybar_testing::showActive(host, *host.edit); }
};

TEST_F(KeyPress, ABoundKeyRunsItsMenuItemAndGoesNoFurther)
{
    host.bar->cKey(QStringLiteral("F5"), 1, 10, QStringLiteral("実行"));
    ASSERT_EQ(host.bar->keyMap(), QStringLiteral("F5=1A,"));
    QTest::keyClick(host.edit, Qt::Key_F5);
    EXPECT_EQ(host.commands, (Commands{{1, 10}}));
    EXPECT_FALSE(host.keysSeen.contains(QStringLiteral("F5")));
}

TEST_F(KeyPress, CtrlAloneChoosesTheCtrlBindingAndAnyOtherShiftStateThePlainOne)
{
    // The two bindings lead to different items, 23 for Ctrl and 24 for the plain key, so the
    // recorded command tells which one was chosen.
    host.bar->cKey(QStringLiteral("C3"), 2, 3, QStringLiteral("終了"));
    host.bar->cKey(QStringLiteral("F3"), 2, 4, QStringLiteral("他"));
    struct Case {
        Qt::KeyboardModifiers modifiers;
        Command command;
        const char *what;
    };
    for (const Case &c : {Case{Qt::ControlModifier, {2, 3}, "Ctrl"}, Case{Qt::ControlModifier | Qt::ShiftModifier, {2, 4}, "Ctrl+Shift"},
                         Case{Qt::ShiftModifier, {2, 4}, "Shift"}, Case{Qt::ControlModifier | Qt::AltModifier, {2, 4}, "Ctrl+Alt"},
                         Case{Qt::NoModifier, {2, 4}, "none"}}) {
        // Commands pile up from press to press, so the list is emptied to compare one press at a
        // time.
        host.commands.clear();
        QTest::keyClick(host.edit, Qt::Key_F3, c.modifiers);
        EXPECT_EQ(host.commands, Commands{c.command}) << c.what;
    }
}

TEST_F(KeyPress, AnUnboundKeyRunsNothingAndReachesTheFocusedWidget)
{
    host.bar->cKey(QStringLiteral("F5"), 1, 10, QStringLiteral("実行"));
    QTest::keyClick(host.edit, Qt::Key_F10);
    QTest::keyClick(host.edit, Qt::Key_F6);
    EXPECT_TRUE(host.commands.empty());
    EXPECT_EQ(host.keysSeen, (QStringList{QStringLiteral("F10"), QStringLiteral("F6")}));
}

TEST_F(KeyPress, AKeyWithoutItsCaptionStillRunsItsCommand)
{
    // An empty caption on a first binding still makes the entry, so the key works without showing
    // a text.
    host.bar->cKey(QStringLiteral("F7"), 2, 2, QString());
    QTest::keyClick(host.edit, Qt::Key_F7);
    EXPECT_EQ(host.commands, (Commands{{2, 2}}));
}

TEST_F(KeyPress, CtrlShowsTheCtrlKeySetAndACommandBringsBackThePlainOneWhileCtrlIsHeld)
{
    host.bar->cKey(QStringLiteral("C3"), 2, 3, QStringLiteral("終了"));
    QTest::keyPress(host.edit, Qt::Key_Control);
    EXPECT_EQ(activeKeySet(*host.bar), QStringLiteral("C"));
    // The command itself switches back to set F, before Ctrl is released. The release that follows
    // must then leave set F in place.
    QTest::keyClick(host.edit, Qt::Key_F3, Qt::ControlModifier);
    EXPECT_EQ(host.commands, (Commands{{2, 3}}));
    EXPECT_EQ(activeKeySet(*host.bar), QStringLiteral("F"));
    QTest::keyRelease(host.edit, Qt::Key_Control);
    EXPECT_EQ(activeKeySet(*host.bar), QStringLiteral("F"));
}

// The key goes to the main window, which hands it to its focus, as the platform's keys do: the
// focused line edit is gone before the press itself is delivered.
TEST_F(KeyPress, AHostThatClosesDuringItsCommandTakesItsBarWithIt)
{
    QWidget main;
    main.resize(800, 300);
    // The host lives on the heap because its own command deletes it. Until then main owns it as
    // parent, and a deleted child leaves its parent's list, so it is not deleted twice.
    auto *closing = new FakeHost(QStringLiteral("Fb00"), &main);
    keybar_testing::addMenus(*closing);
    closing->resize(800, 300);
    closing->bar->cOn(closing);
    closing->bar->cKey(QStringLiteral("F5"), 1, 10, QStringLiteral("閉じる"));
    // QPointer turns null when its object is destroyed, so it can still be asked once the plain
    // pointer dangles.
    const QPointer<FakeHost> watch(closing);
    closing->during = [closing] { delete closing; };
    keybar_testing::showActive(main, *closing->edit);
    QTest::keyPress(main.windowHandle(), Qt::Key_F5);
    EXPECT_TRUE(watch.isNull());
    // The release arrives when host and bar are gone, and must find nothing of them left to call.
    QTest::keyRelease(main.windowHandle(), Qt::Key_F5);
}

TEST_F(KeyPress, OnlyTheShownOneOfTwoHostsInOneWindowTakesKeys)
{
    QWidget main;
    main.resize(800, 600);
    auto *first = new FakeHost(QStringLiteral("Fb00"), &main);
    auto *second = new FakeHost(QStringLiteral("Fb10"), &main);
    for (FakeHost *each : {first, second}) {
        keybar_testing::addMenus(*each);
        each->setGeometry(0, 0, 800, 600);
        each->bar->cOn(each);
        // Both hosts bind the same key to the same item and cover the same area, so only their
        // visibility can decide which one runs.
        each->bar->cKey(QStringLiteral("F5"), 1, 10, QStringLiteral("実行"));
    }
    // The bar made last is asked first: hidden, it must have let go of its window.
    keybar_testing::showActive(main, *first->edit);
    second->hide();
    first->edit->setFocus();
    QTest::keyClick(first->edit, Qt::Key_F5);
    EXPECT_EQ(first->commands, (Commands{{1, 10}}));
    EXPECT_TRUE(second->commands.empty());

    first->hide();
    second->show();
    second->edit->setFocus();
    QTest::keyClick(second->edit, Qt::Key_F5);
    // The one command is still that of the first press; the second press must not add to it now
    // that this host is hidden.
    EXPECT_EQ(first->commands.size(), 1u);
    EXPECT_EQ(second->commands, (Commands{{1, 10}}));
}

}  // namespace

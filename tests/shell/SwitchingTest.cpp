/*
 * Drives the panel's job switching through real menu actions and checks what follows on three
 * sides: the panel's entries and check marks, the windows the fake application made, and the
 * shared state in Sys. Choosing an item asks the application for a window the first time and hides
 * or closes the one shown before. Sys::oActFrm, Sys::sActJob and Sys::bBusy must agree with the
 * visible window after each step. Closing a window deletes it later, so tests that expect it gone
 * run the deferred deletes first.
 */
#include "core/Sys.h"
#include "shell/aJob.h"
#include "shell/aStr.h"
#include "tests/shell/ShellFixture.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>

namespace {

using shell_testing::FakeWindow;
using shell_testing::MainWindowTest;

class Switching : public MainWindowTest {
protected:
    // Two jobs in one list give the tests menu items (1, 0) and (1, 1) and the entries 0100 and
    // 0101.
    Switching() { declareAndStart({{QStringLiteral("A"), QStringLiteral("B")}}); }

    void choose(int index) { menuItem(1, index)->trigger(); }
    // Counts windows in the order they were made, not jobs. A closed window keeps its place and
    // reads as null, so a job opened again gets the next number.
    FakeWindow *window(int made) const { return application.made.at(made); }
    // The index is appended as text, so 1 gives 0101; only 0 to 9 keep the key four characters
    // long. The entry must exist, since the result is dereferenced unchecked.
    const shell::aMnu &entry(int index) const { return *panel().entry(QStringLiteral("010%1").arg(index)); }
    // No event loop runs between the steps, so without this a closed window would still exist when
    // its pointer is compared with null.
    static void runDeferredDeletes() { QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

TEST_F(Switching, AWindowLoadsWithTheCurrentJobAndWindowAlreadyNamingIt)
{
    choose(0);
    ASSERT_EQ(application.made.size(), 1u);
    EXPECT_EQ(window(0)->jobAtLoad, QStringLiteral("A"));
    EXPECT_EQ(window(0)->currentAtLoad, window(0));
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Aの画面"));
    EXPECT_EQ(application.hooks, QStringList{QStringLiteral("D_Sync:A")});
    EXPECT_EQ(window(0)->geometry(), px(1350, 0, 9000 - 1350, 9600)) << "right of the panel";
    EXPECT_FALSE(window(0)->jbMain()->isVisible()) << "the panel offers the jobs";
    EXPECT_EQ(main->menuBar()->actions(), window(0)->menuBarActions());
    EXPECT_FALSE(Sys::bBusy);
}

TEST_F(Switching, AHiddenWindowComesBackWithoutAskingTheApplicationAndIsPlacedAgain)
{
    choose(0);
    choose(1);
    EXPECT_TRUE(window(0)->isHidden());
    EXPECT_EQ(entry(0).iFlg, shell::aMnu::Hidden);
    EXPECT_TRUE(menuItem(1, 0)->isChecked() && menuItem(1, 1)->isChecked()) << "the marks show every open window";

    // At 15 twips a pixel, 700 by 600 is 10500 by 9000. Window 0 is hidden and keeps its old size,
    // so the geometry below is right only if showing it lays it out again.
    setClientSize(700, 600);  // lays out only the current window
    choose(0);
    EXPECT_EQ(application.asked, (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_TRUE(window(0)->isVisible());
    EXPECT_TRUE(window(1)->isHidden());
    EXPECT_EQ(window(0)->geometry(), px(1350, 0, 10500 - 1350, 9000));
    EXPECT_EQ(Sys::oActFrm, window(0));
}

TEST_F(Switching, SingleJobModeClosesThePreviousWindowAfterTheNewOneShows)
{
    panel().aSnglJb(true);
    choose(0);
    choose(1);
    runDeferredDeletes();
    EXPECT_EQ(window(0), nullptr);
    EXPECT_EQ(entry(0).iFlg, shell::aMnu::Closed);
    EXPECT_FALSE(menuItem(1, 0)->isChecked());
    choose(0);
    EXPECT_EQ(application.asked.count(QStringLiteral("A")), 2) << "a closed job's window is asked for again";
}

TEST_F(Switching, ChoosingTheCurrentJobAgainDoesNothing)
{
    choose(0);
    // Triggering a checkable action flips its mark, so the mark must be set again even though the
    // switch itself does nothing.
    choose(0);
    EXPECT_EQ(application.asked.size(), 1);
    EXPECT_EQ(application.hooks.size(), 1);
    EXPECT_TRUE(menuItem(1, 0)->isChecked());
}

TEST_F(Switching, CloseMakesTheStartWindowCurrentWithTheProgramTitle)
{
    choose(0);
    panel().aClose();
    runDeferredDeletes();
    EXPECT_EQ(window(0), nullptr);
    EXPECT_EQ(Sys::oActFrm, main->startWindow());
    EXPECT_EQ(Sys::sActJob, QString());
    EXPECT_EQ(main->windowTitle(), QStringLiteral("名簿"));
    EXPECT_EQ(main->menuBar()->actions(), main->startWindow()->menuBarActions());
    EXPECT_EQ(entry(0).iFlg, shell::aMnu::Closed);

    Sys::bBusy = true;  // closing while the start window is current closes nothing and ends busy
    panel().aClose();
    EXPECT_FALSE(Sys::bBusy);
    EXPECT_TRUE(main->startWindow()->isVisible());
}

// A window that keeps itself open (its user kept unwritten edits) stays current, in close and
// in single-job mode's switch alike.
TEST_F(Switching, AWindowThatKeepsItselfOpenStaysCurrent)
{
    choose(0);
    window(0)->unsaved = true;
    // Both flags are needed to keep the window open: edits to ask about, and a refusal as the
    // answer.
    ui.refuse = true;
    panel().aClose();
    panel().aSnglJb(true);
    choose(1);
    runDeferredDeletes();
    ASSERT_NE(window(0), nullptr);
    EXPECT_TRUE(window(0)->isVisible());
    EXPECT_EQ(Sys::oActFrm, window(0));
    EXPECT_EQ(Sys::sActJob, QStringLiteral("A"));
    EXPECT_EQ(entry(0).iFlg, shell::aMnu::Current);
    EXPECT_FALSE(Sys::bBusy);
    // The refusal still stands, so this close succeeds only because there are no edits left to ask
    // about.
    window(0)->unsaved = false;
    panel().aClose();
    runDeferredDeletes();
    EXPECT_EQ(window(0), nullptr);
    EXPECT_EQ(Sys::oActFrm, main->startWindow());
}

// The open-window list and the end of the work ask each window they close as well. A hidden
// window is asked under its own job's name; one that keeps its edits stays open, and at the end it
// becomes current and the program goes on.
TEST_F(Switching, TheWindowListAndTheEndAskEveryWindowTheyClose)
{
    choose(0);
    choose(1);
    window(0)->unsaved = true;
    ui.refuse = true;
    // Window 1 is current here, yet window 0 must be asked under A.
    panel().aStWinDt(QStringLiteral("0100,0101"), QString());
    runDeferredDeletes();
    ASSERT_NE(window(0), nullptr);
    EXPECT_EQ(window(0)->askedUnder, QStringList{QStringLiteral("A")});
    EXPECT_EQ(entry(0).iFlg, shell::aMnu::Hidden);
    EXPECT_EQ(window(1), nullptr) << "the window without edits closed";
    EXPECT_EQ(Sys::oActFrm, main->startWindow());

    // B's first window is gone, so this one is window(2).
    choose(1);
    main->close();
    EXPECT_TRUE(main->isVisible());
    // Read before any deferred deletes run, as the window may not outlive them.
    EXPECT_EQ(window(2)->askedUnder, QStringList{QStringLiteral("B")}) << "the current window first";
    EXPECT_EQ(window(0)->askedUnder.size(), 2);
    EXPECT_EQ(Sys::sActJob, QStringLiteral("A")) << "the window that kept its edits is shown";
    EXPECT_TRUE(window(0)->isVisible());
    EXPECT_FALSE(application.hooks.contains(QStringLiteral("EndJob:")));
    EXPECT_FALSE(Sys::bBusy);

    window(0)->unsaved = false;
    main->close();
    EXPECT_FALSE(main->isVisible());
    EXPECT_EQ(application.hooks.last(), QStringLiteral("EndJob:"));
}

TEST_F(Switching, AJobWithoutAWindowSaysSoAndChangesNothing)
{
    choose(0);
    // Set after A is open, so the failed switch has a current window to leave untouched.
    application.withoutWindow << QStringLiteral("B");
    choose(1);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].kind, QStringLiteral("情報"));
    EXPECT_TRUE(ui.messages[0].message.contains(QStringLiteral("B")));
    EXPECT_EQ(Sys::sActJob, QStringLiteral("A"));
    EXPECT_EQ(Sys::oActFrm, window(0));
    EXPECT_TRUE(window(0)->isVisible());
    EXPECT_EQ(entry(0).iFlg, shell::aMnu::Current);
    EXPECT_EQ(entry(1).iFlg, shell::aMnu::Closed);
    EXPECT_FALSE(menuItem(1, 1)->isChecked());
    EXPECT_FALSE(Sys::bBusy);
}

TEST_F(Switching, MenuItemsAreRefusedWhileBusy)
{
    choose(0);
    Sys::bBusy = true;
    choose(1);
    EXPECT_EQ(Sys::sActJob, QStringLiteral("A"));
    EXPECT_FALSE(menuItem(1, 1)->isChecked());
    EXPECT_TRUE(menuItem(1, 0)->isChecked());
}

TEST_F(Switching, OnlyItemsOfOpenWindowsShowACheckMarkAndClosedOnesNoEmptyBox)
{
    EXPECT_FALSE(menuItem(1, 0)->isCheckable());
    choose(0);
    EXPECT_TRUE(menuItem(1, 0)->isCheckable() && menuItem(1, 0)->isChecked());
    EXPECT_FALSE(menuItem(1, 1)->isCheckable());
}

TEST_F(Switching, AWindowsJobMenuPopsUpTheJobMenu)
{
    choose(0);
    // The menu must open without blocking, or trigger() would not return for the check below.
    window(0)->jbMain()->trigger();
    EXPECT_TRUE(panel().jobMenu()->isVisible());
    panel().jobMenu()->close();
}

}  // namespace

// The open-window list with three open windows, the second current: what it lists, and what
// "&Ok", "Close &All", a chosen row and Esc do to the windows.
#include "shell/aJob.h"
#include "shell/sbWin.h"

#include "tests/shell/ShellFixture.h"

#include "shell/Layout.h"
#include "shell/aStr.h"
#include "shell/TwipsGeometry.h"

#include "platform/spread/SpreadView.h"

#include "core/Convert.h"
#include "core/Sys.h"

#include "tests/support/Waits.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>

namespace {

using shell_testing::MainWindowTest;

// Declares three jobs in one group and opens them as A, C, B, so that B is current and the opening
// order differs from the declared one. The tests read the outcome as a list of states: "0" not
// open, "1" open in the background, "2" current. After the set-up that list is 1, 2, 1.
class OpenWindowList : public MainWindowTest {
protected:
    OpenWindowList()
    {
        declareAndStart({{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}});
        for (int index : {0, 2, 1})
            menuItem(1, index)->trigger();
    }

    // Keys are group and item, two digits each, so index 2 is "0102". The index has to be a
    // declared one, 0 to 2, as the entry found is dereferenced at once.
    const shell::aMnu &entry(int index) const { return *panel().entry(QStringLiteral("010%1").arg(index)); }
    // Deferred deletes wait for the event loop, which a test body does not return to, so they are
    // delivered by hand before a closed window's pointer is checked.
    static void runDeferredDeletes() { QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    QStringList states() const
    {
        QStringList all;
        for (int i = 0; i < 3; ++i)
            all << QString::number(entry(i).iFlg);
        return all;
    }
};

}  // namespace

// The text is appended to what the caller passes in, a row being name, tab, key and carriage
// return. The count and the current row are overwritten; rows count from 1, so B is 2.
TEST_F(OpenWindowList, theListTextNamesEveryOpenWindowInDeclarationOrder)
{
    std::int32_t count = -1, current = 0;
    QString text = QStringLiteral("before:");
    panel().aGtWnDt(count, text, current);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(current, 2);
    EXPECT_EQ(text, QStringLiteral("before:A\t0100\rB\t0101\rC\t0102\r"));
}

// Cells are addressed column first, then row, both from 1: column 1 is the tick, 2 the name, 3 the
// entry's key.
TEST_F(OpenWindowList, itOpensWithEveryRowTickedAndTheCurrentWindowsRowActive)
{
    shell::sbWin list(panel(), main.get());
    ASSERT_TRUE(list.load());
    platform::spread::SpreadGrid &grid = list.grid();
    EXPECT_EQ(grid.maxRows(), 3);
    for (int row = 1; row <= 3; ++row)
        EXPECT_EQ(grid.value(1, row), QStringLiteral("1"));
    EXPECT_EQ(grid.text(2, 2), QStringLiteral("B"));
    EXPECT_EQ(grid.text(3, 3), QStringLiteral("0102"));
    EXPECT_EQ(grid.activeRow(), 2);
    EXPECT_EQ(list.chosenRow(), 2);
    // The buttons side by side under the list, a third of its width each, left to right.
    EXPECT_EQ(list.button(0).text(), QStringLiteral("&Ok"));
    EXPECT_LT(list.button(0).x(), list.button(1).x());
    EXPECT_LT(list.button(1).x(), list.button(2).x());
    EXPECT_EQ(list.button(0).y(), grid.height());
    const QRect work = QApplication::primaryScreen()->availableGeometry();
    // Inside the work area, give or take the pixel that converting twips may cost.
    EXPECT_TRUE(work.adjusted(-1, -1, 1, 1).contains(list.frameGeometry()));
    // The grid starts at the top and the buttons at its height, so the dialog ends exactly at
    // their lower edge.
    EXPECT_EQ(list.height(), list.button(0).y() + list.button(0).height());
    EXPECT_GE(grid.height(), 3 * grid.view().rowHeight(0)) << "room for every row";
    EXPECT_FALSE(Sys::bBusy);

    list.button(0).click();
    EXPECT_EQ(states(), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("1")}))
        << "Ok without changes closes and switches nothing";
    EXPECT_EQ(Sys::sActJob, QStringLiteral("B"));
}

// Ok combines the ticks with the chosen row: C loses its tick and goes to 0, A's row is clicked
// and goes to 2, and B, still ticked but no longer current, drops to 1 and is hidden.
TEST_F(OpenWindowList, anUntickedWindowClosesAndAChosenRowBecomesCurrent)
{
    shell::sbWin list(panel(), main.get());
    ASSERT_TRUE(list.load());
    platform::spread::SpreadGrid &grid = list.grid();
    grid.setText(1, 3, QStringLiteral("0"));
    grid.events()->Click(2, 1);
    EXPECT_EQ(grid.backColor(1, 1), shell::sbWin::kHighlight);
    EXPECT_EQ(grid.backColor(2, 1), shell::sbWin::kHighlight);
    EXPECT_EQ(grid.backColor(3, 1), grid.backColor(3, 2)) << "only the first two columns are coloured";
    list.button(0).click();
    runDeferredDeletes();
    EXPECT_EQ(states(), (QStringList{QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("0")}));
    EXPECT_EQ(Sys::sActJob, QStringLiteral("A"));
    EXPECT_FALSE(menuItem(1, 2)->isChecked()) << "the closed window's item loses its mark";
    EXPECT_EQ(entry(2).xFrm, nullptr);
    EXPECT_TRUE(entry(1).xFrm->isHidden());
    EXPECT_TRUE(item(0)->isChecked());
    EXPECT_FALSE(item(1)->isChecked());
}

// Close &All just clears the ticks; the states are checked after Ok. With no window left the
// current job is empty, and the start window becomes current under the plain program title.
TEST_F(OpenWindowList, closeAllThenOkClosesEveryWindowAndShowsTheStartWindow)
{
    shell::sbWin list(panel(), main.get());
    ASSERT_TRUE(list.load());
    list.button(1).click();
    EXPECT_TRUE(list.isVisible() || !list.result()) << "the list stays open";
    for (int row = 1; row <= 3; ++row)
        EXPECT_EQ(list.grid().value(1, row), QStringLiteral("0"));
    list.button(0).click();
    runDeferredDeletes();
    EXPECT_EQ(states(), (QStringList{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")}));
    EXPECT_EQ(Sys::sActJob, QString());
    EXPECT_EQ(main->windowTitle(), Sys::sAppTtl);
    EXPECT_EQ(Sys::oActFrm.data(), static_cast<QObject *>(main->startWindow()));
}

// A's row is clicked and then unticked, so A closes and cannot become current; B stays at 2 and C,
// untouched, at 1.
TEST_F(OpenWindowList, withoutATargetTheCurrentWindowStaysCurrentUnlessClosed)
{
    shell::sbWin list(panel(), main.get());
    ASSERT_TRUE(list.load());
    list.grid().events()->Click(2, 1);
    list.grid().setText(1, 1, QStringLiteral("0"));  // the chosen row unticked: no target
    list.button(0).click();
    runDeferredDeletes();
    EXPECT_EQ(states(), (QStringList{QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("1")}));
    EXPECT_EQ(Sys::sActJob, QStringLiteral("B"));
    EXPECT_EQ(Sys::oActFrm.data(), static_cast<QObject *>(entry(1).xFrm.data()));
    EXPECT_TRUE(entry(1).xFrm->isVisible());
}

TEST_F(OpenWindowList, escClosesTheListWithoutAnyChange)
{
    // Set up ahead of Act, which shows the list itself. Were the two cleared ticks applied, the
    // states would be 0, 2, 0.
    testing_support::whenModalShown([](QWidget &list) {
        auto *grid = list.findChild<platform::spread::SpreadGrid *>();
        grid->setText(1, 1, QStringLiteral("0"));
        grid->setText(1, 3, QStringLiteral("0"));
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&list, &escape);
    });
    shell::sbWin::Act(panel());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(states(), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("1")}));
}

TEST_F(OpenWindowList, withNoOpenWindowOnlyAMessageShows)
{
    // Closes the windows of all three keys and names no next one.
    panel().aStWinDt(QStringLiteral("0100,0101,0102"), QString());
    runDeferredDeletes();
    // Drops any message from the steps before, so that the one counted below comes from Act.
    ui.messages.clear();
    shell::sbWin::Act(panel());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages.at(0).message, QStringLiteral("現在読込まれている画面はありません"));
    EXPECT_EQ(ui.messages.at(0).caption, Sys::sAppTtl);
    EXPECT_FALSE(ui.messages.at(0).question);
}

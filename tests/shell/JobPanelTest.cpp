/*
 * Checks the job panel's layout, its splitter and its items by clicking real widgets and reading
 * their geometry and state. Positions are given in twips and converted to pixels for comparison,
 * at 15 twips to the pixel. A click on a group button changes which items show, while a click on
 * an item opens, shows or closes a job window through the main window. Sys holds the current job,
 * the active window, the busy state and the panel width, which the tests compare with what the
 * panel shows.
 */
#include "core/Sys.h"
#include "platform/win/Twips.h"
#include "shell/Layout.h"
#include "shell/TwipsGeometry.h"
#include "shell/aJob.h"
#include "shell/aStr.h"
#include "tests/shell/ShellFixture.h"

#include <QApplication>
#include <QFrame>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

using shell_testing::MainWindowTest;

class JobPanel : public MainWindowTest {
protected:
    // The index counts from 0, while openedGroup() counts from 1: pressing button 1 opens group 2.
    QPushButton *groupButton(int index) const
    {
        return panel().findChild<QPushButton *>(QStringLiteral("ssCmn_%1").arg(index));
    }
    QFrame *divider(int index) const { return panel().findChild<QFrame *>(QStringLiteral("ssDev_%1").arg(index)); }
    // Walks the numbered names until one is missing, so the dividers must be numbered without a
    // gap; hidden ones are passed over and not taken as the end.
    int visibleDividers() const
    {
        int shown = 0;
        for (int d = 0; divider(d); ++d)
            shown += divider(d)->isVisible();
        return shown;
    }
    int visibleItems() const
    {
        int shown = 0;
        for (int r = 0; item(r); ++r)
            shown += item(r)->isVisible();
        return shown;
    }
    QFrame *splitter() const { return panel().findChild<QFrame *>(QStringLiteral("ssVpnl")); }
    // x is in pixels from the splitter's own left edge, so a negative x pulls left. sendEvent
    // delivers at once, and the panel has reacted when this returns. As in Qt's own events, a
    // release reports no button still held.
    void mouse(QEvent::Type type, int x)
    {
        QMouseEvent event(type, QPointF(x, 5), splitter()->mapToGlobal(QPointF(x, 5)), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(splitter(), &event);
    }
};

TEST_F(JobPanel, ButtonsAndItemsFollowThePanelSize)
{
    // 1350 x 9600 twips: W = 1300, H = 300.
    declareAndStart({{QStringLiteral("個人台帳"), QStringLiteral("個人住所")}, {QStringLiteral("勤務先一覧")}});
    EXPECT_EQ(panel().geometry(), px(0, 0, 1350, 9600));
    // Each button takes a row of H + 10 = 310 twips. The items start 20 below the first row, at
    // 330, and are W - 120 = 1180 wide.
    EXPECT_EQ(groupButton(0)->geometry(), px(10, 8, 1280, 280));
    EXPECT_EQ(item(0)->geometry(), px(60, 330, 1180, 380));
    EXPECT_EQ(item(1)->geometry(), px(60, 330 + 380 + 20 + 20, 1180, 380));
    // The later group's button stands at the bottom and is 12 twips taller.
    EXPECT_EQ(groupButton(1)->geometry(), px(10, 9600 - 310 + 8, 1280, 292));
    EXPECT_EQ(item(0)->text(), QStringLiteral("個人台帳"));
    EXPECT_EQ(item(0)->toolTip(), QStringLiteral("個人台帳の画面"));
    EXPECT_EQ(splitter()->geometry(), px(1300, 0, 50, 9600));
    EXPECT_FALSE(Sys::bBusy) << "the panel's start ends start-up's busy state";
}

// The widgets of the first group remain and are hidden, so the counts look at visibility and not
// at existence.
TEST_F(JobPanel, AGroupWithoutItemsHidesThoseOfTheGroupBefore)
{
    declareAndStart({{QStringLiteral("a"), QString(), QStringLiteral("b")}, {}});
    EXPECT_EQ(visibleItems(), 2);
    EXPECT_EQ(visibleDividers(), 1);

    QTest::mouseClick(groupButton(1), Qt::LeftButton);
    EXPECT_EQ(panel().openedGroup(), 2);
    EXPECT_EQ(visibleItems(), 0);
    EXPECT_EQ(visibleDividers(), 0);
    EXPECT_TRUE(groupButton(0)->isVisible() && groupButton(1)->isVisible());
}

TEST_F(JobPanel, OpeningTheLastGroupPutsEveryButtonAtTheTopAndGivesTheTreeTheRest)
{
    declareAndStart({{QStringLiteral("a")}, {QStringLiteral("b")}, {QStringLiteral("c")}});
    QTest::mouseClick(groupButton(2), Qt::LeftButton);
    // The third button lies two rows of 310 below the first, at 628 twips.
    EXPECT_EQ(groupButton(2)->geometry(), px(10, 8 + 2 * 310, 1280, 280));
    const shell::aJob::TreeArea tree = panel().treeArea();
    EXPECT_EQ(tree.bottom, 9600 - 10);
    EXPECT_EQ(tree.width, 1280);
    // Three button rows make 930, the gap 20, the single item's row 400 and the space below it 10,
    // so the tree starts at 1360 twips.
    EXPECT_EQ(tree.top, 3 * 310 + 20 + (300 + 100) + 10);
}

TEST_F(JobPanel, SeparatorsInARowShowAsOneDivider)
{
    // The second of two neighbouring separators adds neither a line nor height: the divider lies
    // at 310 + 20 + 400 + 15 = 745 twips, right below the first item.
    declareAndStart({{QStringLiteral("a"), QString(), QString(), QStringLiteral("b")}});
    EXPECT_EQ(visibleDividers(), 1);
    EXPECT_EQ(divider(0)->geometry(), px(0, 310 + 20 + (300 + 100) + 15, 1300, 1));
}

TEST_F(JobPanel, GroupButtonsDoNothingWhileBusy)
{
    declareAndStart({{QStringLiteral("a")}, {QStringLiteral("b")}});
    // Set after the start, since starting the panel ends the busy state.
    Sys::bBusy = true;
    QTest::mouseClick(groupButton(1), Qt::LeftButton);
    EXPECT_EQ(panel().openedGroup(), 1);
    EXPECT_EQ(item(0)->text(), QStringLiteral("a"));
}

// Pressing widens the panel by 200 twips for the time of the drag; this extra does not go into the
// stored width. Three moves left take off 10 each, 14 pixels are 210 twips and are ignored, and 6
// pixels add 90. The result is 1350 - 30 + 90 = 1410.
TEST_F(JobPanel, DraggingLeftShrinksTenTwipsPerMoveAndALongMoveRightIsIgnored)
{
    declareAndStart({{QStringLiteral("a")}});
    mouse(QEvent::MouseButtonPress, 1);
    EXPECT_EQ(panel().geometry().width(), platform::win::twipsToPixels(1350 + 200));
    for (int i = 0; i < 3; ++i)
        mouse(QEvent::MouseMove, -40);                  // however far: 10 twips
    mouse(QEvent::MouseMove, 14);                       // 210 twips: ignored
    mouse(QEvent::MouseMove, 6);                        // 90 twips
    mouse(QEvent::MouseButtonRelease, 6);
    EXPECT_FLOAT_EQ(Sys::gPnlWd, 1350 - 30 + 90);
    EXPECT_EQ(panel().geometry(), px(0, 0, 1410, 9600));
    EXPECT_EQ(main->startWindow()->geometry().left(), platform::win::twipsToPixels(1410));

    // The next layout uses the stored width.
    Sys::syFrmJbPs(3);
    EXPECT_EQ(main->startWindow()->geometry(), px(1410, 0, 9000 - 1410, 9600));
}

TEST_F(JobPanel, DragKeepsThePanelUsableAndLeavesRoomForTheWindow)
{
    declareAndStart({{QStringLiteral("a")}});
    mouse(QEvent::MouseButtonPress, 1);
    // 200 moves of 10 twips would take off 2000 from a width of 1350, so the lower limit of 300 is
    // reached well before the end.
    for (int i = 0; i < 200; ++i)
        mouse(QEvent::MouseMove, -1);
    mouse(QEvent::MouseButtonRelease, 0);
    EXPECT_FLOAT_EQ(Sys::gPnlWd, 300);

    mouse(QEvent::MouseButtonPress, 1);
    // 13 pixels are 195 twips, short enough not to be ignored as a long move. A hundred of them go
    // far past the upper limit, which leaves 1500 of the 9000 twips to the window.
    for (int i = 0; i < 100; ++i)
        mouse(QEvent::MouseMove, 13);
    mouse(QEvent::MouseButtonRelease, 0);
    EXPECT_FLOAT_EQ(Sys::gPnlWd, 9000 - 1500);
}

TEST_F(JobPanel, PressingAnItemOpensItsJobAndReleasingItClosesTheWindow)
{
    declareAndStart({{QStringLiteral("a"), QStringLiteral("b")}});
    QTest::mouseClick(item(0), Qt::LeftButton);
    EXPECT_EQ(Sys::sActJob, QStringLiteral("a"));
    EXPECT_TRUE(item(0)->isChecked());
    EXPECT_FALSE(item(0)->icon().isNull()) << "an open window's item carries the picture";

    // Job a's window is hidden and not closed, so its item keeps both the pressed look and the
    // picture.
    QTest::mouseClick(item(1), Qt::LeftButton);
    EXPECT_EQ(Sys::sActJob, QStringLiteral("b"));
    EXPECT_TRUE(item(0)->isChecked()) << "pressing an item does not release the one before";
    EXPECT_FALSE(item(0)->icon().isNull()) << "a's window is open but hidden";

    // Job b is the current one, so this click releases its item; the same click on another pressed
    // item would choose that job.
    QTest::mouseClick(item(1), Qt::LeftButton);
    EXPECT_EQ(Sys::sActJob, QString());
    EXPECT_EQ(Sys::oActFrm, main->startWindow());
    EXPECT_TRUE(item(1)->icon().isNull());
    // A window closed through deleteLater goes away when its deferred delete event is handled. No
    // event loop runs here, so the event is sent by hand before the check for null.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(application.made[1], nullptr) << "releasing the item closes its window";
    EXPECT_FALSE(Sys::bBusy);
}

// Pressing an item leaves the one pressed before drawn pressed: a click on it chooses its job,
// whose window shows again, and closes no window.
TEST_F(JobPanel, ChoosingAnOpenJobWhoseItemStillLooksPressedShowsItsWindow)
{
    declareAndStart({{QStringLiteral("a"), QStringLiteral("b")}});
    QTest::mouseClick(item(0), Qt::LeftButton);
    QTest::mouseClick(item(1), Qt::LeftButton);
    ASSERT_TRUE(item(0)->isChecked());
    QTest::mouseClick(item(0), Qt::LeftButton);
    // Carries out any pending deletion, so that the checks below would notice a window closed by
    // mistake.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Sys::sActJob, QStringLiteral("a"));
    ASSERT_NE(application.made[0], nullptr);
    EXPECT_TRUE(application.made[0]->isVisible());
    EXPECT_EQ(Sys::oActFrm, application.made[0]);
    EXPECT_TRUE(item(0)->isChecked());
    EXPECT_NE(application.made[1], nullptr) << "b's window stays open, hidden";
    EXPECT_FALSE(item(1)->icon().isNull());
    EXPECT_FALSE(Sys::bBusy);
}

// Releasing the current job's item closes its window only when the window lets go: one whose
// user keeps unsaved text stays current, its item pressed and marked open.
TEST_F(JobPanel, ReleasingTheItemOfAWindowThatKeepsItsTextLeavesItPressed)
{
    declareAndStart({{QStringLiteral("a")}});
    QTest::mouseClick(item(0), Qt::LeftButton);
    ASSERT_NE(application.made[0], nullptr);
    // Set once the window exists, as the flag belongs to the window; the refusal then answers the
    // question asked on closing.
    application.made[0]->unsaved = true;
    ui.refuse = true;
    QTest::mouseClick(item(0), Qt::LeftButton);
    // Without this a window already marked for deletion would still look alive in the checks
    // below.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(ui.messages.size(), 1u);
    ASSERT_NE(application.made[0], nullptr);
    EXPECT_EQ(Sys::sActJob, QStringLiteral("a"));
    EXPECT_TRUE(item(0)->isChecked());
    EXPECT_FALSE(item(0)->icon().isNull());
    EXPECT_FALSE(Sys::bBusy);
}

// An open job's item carries the picture beside its caption; a long caption still shows whole.
TEST_F(JobPanel, AnOpenJobsCaptionShowsWholeBesideItsPicture)
{
    const QStringList jobs{QStringLiteral("宛名ﾁｪｯｸﾘｽﾄ"), QStringLiteral("連絡先一覧"), QStringLiteral("ﾃﾞ-ﾀ-ﾍﾞ-ｽ設定")};
    declareAndStart({jobs});
    for (int i = 0; i < int(jobs.size()); ++i) {
        QTest::mouseClick(item(i), Qt::LeftButton);
        ASSERT_FALSE(item(i)->icon().isNull()) << i;
        // The size hint covers picture and caption together; were it wider than the item, part of
        // the caption would be cut off.
        EXPECT_LE(item(i)->sizeHint().width(), item(i)->width()) << jobs[i].toStdString();
    }
    // Taken while the item carries its picture, to compare with the size after the window has
    // closed.
    const double beside = item(0)->font().pointSizeF();
    // Two clicks are needed because the last job opened is the current one: the first makes job 0
    // current again, the second releases it.
    QTest::mouseClick(item(0), Qt::LeftButton);  // chooses the job again
    QTest::mouseClick(item(0), Qt::LeftButton);  // releases it: its window closes
    ASSERT_TRUE(item(0)->icon().isNull());
    EXPECT_GT(item(0)->font().pointSizeF(), beside) << "without the picture the caption takes room back";
    EXPECT_LE(item(0)->sizeHint().width(), item(0)->width());
}

TEST_F(JobPanel, InSingleJobModeTheClosedWindowsItemLosesItsPicture)
{
    // Has to be set before the start. Opening b then closes a's window, where it would otherwise
    // stay open but hidden.
    settings[QStringLiteral("boSnglJb")] = QStringLiteral("1");
    declareAndStart({{QStringLiteral("a"), QStringLiteral("b")}});
    QTest::mouseClick(item(0), Qt::LeftButton);
    QTest::mouseClick(item(1), Qt::LeftButton);
    EXPECT_TRUE(item(0)->icon().isNull());
    EXPECT_FALSE(item(1)->icon().isNull());
}

TEST_F(JobPanel, AnItemWhoseJobHasNoWindowStaysReleased)
{
    // The click itself presses the item, so the panel has to release it again when no window comes
    // of it. The user gets one information message and no job becomes current.
    application.withoutWindow << QStringLiteral("a");
    declareAndStart({{QStringLiteral("a")}});
    QTest::mouseClick(item(0), Qt::LeftButton);
    EXPECT_FALSE(item(0)->isChecked());
    EXPECT_TRUE(item(0)->icon().isNull());
    EXPECT_EQ(Sys::sActJob, QString());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].kind, QStringLiteral("情報"));
}

}  // namespace

/*
 * Checks the popup menu that the job panel builds from its groups and entries, and the commands at
 * its end. Tests either add groups and entries to the panel directly or hand lists of captions to
 * declareAndStart, where an empty caption makes a separator. They then read the menu's actions or
 * trigger one by its text. Results show in the Sys state, in the panel and start window, and in
 * the messages and URLs recorded.
 */
#include "core/Sys.h"
#include "shell/TwipsGeometry.h"
#include "shell/aJob.h"
#include "shell/aStr.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/UrlRecorder.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrl>

#include <array>

namespace {

using shell_testing::MainWindowTest;

class JobMenu : public MainWindowTest {
protected:
    // The visible entries of the popup menu, separators as "-", submenus by their title.
    QStringList shownMenu() const
    {
        QStringList shown;
        for (const QAction *action : panel().jobMenu()->actions()) {
            if (action->isVisible())
                shown << (action->isSeparator() ? QStringLiteral("-") : action->text());
        }
        return shown;
    }
    // Counts each QPushButton below the panel, so it holds as long as the group buttons are the
    // only ones of that class there.
    int groupButtons() const { return int(panel().findChildren<QPushButton *>().size()); }
    // Needs the exact text with its "&", and gives nullptr when no action has it. The tests
    // trigger the result without checking.
    QAction *command(const QString &text) const
    {
        for (QAction *action : panel().jobMenu()->actions()) {
            if (action->text() == text)
                return action;
        }
        return nullptr;
    }
};

// The key is the group's number and the place within it, two digits each. The separator takes
// place 01 without becoming an entry, so the third call gives "0102" while the list holds two
// entries. The caption comes from the second argument.
TEST_F(JobMenu, EntriesAreKeyedByGroupAndPlaceAndSeparatorsTakeAPlace)
{
    panel().aGrp(QStringLiteral("名簿管理"));
    panel().aMnu(QStringLiteral("個人台帳"), QStringLiteral("個人名簿メンテナンス"));
    panel().aMnu();
    panel().aMnu(QStringLiteral("宛名印刷"), QStringLiteral("宛名,印刷,"));
    const std::vector<shell::aMnu> &entries = panel().entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].sID, QStringLiteral("0100"));
    EXPECT_EQ(entries[0].sCap, QStringLiteral("個人名簿メンテナンス"));
    EXPECT_EQ(entries[1].sID, QStringLiteral("0102"));
    EXPECT_EQ(entries[1].iGmn, 2);
    EXPECT_EQ(entries[1].sCap, QStringLiteral("宛名印刷")) << "commas are removed";
    EXPECT_EQ(entries[1].iFlg, shell::aMnu::Closed);
    EXPECT_EQ(entries[1].xMenu->text(), QStringLiteral("宛名印刷"));
}

TEST_F(JobMenu, SeparatorsCarryNoTextThatAStyleWouldDrawAsATitle)
{
    declareAndStart({{QStringLiteral("a"), QString(), QStringLiteral("b")}});
    // The item's parent is the group's own menu; an item that opens a submenu is turned down, and
    // the ASSERT then stops the test.
    const QMenu *group = menuItem(1, 0)->menu() ? nullptr : qobject_cast<QMenu *>(menuItem(1, 0)->parent());
    ASSERT_NE(group, nullptr);
    int separators = 0;
    // Hidden separators count too: one in the group and two in the popup menu make the three
    // expected.
    for (const QMenu *menu : std::array<const QMenu *, 2>{group, panel().jobMenu()}) {
        for (const QAction *action : menu->actions()) {
            if (action->isSeparator()) {
                ++separators;
                EXPECT_EQ(action->text(), QString());
            }
        }
    }
    EXPECT_EQ(separators, 3) << "the group's, the one before the panel commands and the one before the end";
}

TEST_F(JobMenu, WithoutGroupsThePanelIsEmpty)
{
    declareAndStart({});
    EXPECT_EQ(groupButtons(), 0);
    EXPECT_FALSE(Sys::bBusy);
}

// Ten groups of one item each are declared and nine buttons appear; the tenth is dropped without
// stopping the start.
TEST_F(JobMenu, ATenthGroupHasNoPlace)
{
    declareAndStart(std::vector<QStringList>(10, QStringList{QStringLiteral("x")}));
    EXPECT_EQ(groupButtons(), 9);
}

TEST_F(JobMenu, GroupSubmenusShowOnlyWhileThePanelIsHiddenAndTogglingTwiceRestoresAll)
{
    declareAndStart({{QStringLiteral("a")}, {QStringLiteral("b")}});
    const QStringList panelCommands{QStringLiteral("ﾕｰｻﾞｰﾃﾞｰﾀｰﾌｫﾙﾀﾞを開く"), QStringLiteral("表示切替(&V)"),
                                    QStringLiteral("-"), QStringLiteral("業務終了(&X)")};
    EXPECT_EQ(shownMenu(), panelCommands);

    // The same call hides and shows the panel. Hiding it brings the group submenus and their
    // separator into view ahead of the panel commands, as the groups' buttons are then out of
    // reach.
    panel().aMnPnl();
    EXPECT_FALSE(Sys::bJbPnl);
    EXPECT_FALSE(panel().isVisible());
    EXPECT_EQ(shownMenu(), QStringList({QStringLiteral("G1"), QStringLiteral("G2"), QStringLiteral("-")}) + panelCommands);
    EXPECT_EQ(shell::geometryTwips(*main->startWindow()).left(), 0) << "the start window takes the whole width";

    panel().aMnPnl();
    EXPECT_EQ(shownMenu(), panelCommands);
    EXPECT_TRUE(panel().isVisible());
    // 1350 twips is the panel's width, so the start window begins again where the panel ends.
    EXPECT_EQ(shell::geometryTwips(*main->startWindow()).left(), 1350);
}

TEST_F(JobMenu, TheToggleCommandEndsTheBusyState)
{
    declareAndStart({{QStringLiteral("a")}});
    // Goes through the menu action and not straight to aMnPnl, so that the busy state around a
    // command is covered too.
    command(QStringLiteral("表示切替(&V)"))->trigger();
    EXPECT_FALSE(Sys::bJbPnl);
    EXPECT_FALSE(Sys::bBusy);
}

TEST_F(JobMenu, OpenDataFolderShowsItOnTheDesktop)
{
    QTemporaryDir data;
    // Stored with a slash at its end, while the URL expected on the desktop has none.
    Sys::sUsrFld = data.path() + u'/';
    testing_support::UrlRecorder desktop;
    declareAndStart({{QStringLiteral("a")}});
    command(QStringLiteral("ﾕｰｻﾞｰﾃﾞｰﾀｰﾌｫﾙﾀﾞを開く"))->trigger();
    EXPECT_EQ(desktop.opened, QList<QUrl>{QUrl::fromLocalFile(data.path())});
}

TEST_F(JobMenu, EndOfWorkAsksFirstWhenTheSettingSaysSo)
{
    // The setting and the refusal are in place before the command is triggered. With the question
    // refused, the window stays and the application records no hook.
    settings[QStringLiteral("bo終了確認")] = 1;
    ui.refuse = true;
    declareAndStart({{QStringLiteral("a")}});
    command(QStringLiteral("業務終了(&X)"))->trigger();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].message, QStringLiteral("業務を終了します"));
    EXPECT_EQ(ui.messages[0].caption, QStringLiteral("業務終了"));
    EXPECT_TRUE(ui.messages[0].question);
    EXPECT_TRUE(main->isVisible()) << "a refusal keeps the program running";
    EXPECT_TRUE(application.hooks.isEmpty());
}

}  // namespace

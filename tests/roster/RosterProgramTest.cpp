/*
 * Runs the roster program through real starts and checks what a user or the shell then finds: the
 * window and its buttons, the closing questions, the message table, the companion launcher and the
 * honorifics. The fixture's constructor installs the roster, so that step comes before the start()
 * with which each test begins. After it the tests read shared instances such as zSvr, through
 * which the database statements go.
 */
#include "data/zSvr.h"

#include "core/Convert.h"
#include "output/zAte.h"
#include "output/zKtl.h"
#include "roster/Usr.h"
#include "shell/CompanionTools.h"
#include "shell/aJob.h"
#include "tests/shell/StartFixture.h"

#include <QAbstractButton>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// The program as a new user meets it: the roster on the shell, started in a home of its own.
class RosterProgram : public shell_testing::StartTest {
protected:
    RosterProgram() { roster::Usr::install(); }

    // Picks the job panel's buttons by object name prefix, in the order findChildren yields them;
    // the exact list comparison for "ssCmn_" depends on that order. isVisible() also leaves out a
    // button whose parent is hidden.
    QStringList shownTexts(const QString &prefix) const
    {
        QStringList texts;
        for (const QAbstractButton *button : mainWindow()->jobPanel()->findChildren<QAbstractButton *>()) {
            if (button->objectName().startsWith(prefix) && button->isVisible())
                texts << button->text();
        }
        return texts;
    }
};

TEST_F(RosterProgram, StartsOnThePracticeDatabaseWithTheJobPanelAndEndsWhenTheUserAgrees)
{
    ASSERT_TRUE(start());
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(mainWindow()->windowTitle(), QStringLiteral("Zelta 名簿管理 (Lesson)"));
    EXPECT_EQ(shownTexts(QStringLiteral("ssCmn_")), (QStringList{QStringLiteral("名簿管理"), QStringLiteral("一覧ﾘｽﾄ"),
                                                                 QStringLiteral("ﾏｽﾀｰ"), QStringLiteral("運用")}));
    EXPECT_TRUE(shownTexts(QStringLiteral("ssRbn_")).contains(QStringLiteral("個人台帳")));

    closeMainWindow();
    EXPECT_EQ(messageTexts(),
              (QStringList{QStringLiteral("業務を終了します"),
                           QStringLiteral("画面の表示位置が起動時と異なります\r次回この位置･ｻｲｽﾞで起動しますか")}));
    EXPECT_EQ(mainWindow(), nullptr);
    QFile settings(dataFile(QStringLiteral("User.xml")));
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    EXPECT_TRUE(settings.readAll().startsWith("<?xml"));
}

TEST_F(RosterProgram, TheMessageTableIsCreatedWhenTheMainDatabaseHasNone)
{
    ASSERT_TRUE(start());
    zSvr &server = zSvr::instance();
    // The test takes -1 to mean that the table cannot be read and 0 that it exists but is empty,
    // which tells a dropped table from a newly created one.
    const auto rowsOfMessages = [&server] {
        core::Variant count;
        server.R_GtVaL(QStringLiteral("Select Count(*) From msMbx"), count, -1, true);
        return core::CLng(count, -1);
    };
    server.D_ExeSq(QStringLiteral("Drop Table msMbx"));
    ASSERT_EQ(rowsOfMessages(), -1);
    roster::Usr::usMbxTbl();
    EXPECT_EQ(rowsOfMessages(), 0);
    // This row makes a rebuild noticeable: if the second usMbxTbl() created the table anew, the
    // count would be 0 instead of 1.
    server.D_ExeSq(QStringLiteral("Insert Into msMbx (noMbx, sa文書, no文書, sz表題, st文書) Values (1, 'K', 7, '表題', '本文')"));

    // An existing table, even an empty one, is left as it is.
    roster::Usr::usMbxTbl();
    EXPECT_EQ(rowsOfMessages(), 1);
}

}  // namespace

namespace {

TEST_F(RosterProgram, StartingInstallsTheCompanionLauncherAndLoadsTheHonorificList)
{
    ASSERT_TRUE(start());
    EXPECT_EQ(shell::companionTools(), &zKtl::link());
    EXPECT_EQ(zAte::instance().honorifics(),
              (QStringList{QStringLiteral(" 様"), QStringLiteral(" 殿"), QStringLiteral(" 先生"), QStringLiteral(" 御中")}));
}

}  // namespace

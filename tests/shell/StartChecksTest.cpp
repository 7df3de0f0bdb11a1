#include "data/zClt.h"
#include "data/zSvr.h"

#include "core/Convert.h"
#include "core/Sys.h"
#include "shell/Startup.h"
#include "shell/SyncDialog.h"
#include "shell/sbWait.h"
#include "tests/shell/StartFixture.h"

#include <gtest/gtest.h>

namespace {

using shell_testing::StartTest;

class TerminalName : public StartTest {};

TEST_F(TerminalName, IsCutToTheLengthOfTheLockColumnsFormat)
{
    ASSERT_TRUE(start());
    struct Case {
        const char *format;
        const char *kept;  // nullptr: the name stays whole
    };
    const QString name = QStringLiteral("TERMINAL-ABCDEF");  // 15 characters
    for (const Case &c : {Case{"X * 8", "TERMINAL"}, Case{"X *  8", "TERMINAL"}, Case{"X * 15", nullptr},
                          Case{"X * 32", nullptr}, Case{"X", nullptr}, Case{"X * ", nullptr}, Case{"", nullptr}}) {
        zSvr::instance().D_ExeSq(QStringLiteral("Update dbDomn Set sFrmt='%1' Where sDomn='%2'")
                                     .arg(QString::fromLatin1(c.format), Sys::sCol排他));
        Sys::sTrmNm = name;
        ui.messages.clear();
        Sys::syTrmLen();
        if (c.kept) {
            EXPECT_EQ(Sys::sTrmNm, QString::fromLatin1(c.kept)) << c.format;
            EXPECT_EQ(messageTexts(), QStringList{QStringLiteral(
                                          "ｺﾝﾋﾟｭｰﾀｰ名( TERMINAL-ABCDEF)の文字数が設定(8) より長いので､切捨てられます")})
                << c.format;
        } else {
            EXPECT_EQ(Sys::sTrmNm, name) << "no limit: " << c.format;
            EXPECT_TRUE(ui.messages.empty()) << c.format;
        }
    }
}

// The update log of the main database against the last synchronisation recorded here.
class UpdateLog : public StartTest {
protected:
    UpdateLog()
    {
        shell::setSyncDialog([this](const QString &sSvr, const QString &sSyDB, std::int32_t nMx, std::int32_t nLc) {
            dialogCalls << QStringLiteral("%1|%2|%3|%4").arg(sSvr, sSyDB).arg(nMx).arg(nLc);
            Sys::bBusy = false;  // as the dialog leaves it
        });
    }
    ~UpdateLog() override { shell::setSyncDialog({}); }

    // Log rows numbered first to last on the server; this terminal applied up to `applied`
    // from the server `recorded` (the connected one when empty).
    void prepare(int first, int last, int applied, const QString &recorded = QString())
    {
        zSvr &server = zSvr::instance();
        server.D_ExeSq(QStringLiteral("Delete From km更新"));
        ASSERT_TRUE(server.D_Tran(0));
        for (int number = first; number <= last; ++number)
            server.D_ExeSq(QStringLiteral("Insert Into km更新 (no更新, sa表名) Values (%1, 'ms担当')").arg(number));
        ASSERT_TRUE(server.D_Tran(1));
        zClt &local = zClt::instance();
        local.D_ExeSq(QStringLiteral("Delete From ka共有"));
        local.D_ExeSq(QStringLiteral("Insert Into ka共有 (no共有, saSyDB, no更新) Values (1, '%1', %2)")
                          .arg(recorded.isEmpty() ? server.sSvr : recorded)
                          .arg(applied));
        Sys::iDbKnd = 2;
        ui.messages.clear();
        dialogCalls.clear();
    }

    QStringList dialogCalls;
    const QString outOfStep = QStringLiteral("ｸﾗｲｱﾝﾄと同期が行われていないか\r");
    const QString runBatch = QStringLiteral("\r一括処理でｸﾗｲｱﾝﾄの同期を実行して下さい");
};

TEST_F(UpdateLog, UpToAThousandPendingRowsGoToTheSynchronisationDialog)
{
    ASSERT_TRUE(start());
    prepare(1, 1000, 0);
    Sys::sySyncCHk();
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(dialogCalls, QStringList{QStringLiteral("%1|%1|1000|0").arg(zSvr::instance().sSvr)});
    EXPECT_TRUE(Sys::bBusy) << "start-up is still running";

    prepare(5, 1005, 4);
    Sys::sySyncCHk();
    EXPECT_TRUE(dialogCalls.isEmpty());
    EXPECT_EQ(messageTexts(),
              QStringList{QStringLiteral("ﾏｽﾀ-の同期が必要な行数が 1001件あります  一括処理でｸﾗｲｱﾝﾄの同期を実行して下さい")});
}

// Until the synchronisation window exists, the pending rows are applied by the data services:
// the terminal records the server's last number and never starts on stale copies unknowingly.
TEST_F(UpdateLog, WithoutTheSynchronisationWindowTheServicesBringTheCopiesUpToDate)
{
    ASSERT_TRUE(start());
    shell::setSyncDialog({});
    prepare(1, 12, 2);
    zSvr::instance().D_ExeSq(QStringLiteral("Insert Into kb区分 (sk群, no区分, sb区分, sz区分) Values ('同期', 1, 'A', '新しい区分')"));
    Sys::sySyncCHk();
    EXPECT_TRUE(ui.messages.empty());
    core::Variant recorded, applied, category;
    zClt::instance().R_PAry(QStringLiteral(" Select saSyDB,no更新 from ka共有 "), recorded, applied);
    EXPECT_EQ(core::CStr(recorded), zSvr::instance().sSvr);
    EXPECT_EQ(core::CLng(applied), 12);
    zClt::instance().R_PAry(QStringLiteral("Select sz区分 From kb区分 Where sk群='同期'"), category);
    EXPECT_EQ(core::CStr(category), QStringLiteral("新しい区分")) << "the local copy was refreshed";
    EXPECT_EQ(shell::sbWait::shown(), nullptr) << "the banner closes when it was not shown before";
}

TEST_F(UpdateLog, NothingIsAppliedWhenTheLogIsOutOfStep)
{
    ASSERT_TRUE(start());
    prepare(1, 10, 3, QStringLiteral("another server"));
    Sys::sySyncCHk();
    EXPECT_EQ(messageTexts(), QStringList{outOfStep + QStringLiteral("ｻｰﾊﾞｰが変更になっています") + runBatch});

    prepare(8, 10, 3);
    Sys::sySyncCHk();
    EXPECT_EQ(messageTexts(), QStringList{outOfStep + QStringLiteral("ｸﾗｲｱﾝﾄの更新情報と連続していません") + runBatch});
    EXPECT_TRUE(dialogCalls.isEmpty());
}

TEST_F(UpdateLog, NothingHappensWhenUpToDateOrInLessonMode)
{
    ASSERT_TRUE(start());
    prepare(1, 10, 10);
    Sys::sySyncCHk();
    prepare(1, 10, 3);
    Sys::iDbKnd = 0;
    Sys::sySyncCHk();
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(dialogCalls.isEmpty());
}

TEST_F(UpdateLog, IsCheckedAtStartOutsideLessonModeWhenTheTerminalAsksForIt)
{
    ASSERT_TRUE(start());
    zClt::instance().D_ExeSq(QStringLiteral("Insert Into ka共有 (no共有, boSync, saSyDB) Values (1, 1, 'elsewhere')"));
    closeMainWindow();
    defaultSettings = QStringLiteral("boLesson:0;");
    ui.messages.clear();
    ASSERT_TRUE(start());
    EXPECT_NE(Sys::iDbKnd, 0);
    EXPECT_EQ(mainWindow()->windowTitle(), QStringLiteral("名簿"));
    EXPECT_EQ(messageTexts(), QStringList{outOfStep + QStringLiteral("ｻｰﾊﾞｰが変更になっています") + runBatch});
}

}  // namespace

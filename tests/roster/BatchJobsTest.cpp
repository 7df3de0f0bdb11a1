// The annual update as a user meets it: the job opens the batch-run window on every person with
// the flags the update closes off; until the run is built, "実行" says so and changes nothing.
#include "roster/Usr.h"
#include "roster/uFb10.h"

#include "windows/Fb10.h"

#include "grids/uKoh.h"

#include "core/Sys.h"

#include "tests/shell/StartFixture.h"

#include <QListWidget>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

class BatchJobs : public shell_testing::StartTest {
protected:
    BatchJobs() { roster::Usr::install(); }
};

TEST_F(BatchJobs, TheAnnualUpdateListsEveryPersonAndItsRunChangesNothingYet)
{
    ASSERT_TRUE(start());
    auto *window = qobject_cast<windows::Fb10 *>(chooseJob(u"年次更新"_s));
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(messageTexts().join(u'|').contains(u"の画面はまだ用意されていません"_s));
    EXPECT_EQ(window->list().MaxRows(), firstColumn(u"Select Count(*) From ms個人"_s).value(0).toInt());
    EXPECT_EQ(window->list().MaxCols(), 14);
    EXPECT_EQ(qobject_cast<windows::Fb10 *>(chooseJob(u"年次更新"_s)), window) << "one window for the job";

    const QString flagsBefore = firstColumn(u"Select Sum(bo中元 + bo歳暮 + bo年賀 + bo暑中) From ms個人"_s).value(0);
    const QString historyBefore = firstColumn(u"Select Count(*) From tb賀状履歴"_s).value(0);
    window->fnMenu(5, 1);
    EXPECT_TRUE(messageTexts().join(u'|').contains(u"年次更新 の実行はまだ用意されていません"_s));
    EXPECT_FALSE(Sys::bBusy);
    EXPECT_EQ(firstColumn(u"Select Sum(bo中元 + bo歳暮 + bo年賀 + bo暑中) From ms個人"_s).value(0), flagsBefore);
    EXPECT_EQ(firstColumn(u"Select Count(*) From tb賀状履歴"_s).value(0), historyBefore);
    closeMainWindow();
}

TEST(BatchJobsSetUp, TheListStatementComposesTheWorkplaceAndOtherJobsKeepTheirValues)
{
    const QString sql = roster::uFb10::listSql();
    EXPECT_TRUE(sql.startsWith(u"Select K.no個人, K.sz勤務先 + ' ' + K.sz事業所 + ' ' +  K.sz肩書 As sz勤務"_s));
    EXPECT_TRUE(sql.endsWith(u"From ms個人 K "_s));
    EXPECT_FALSE(sql.contains(u'_'));

    const QString saved = Sys::sActJob;
    roster::uFb10 controller;
    QString sSQ = u"given"_s, sLc = u"given"_s;
    Sys::sActJob = u"他の業務"_s;
    controller.SetUsr(sSQ, sLc);
    EXPECT_EQ(sSQ, u"given"_s);
    Sys::sActJob = u"年次更新"_s;
    controller.SetUsr(sSQ, sLc);
    EXPECT_EQ(sSQ, sql);
    Sys::sActJob = saved;
}

}  // namespace

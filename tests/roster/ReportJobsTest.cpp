// The four grouped reports as a user meets them: each job opens a report list window of its own
// whose first extraction finds its groups on the practice data.
#include "roster/Usr.h"
#include "roster/uRt10.h"

#include "windows/Rt10.h"

#include "grids/uKhR.h"

#include "shell/MenuArray.h"

#include "core/Sys.h"

#include "tests/shell/StartFixture.h"

#include <QAction>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

using ReportJobs = shell_testing::StartTest;

TEST_F(ReportJobs, EachReportOpensItsOwnWindowAndFindsItsGroups)
{
    roster::Usr::install();
    ASSERT_TRUE(start());
    for (const char16_t *job : {u"連絡先一覧", u"担当別一覧", u"勤務先別一覧", u"賀状履歴"}) {
        SCOPED_TRACE(QString::fromUtf16(job).toStdString());
        auto *report = qobject_cast<windows::Rt10 *>(chooseJob(QString::fromUtf16(job)));
        ASSERT_NE(report, nullptr);
        EXPECT_FALSE(messageTexts().join(u'|').contains(u"まだ用意されていません"_s));
        EXPECT_FALSE(report->hasPickList());
        EXPECT_FALSE(report->menuItem(u"mnJb"_s, 2)->isVisible()) << "no tools";
        EXPECT_TRUE(report->menuItem(u"mnSelc"_s, 4)->isVisible()) << "a sort list";
        const int empty = report->report().MaxRows();
        report->fnMenu(5, 0);
        EXPECT_GT(report->report().MaxRows(), empty);
        EXPECT_FALSE(Sys::bBusy);
    }
    closeMainWindow();
}

// Person number, workplace and reading, the number checked; the queries' "_" composed and the
// answer the same for every call; another job keeps what it was given.
TEST(ReportJobsSetUp, TheContactListsDefinitionsAndAnotherJobsValues)
{
    const QString saved = Sys::sActJob;
    roster::uRt10 controller;
    QString v[7];
    std::int32_t nLft = 5;
    Sys::sActJob = u"連絡先一覧"_s;
    controller.SetUsr(v[0], v[1], v[2], v[3], v[4], v[5], nLft, v[6]);
    EXPECT_TRUE(v[0].startsWith(u"Select K.no個人, K.sz勤務先 + ' ' + K.sz事業所 + ' ' +  K.sz肩書 As sz勤務"_s));
    EXPECT_TRUE(v[0].endsWith(u"From ms個人 K"_s));
    EXPECT_TRUE(v[1].endsWith(u"Where R.no個人= ? Order By R.gs並順"_s)) << "trimmed";
    EXPECT_EQ(v[2], u"1>No|2>勤務|3>お名前|4>電話|5>Fax|6>郵便番号|7>住所"_s);
    EXPECT_EQ(v[3], roster::Usr::usLstCols());
    EXPECT_TRUE(v[4].isEmpty() && v[5].isEmpty());
    EXPECT_EQ(v[6], u"K.no個人, K.sz勤務先, K.sa個人"_s);
    EXPECT_EQ(nLft, 5);

    QString w[7] = {u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s, u"f"_s, u"g"_s};
    Sys::sActJob = u"他の業務"_s;
    controller.SetUsr(w[0], w[1], w[2], w[3], w[4], w[5], nLft, w[6]);
    EXPECT_EQ(w[0], u"a"_s);
    EXPECT_EQ(w[6], u"g"_s);
    EXPECT_TRUE(w[4].isEmpty()) << "no pick list for any job";
    Sys::sActJob = saved;
}

}  // namespace

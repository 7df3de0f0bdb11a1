// The delivery and New Year card checks as a user meets them: each job opens a checked list
// window of its own with the roster's controller; a quick condition of 届先確認 becomes a
// condition on the greeting flags, and a row of 年賀確認 changed and written with F8 is stored.
#include "roster/Usr.h"
#include "roster/uFd10.h"

#include "windows/lists/Fd10.h"

#include "search/uLtJ.h"

#include "slip/uDnr.h"

#include "core/Convert.h"
#include "core/Sys.h"

#include "tests/shell/StartFixture.h"

#include <QAction>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

class CheckJobs : public shell_testing::StartTest {
protected:
    CheckJobs() { roster::Usr::install(); }

    static QStringList shownNumbers(windows::Fd10 &checks)
    {
        QStringList numbers;
        for (int r = 0; r < checks.rows().MaxRows(); ++r) {
            // Edit mode keeps an empty entry row at the end.
            if (const QString number = core::CStr(checks.rows().GetText(u"no個人"_s, r)); number.toInt() > 0)
                numbers << number;
        }
        return numbers;
    }
};

TEST_F(CheckJobs, EachCheckOpensItsOwnWindowWithItsQuickConditions)
{
    ASSERT_TRUE(start());
    const struct {
        const char16_t *job;
        int pick;             // the quick condition chosen
        const char16_t *where;  // the rows it lists
    } cases[] = {
        {u"届先確認", 0, u"bo中元>0"},
        {u"届先確認", 5, u"bo暑中>0 or bo年賀>0"},
        {u"年賀確認", 1, u"bo年賀=2"},
        {u"年賀確認", 0, u"bo年賀<>0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.job).toStdString() + ' ' + std::to_string(c.pick));
        auto *checks = qobject_cast<windows::Fd10 *>(chooseJob(QString::fromUtf16(c.job)));
        ASSERT_NE(checks, nullptr);
        EXPECT_FALSE(messageTexts().join(u'|').contains(u"まだ用意されていません"_s));
        EXPECT_TRUE(checks->hasPickList());
        // 届先確認 edits nothing: its rows are read for reference and show the delivery addresses.
        EXPECT_EQ(checks->viewOnly(), c.job == std::u16string_view(u"届先確認"));
        EXPECT_TRUE(checks->menuItem(u"mnSelc"_s, 5)->isVisible()) << "the sort list";
        checks->pickList().setILstNdx(std::int16_t(c.pick));
        checks->fnMenu(5, 0);
        const QStringList expected =
            firstColumn(u"Select no個人 From ms個人 Where "_s + QString::fromUtf16(c.where) + u" Order By no個人"_s);
        ASSERT_FALSE(expected.isEmpty());
        EXPECT_EQ(shownNumbers(*checks), expected);
        EXPECT_FALSE(Sys::bBusy);
        checks->fnMenu(2, 4);
        EXPECT_EQ(mainWindow()->windowTitle(), Sys::sAppTtl) << "Ctrl+F9 closed the job";
    }
    closeMainWindow();
}

// A row's card flag changed as the marking tools change it, then F8 and its question answered.
TEST_F(CheckJobs, ARowOfTheNewYearCheckChangedAndWrittenIsStored)
{
    ASSERT_TRUE(start());
    auto *checks = qobject_cast<windows::Fd10 *>(chooseJob(u"年賀確認"_s));
    ASSERT_NE(checks, nullptr);
    checks->pickList().setILstNdx(2);
    checks->fnMenu(5, 0);
    const QStringList waiting = shownNumbers(*checks);
    ASSERT_FALSE(waiting.isEmpty());
    checks->rows().SetText(u"bo年賀"_s, 2, 0);
    checks->rows().spAct(u"修正"_s, u"0"_s);
    checks->fnMenu(3, 3);
    EXPECT_EQ(firstColumn(u"Select bo年賀 From ms個人 Where no個人="_s + waiting[0]), QStringList{u"2"_s});
    EXPECT_EQ(checks->dataState(), 5);
    closeMainWindow();
}

// Each kind's condition; an empty text stays empty and an unknown kind stays as it came, its
// kind remembered all the same.
TEST(CheckJobsSetUp, GetWhrEMapsEachKindAndRemembersIt)
{
    roster::uFd10 controller;
    const struct {
        const char16_t *item, *condition, *kind;
    } cases[] = {
        {u"?中元", u"K.bo中元>0", u"中元"},
        {u"?歳暮", u"K.bo歳暮>0", u"歳暮"},
        {u"?中元･歳暮", u"K.bo中元>0 or K.bo歳暮>0", u"中元･歳暮"},
        {u"?年賀", u"K.bo年賀>0", u"年賀"},
        {u"?暑中", u"K.bo暑中>0", u"暑中"},
        {u"?年賀･暑中", u"K.bo暑中>0 or K.bo年賀>0", u"年賀･暑中"},
        {u"?喪中", u"?喪中", u"喪中"},
        {u"", u"", u"喪中"},
    };
    for (const auto &c : cases) {
        QString where = QString::fromUtf16(c.item);
        controller.GetWhrE(where);
        EXPECT_EQ(where, QString::fromUtf16(c.condition));
        EXPECT_EQ(controller.kind(), QString::fromUtf16(c.kind));
    }
}

TEST(CheckJobsSetUp, BothChecksComposeTheirStatementAndAnotherJobKeepsItsValues)
{
    const QString saved = Sys::sActJob;
    roster::uFd10 controller;
    QString sJk, sSQ, sJK1, sJK2, sFL, sSrt;
    bool bVew = true;
    Sys::sActJob = u"年賀確認"_s;
    controller.SetUsr(sJk, sSQ, sJK1, sJK2, sFL, sSrt, bVew);
    EXPECT_TRUE(sSQ.startsWith(u"Select K.no個人, K.sz勤務先 + ' ' + K.sz事業所 + ' ' + K.sz肩書 + ' ' + K.sz個人 As sz登録名"_s));
    EXPECT_TRUE(sSQ.endsWith(u", K.bo喪中, K.sa喪中, K.bo年賀 From ms個人 K Where bo年賀<>0"_s));
    EXPECT_EQ(sJK2, u"|K.bo年賀=2|K.bo年賀=1|K.bo喪中=1|K.bo確認=1"_s);
    EXPECT_EQ(sFL, u"年賀確認"_s);
    EXPECT_EQ(sJk, roster::Usr::usLstCols());
    EXPECT_EQ(sSrt, u"K.no個人,K.sz勤務先,K.sa個人"_s);
    EXPECT_FALSE(bVew);
    Sys::sActJob = u"届先確認"_s;
    controller.SetUsr(sJk, sSQ, sJK1, sJK2, sFL, sSrt, bVew);
    EXPECT_TRUE(bVew);

    sSQ = u"a"_s;
    sSrt = u"b"_s;
    Sys::sActJob = u"他の業務"_s;
    controller.SetUsr(sJk, sSQ, sJK1, sJK2, sFL, sSrt, bVew);
    EXPECT_EQ(sSQ, u"a"_s);
    EXPECT_EQ(sSrt, u"b"_s);
    EXPECT_TRUE(sJK1.isEmpty() && sJK2.isEmpty());
    Sys::sActJob = saved;
}

}  // namespace

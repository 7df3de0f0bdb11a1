// What the status line says after F4 in each list and report window of the roster, on the practice
// data: how many rows were extracted (none: that there are none), as sqlite3 counts them, then
// what chose them when anything did.
#include "windows/lists/Fd10.h"
#include "windows/lists/ListWindow.h"
#include "windows/tables/EditTableWindow.h"

#include "search/uJkn.h"
#include "search/uLtJ.h"

#include "grids/uKhE.h"
#include "grids/uKoh.h"

#include "slip/uDnr.h"

#include "shell/MenuCode.h"
#include "shell/uFky.h"

#include "data/zClt.h"

#include "platform/spread/SpreadGrid.h"

#include "tests/roster/MaintenanceFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace Qt::StringLiterals;

class ExtractionStatus : public maintenance_testing::MaintenanceTest {
protected:
    windows::ListWindow *open(const QString &job) { return qobject_cast<windows::ListWindow *>(chooseJob(job)); }

    // Types a value into the condition captioned or labelled `name`, as the user does.
    static void type(windows::ListWindow &window, const QString &name, const QString &value)
    {
        platform::spread::SpreadGrid *grid = nullptr;
        window.findChild<search::uJkn *>()->GtObject(grid);
        for (int row = 1; row <= grid->maxRows(); ++row) {
            if (grid->text(1, row) == name || grid->text(2, row) == name) {
                grid->userEdit(5, row, value);
                return;
            }
        }
        ADD_FAILURE() << "no condition " << name.toStdString();
    }
    // Presses F4: runs the command the key bar binds it to.
    static void pressF4(windows::ListWindow &window)
    {
        for (const QString &binding : window.keyBar().keyMap().split(u',', Qt::SkipEmptyParts)) {
            int group = 0, index = 0;
            if (binding.section(u'=', 0, 0) == u"F4" && shell::iHex(binding.section(u'=', 1), group, index)) {
                window.fnMenu(group, index);
                return;
            }
        }
        ADD_FAILURE() << "F4 is not bound";
    }
    QString status() const { return ui.panel.empty() ? QString() : ui.panel.back().first; }
    // A count of sqlite3's in full-width digits.
    QString counted(const QString &sql) const { return grids::fullWidthCount(read(sql).toLongLong()); }
};

const QString kEveryone = u"Select Count(*) From ms個人 Where no個人 + 0 > 0"_s;
const QString kYama = u"Select Count(*) From ms個人 Where sz個人 || '' Like '%山%'"_s;
const QString kYamaSummary = u"抽出条件 : お名前 '山' を含む"_s;

// Each window, with nothing chosen, with a name typed and with a choice that finds nothing. The
// text names the count (%1) that the query gives, and the details (%2) of a report.
TEST_F(ExtractionStatus, F4InEveryListSaysHowManyRowsWereExtractedAndWhatChoseThem)
{
    // Two persons without a postcode for 宛名ﾁｪｯｸﾘｽﾄ's quick condition 郵便番号無.
    write(u"Update ms個人 Set sa郵便='' Where no個人 In (1003, 1007)"_s);
    const struct {
        const char16_t *job;
        QString name;  // typed under お名前
        int pick;      // the pick list's item, -1 as it opens
        QString count, details;
        QString status;
    } cases[] = {
        // The search list.
        {u"住所一覧", QString(), -1, kEveryone, QString(), u"%1件  抽出されました"_s},
        {u"住所一覧", u"* 山"_s, -1, kYama, QString(), u"%1件  抽出されました  "_s + kYamaSummary},
        {u"住所一覧", u"* 該当者無し"_s, -1, QString(), QString(), u"対象がありません  抽出条件 : お名前 '該当者無し' を含む"_s},
        // The table and card window: persons, a master with a blank row for a new code, and a
        // pick list whose empty item chooses nothing.
        {u"個人住所", QString(), -1, kEveryone, QString(), u"%1件  抽出されました"_s},
        {u"個人住所", u"* 山"_s, -1, kYama, QString(), u"%1件  抽出されました  "_s + kYamaSummary},
        {u"個人住所", u"* 該当者無し"_s, -1, QString(), QString(), u"対象がありません  抽出条件 : お名前 '該当者無し' を含む"_s},
        {u"担当者", QString(), -1, u"Select Count(*) From ms担当 Where 1 + 0"_s, QString(), u"%1件  抽出されました"_s},
        {u"宛名ﾁｪｯｸﾘｽﾄ", QString(), 2, u"Select Count(*) From ms個人 Where sa郵便 || '' = ''"_s, QString(),
         u"%1件  抽出されました  抽出条件 : 郵便番号無"_s},
        {u"宛名ﾁｪｯｸﾘｽﾄ", u"* 山"_s, 7, kYama, QString(), u"%1件  抽出されました  "_s + kYamaSummary},
        {u"宛名ﾁｪｯｸﾘｽﾄ", QString(), 7, kEveryone, QString(), u"%1件  抽出されました"_s},
        {u"宛名ﾁｪｯｸﾘｽﾄ", QString(), 0, QString(), QString(), u"対象がありません  抽出条件 : 肩書有・名前無"_s},
        // The editable table says it itself.
        {u"賀状ﾌﾗｸﾞ", QString(), -1, kEveryone, QString(), u"%1件  抽出されました "_s},
        {u"賀状ﾌﾗｸﾞ", u"* 該当者無し"_s, -1, QString(), QString(), u"対象がありません"_s},
        // The checked lists: the quick condition is not named, the typed ones are.
        {u"年賀確認", QString(), 0, u"Select Count(*) From ms個人 Where bo年賀 <> 0"_s, QString(), u"%1件  抽出されました"_s},
        {u"年賀確認", u"* 山"_s, 0, u"Select Count(*) From ms個人 Where bo年賀 <> 0 And sz個人 || '' Like '%山%'"_s,
         QString(), u"%1件  抽出されました  "_s + kYamaSummary},
        {u"届先確認", QString(), 1, u"Select Count(*) From ms個人 Where bo歳暮 > 0"_s, QString(), u"%1件  抽出されました"_s},
        {u"届先確認", u"* 該当者無し"_s, 1, QString(), QString(), u"対象がありません  抽出条件 : お名前 '該当者無し' を含む"_s},
        // The report counts its groups and their rows.
        {u"連絡先一覧", u"* 山"_s, -1, kYama,
         u"Select Count(*) From tb連絡先 Where no個人 In (Select no個人 From ms個人 Where sz個人 || '' Like '%山%')"_s,
         u"抽出結果を表に貼り付けました  %1件  明細 %2件"_s},
        {u"連絡先一覧", u"* 該当者無し"_s, -1, QString(), QString(), u"抽出されませんでした"_s},
    };
    for (const auto &c : cases) {
        const QString job = QString::fromUtf16(c.job);
        SCOPED_TRACE((job + u' ' + c.name + u' ' + QString::number(c.pick)).toStdString());
        windows::ListWindow *window = open(job);
        ASSERT_NE(window, nullptr);
        if (!c.name.isEmpty())
            type(*window, u"お名前"_s, c.name);
        if (c.pick >= 0)
            window->findChild<search::uLtJ *>()->setILstNdx(std::int16_t(c.pick));
        pressF4(*window);
        QString expected = c.status;
        if (!c.count.isEmpty()) {
            ASSERT_GT(read(c.count).toInt(), 0) << "the case finds rows";
            expected = expected.arg(counted(c.count));
        }
        if (!c.details.isEmpty())
            expected = expected.arg(counted(c.details));
        EXPECT_EQ(status(), expected);
        // The next case of the same job starts from nothing typed.
        if (!c.name.isEmpty())
            type(*window, u"お名前"_s, QString());
    }
}

// Past the page size a list says that more rows are left; the checked list asks instead and,
// after OK, counts every row. The table and card window's recent read (F3) and its read again
// after 編集取消 count their rows too. A question declined leaves the rows and the status as
// they were.
TEST_F(ExtractionStatus, EveryOtherReadSaysItsCountToo)
{
    zClt::instance().nKmx = 200;
    const QString page = u"２００件  抽出されました  対象が抽出最大件数を超えています"_s;
    const QString recent = counted(u"Select Min(100, Count(*)) From ms個人 Where no個人 + 0 > 0"_s) + u"件  抽出されました"_s;
    const QString newYear = u"Select Count(*) From ms個人 Where bo年賀 <> 0"_s;
    ASSERT_GT(read(newYear).toInt(), 200);
    const QString allNewYear = counted(newYear) + u"件  抽出されました"_s;
    const auto f4 = [](windows::ListWindow &window) { pressF4(window); };
    const auto editThenUndo = [](windows::ListWindow &window) {
        pressF4(window);
        platform::spread::SpreadGrid &table = qobject_cast<windows::EditTableWindow *>(&window)->table().GtObject();
        table.setActiveCell(5, 1);
        table.userEdit(5, 1, u"仮の名"_s);
        ASSERT_EQ(window.dataState(), 4);
        window.fnMenu(3, 1);
    };
    const struct {
        const char16_t *job;
        std::function<void(windows::ListWindow &)> act;
        bool refuse;    // the answer to a question
        QString status;
        int questions;  // asked by the act
    } cases[] = {
        {u"住所一覧", f4, false, page, 0},
        {u"個人住所", f4, false, page, 0},
        {u"個人住所", [](windows::ListWindow &window) { window.fnMenu(5, 4); }, false, recent, 0},
        {u"個人住所", editThenUndo, false, page, 1},
        {u"年賀確認", f4, false, allNewYear, 1},
        {u"年賀確認", f4, true, allNewYear, 1},
    };
    for (const auto &c : cases) {
        const QString job = QString::fromUtf16(c.job);
        SCOPED_TRACE((job + u' ' + c.status + (c.refuse ? u" declined"_s : QString())).toStdString());
        windows::ListWindow *window = open(job);
        ASSERT_NE(window, nullptr);
        auto *checks = qobject_cast<windows::Fd10 *>(window);
        const int shownBefore = checks ? checks->rows().MaxRows() : 0;
        ui.refuse = c.refuse;
        ui.messages.clear();
        c.act(*window);
        EXPECT_EQ(int(ui.messages.size()), c.questions);
        EXPECT_EQ(status(), c.status);
        if (checks && c.refuse) {
            EXPECT_EQ(checks->rows().MaxRows(), shownBefore) << "the rows stay";
        } else if (checks) {
            EXPECT_GE(checks->rows().MaxRows(), read(newYear).toInt()) << "every row shows";
        }
    }
}

// A read that fails is never "nothing found": every list route says the failure, whatever it
// left in the list. The table a window reads is taken away after the window opened.
TEST_F(ExtractionStatus, AFailedReadIsSaidAsAFailureOnEveryListRoute)
{
    const QString failed = u"ﾃﾞｰﾀｰを読めませんでした 抽出は行われていません"_s;
    const struct {
        const char16_t *job;
        const char16_t *table;
        const char *route;
    } cases[] = {
        {u"住所一覧", u"ms個人", "the search list's page"},
        {u"個人住所", u"ms個人", "the table and card window's page"},
        {u"賀状ﾌﾗｸﾞ", u"ms個人", "the editable table"},
        {u"年賀確認", u"ms個人", "the checked list's fill"},
        {u"担当者", u"ms担当", "a master's table"},
        {u"連絡先一覧", u"tb連絡先", "the report's headers and details"},
    };
    for (const auto &c : cases) {
        const QString table = QString::fromUtf16(c.table);
        SCOPED_TRACE(c.route);
        windows::ListWindow *window = open(QString::fromUtf16(c.job));
        ASSERT_NE(window, nullptr);
        hideTable(table, true);
        pressF4(*window);
        EXPECT_EQ(status(), failed);
        hideTable(table, false);
    }
}

}  // namespace

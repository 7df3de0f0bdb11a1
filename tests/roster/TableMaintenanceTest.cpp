// The table maintenance dialog with a condition bar as a user meets it from a person list: the
// practice database behind the started program, the roster's controller, and what is stored
// read back with sqlite3.
#include "tests/roster/MaintenanceFixture.h"

#include "windows/dialogs/sbDpm.h"

#include "search/uJkn.h"

#include "grids/uKoh.h"
#include "slip/uDnp.h"

#include "platform/slipgrid/SlipGrid.h"

#include "shell/uFky.h"

#include "data/zClt.h"

#include "core/Convert.h"
#include "core/Sys.h"

#include <QAction>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace {

using namespace Qt::StringLiterals;

class TableMaintenance : public maintenance_testing::MaintenanceTest {
protected:
    windows::sbDpm &open(std::int32_t pageSize = 500)
    {
        zClt::instance().nKmx = pageSize;
        dialog = new windows::sbDpm(list());
        EXPECT_TRUE(dialog->load(u"ms個人"_s, u"条件検索と個人台帳の登録修正"_s));
        dialog->show();
        QApplication::processEvents();
        return *dialog;
    }
    // Opens the dialog on the person of that number, listed and shown in the editor.
    windows::sbDpm &openOn(const QString &number)
    {
        windows::sbDpm &shown = open();
        shown.conditions().SetText(1, QString(), number, QString());
        shown.fnMenu(5, 0);
        bool refused = false;
        shown.list().spRwSlc(1, refused);
        return shown;
    }
    bool enabled(int index) const { return dialog->menuItem(u"mnEdit"_s, index)->isEnabled(); }
    QString editItems() const
    {
        QString on;
        for (int i : {0, 1, 2, 4})
            on += enabled(i) ? u'1' : u'0';
        return on;
    }
    QString f4() const { return dialog->keyBar()->keyMap().section(u"F4="_s, 1).section(u',', 0, 0); }
    // The recent records over a condition for 1001, the first of them in the editor.
    windows::sbDpm &openOnTheFirstRecentRecord()
    {
        windows::sbDpm &shown = open();
        shown.conditions().SetText(1, QString(), u"1001"_s, QString());
        shown.fnMenu(5, 4);
        bool refused = false;
        shown.list().spRwSlc(1, refused);
        return shown;
    }

    QPointer<windows::sbDpm> dialog;
};

TEST_F(TableMaintenance, OpensEmptyWithItsEntryRowAndPagingOff)
{
    windows::sbDpm &shown = open();
    EXPECT_EQ(shown.windowTitle(), u"条件検索と個人台帳の登録修正"_s);
    EXPECT_EQ(shown.editState(), 1);
    EXPECT_EQ(editItems(), u"0000"_s);
    EXPECT_EQ(shown.list().MaxRows(), 1) << "the entry row";
    EXPECT_TRUE(shown.currentKey().isEmpty());
    EXPECT_EQ(shown.menuItem(u"mnSelc"_s, 1)->text(), u"次の ５００件 (&N)"_s);
    EXPECT_FALSE(shown.menuItem(u"mnSelc"_s, 1)->isEnabled());
    EXPECT_FALSE(shown.menuItem(u"mnSelc"_s, 2)->isEnabled());
    EXPECT_EQ(f4(), u"50"_s);
    EXPECT_EQ(shown.conditions().GetMaxRw(), 22) << "the standard person conditions";
}

// F4 walks the pages while there is a next one; a changed condition switches paging off.
TEST_F(TableMaintenance, F4FetchesTheNextPageUntilTheLastAndAConditionChangeStopsPaging)
{
    windows::sbDpm &shown = open(100);
    const int persons = read(u"Select count(*) From ms個人 Where no個人 >= 0"_s).toInt();
    ASSERT_GT(persons, 300);
    shown.fnMenu(5, 0);
    EXPECT_EQ(shown.menuItem(u"mnSelc"_s, 1)->text(), u"次の １００件 (&N)"_s);
    EXPECT_TRUE(shown.menuItem(u"mnSelc"_s, 1)->isEnabled());
    EXPECT_EQ(f4(), u"51"_s);
    EXPECT_EQ(shown.editState(), 6) << "the editor waits on the entry row";
    int pages = 1;
    while (f4() == u"51"_s && pages < 10) {
        shown.fnMenu(5, 1);
        ++pages;
    }
    EXPECT_EQ(pages, (persons + 99) / 100);
    EXPECT_EQ(f4(), u"50"_s);
    EXPECT_TRUE(shown.menuItem(u"mnSelc"_s, 2)->isEnabled());

    shown.fnMenu(5, 0);
    ASSERT_EQ(f4(), u"51"_s);
    emit shown.conditions().eJknChng(1);
    EXPECT_EQ(f4(), u"50"_s);
    EXPECT_FALSE(shown.menuItem(u"mnSelc"_s, 1)->isEnabled());
}

TEST_F(TableMaintenance, RecentRecordsIgnoreTheConditions)
{
    windows::sbDpm &shown = open();
    shown.conditions().SetText(2, QString(), u"該当なしの名前"_s, QString());
    shown.fnMenu(5, 0);
    EXPECT_LE(shown.list().MaxRows(), 1) << "nothing found";
    shown.fnMenu(5, 4);
    EXPECT_GT(shown.list().MaxRows(), 1);
}

// The list's current row shows in the editor; moving away from edits asks, and No keeps both.
TEST_F(TableMaintenance, MovingAwayFromEditsAsksAndNoKeepsTheRowAndTheEdits)
{
    windows::sbDpm &shown = openOnTheFirstRecentRecord();
    bool refused = false;
    const QString first = core::CStr(shown.list().GetTextRC(1, 1));
    ASSERT_EQ(shown.currentKey(), first);
    EXPECT_EQ(shown.editState(), 2);
    EXPECT_EQ(editItems(), u"1010"_s);
    shown.editor().SetText(u"sz住所補足"_s, u"変更中"_s);
    shown.fnEdt();
    EXPECT_EQ(shown.menuItem(u"mnEdit"_s, 4)->text(), u"修正登録(&U)"_s);
    EXPECT_EQ(editItems(), u"1111"_s);

    ui.refuse = true;
    shown.list().spRwSlc(2, refused);
    EXPECT_TRUE(refused);
    EXPECT_EQ(messageTexts().last(), u"現在の行の修正は更新されていませんが 良いですか"_s);
    EXPECT_EQ(shown.currentKey(), first);
    EXPECT_EQ(core::CStr(shown.editor().GetText(u"sz住所補足"_s)), u"変更中"_s);

    ui.refuse = false;
    refused = false;
    shown.list().spRwSlc(2, refused);
    EXPECT_FALSE(refused);
    EXPECT_EQ(shown.currentKey(), core::CStr(shown.list().GetTextRC(2, 1)));
    EXPECT_EQ(shown.editState(), 2);
    EXPECT_EQ(read(u"Select count(*) From ms個人 Where sz住所補足='変更中' Collate Binary"_s), u"0"_s) << "a row change never saves";
}

// Every way out of the dialog asks while the record is edited, a value still being typed
// included: the title bar's close, Esc and the close item. No keeps the dialog and the value,
// which the save then stores.
TEST_F(TableMaintenance, EveryWayOutAsksWhileTheRecordIsEditedTypingIncluded)
{
    windows::sbDpm &shown = openOnTheFirstRecentRecord();
    const QString key = shown.currentKey();
    ASSERT_FALSE(key.isEmpty());
    platform::slipgrid::SlipGrid &grid = shown.editor().grid();
    grid.setActiveCell(u"sz住所補足"_s);
    grid.setEditing(true);
    ASSERT_TRUE(grid.Editing());
    grid.setEditText(u"入力中"_s);
    ASSERT_EQ(shown.editState(), 2) << "still being typed";

    ui.refuse = true;
    const std::pair<const char *, std::function<void()>> ways[] = {
        {"title bar", [&] { shown.close(); }},
        {"Esc", [&] { QTest::keyClick(&shown, Qt::Key_Escape); }},
        {"Ctrl+F9", [&] { shown.fnMenu(2, 6); }},
    };
    for (const auto &[way, leave] : ways) {
        SCOPED_TRACE(way);
        ui.messages.clear();
        leave();
        EXPECT_EQ(messageTexts(), QStringList{u"現在の登録の修正は更新されていませんが 良いですか"_s});
        ASSERT_TRUE(dialog && shown.isVisible());
        EXPECT_EQ(core::CStr(shown.editor().GetText(u"sz住所補足"_s)), u"入力中"_s);
    }
    ui.refuse = false;
    shown.fnMenu(3, 4);
    EXPECT_EQ(read(u"Select sz住所補足 From ms個人 Where no個人="_s + key), u"入力中"_s);
    shown.fnMenu(2, 6);
    EXPECT_FALSE(dialog && dialog->isVisible()) << "nothing left to ask about";
}

// A new person takes the next number of the counter; the list shows it where the entry row was
// and a new entry row waits with an empty editor.
TEST_F(TableMaintenance, ANewRecordTakesTheNextNumberAndTheListGrowsByItsRow)
{
    windows::sbDpm &shown = open();
    shown.fnMenu(3, 0);
    EXPECT_EQ(panelTexts().last(), u"入力表を初期化しました"_s);
    shown.editor().SetText(u"sz個人"_s, u"新井　花子"_s);
    shown.editor().SetText(u"sa個人"_s, u"あらい　はなこ"_s);
    shown.editor().SetText(u"sk担当"_s, u"01"_s);
    shown.fnEdt();
    EXPECT_EQ(shown.updateKind(), u"追加"_s);
    EXPECT_EQ(shown.menuItem(u"mnEdit"_s, 4)->text(), u"追加登録(&U)"_s);
    const int before = read(u"Select Max(no個人) From ms個人"_s).toInt();
    shown.fnMenu(3, 4);
    const QString number = read(u"Select no個人 From ms個人 Where sz個人='新井　花子' Collate Binary"_s);
    EXPECT_GT(number.toInt(), before);
    EXPECT_EQ(read(u"Select sa個人 || '|' || sk担当 From ms個人 Where no個人="_s + number), u"あらい　はなこ|01"_s);
    const int rows = shown.list().MaxRows();
    ASSERT_EQ(rows, 2);
    EXPECT_EQ(core::CStr(shown.list().GetTextRC(1, 1)), number);
    EXPECT_TRUE(core::CStr(shown.list().GetTextRC(2, 1)).isEmpty()) << "a new entry row";
    EXPECT_EQ(shown.list().ActiveRow(), 2);
    EXPECT_TRUE(core::CStr(shown.editor().GetText(u"sz個人"_s)).isEmpty());
    EXPECT_EQ(shown.editState(), 5);
    EXPECT_EQ(f4(), u"50"_s);
}

// Required cells missing: a warning and nothing written, no number taken.
TEST_F(TableMaintenance, ASaveWithRequiredCellsMissingWritesNothingAndTakesNoNumber)
{
    windows::sbDpm &shown = open();
    const QString counter = read(u"Select * From ka伝票 Where sk伝票='ms個人' Collate Binary"_s);
    shown.editor().SetText(u"sz個人"_s, u"担当なし"_s);
    shown.fnEdt();
    shown.fnMenu(3, 4);
    EXPECT_EQ(read(u"Select count(*) From ms個人 Where sz個人='担当なし' Collate Binary"_s), u"0"_s);
    EXPECT_EQ(read(u"Select * From ka伝票 Where sk伝票='ms個人' Collate Binary"_s), counter);
    EXPECT_EQ(panelKinds().back(), 4);
    EXPECT_EQ(shown.editState(), 4) << "the edits stay for the user to complete";
}

TEST_F(TableMaintenance, DeleteAsksByTheKeyAndRemovesTheRecordAndItsRow)
{
    windows::sbDpm &shown = open();
    shown.conditions().SetText(1, QString(), u"1001"_s, QString());
    shown.fnMenu(5, 0);
    ASSERT_EQ(shown.currentKey(), QString()) << "after a fill the editor waits on the entry row";
    bool refused = false;
    shown.list().spRwSlc(1, refused);
    ASSERT_EQ(shown.currentKey(), u"1001"_s);

    ui.refuse = true;
    shown.fnMenu(3, 6);
    EXPECT_EQ(messageTexts().last(), u"登録 (1001)を 削除します"_s);
    EXPECT_EQ(read(u"Select count(*) From ms個人 Where no個人=1001"_s), u"1"_s);
    EXPECT_NE(shown.updateKind(), u"削除"_s) << "a declined delete puts the update kind back";

    ui.refuse = false;
    const int rows = shown.list().MaxRows();
    shown.fnMenu(3, 6);
    EXPECT_EQ(read(u"Select count(*) From ms個人 Where no個人=1001"_s), u"0"_s);
    EXPECT_EQ(shown.list().MaxRows(), rows - 1);
    EXPECT_EQ(shown.editState(), 5);
}

TEST_F(TableMaintenance, DeleteWithNoRecordShownStopsAtOnce)
{
    windows::sbDpm &shown = open();
    const QString before = read(u"Select count(*) From ms個人 Where no個人 >= 0"_s);
    shown.fnMenu(3, 6);
    EXPECT_EQ(messageTexts().last(), u"更新を中止しました"_s);
    EXPECT_EQ(read(u"Select count(*) From ms個人 Where no個人 >= 0"_s), before);
    EXPECT_EQ(shown.editState(), 6);
}

// A failed write rolls back, says so and leaves the list; the number it took stays taken.
TEST_F(TableMaintenance, AFailedWriteRollsBackAndKeepsTheListAsItWas)
{
    windows::sbDpm &shown = open();
    changeSchema(u"Create Trigger refuseNew Before Insert On ms個人 Begin Select Raise(Abort, 'no'); End"_s);
    shown.editor().SetText(u"sz個人"_s, u"書けない人"_s);
    shown.editor().SetText(u"sk担当"_s, u"01"_s);
    shown.fnEdt();
    shown.fnMenu(3, 4);
    EXPECT_EQ(messageTexts().last(), u"更新を中止しました"_s);
    EXPECT_EQ(read(u"Select count(*) From ms個人 Where sz個人='書けない人' Collate Binary"_s), u"0"_s);
    EXPECT_EQ(shown.list().MaxRows(), 1);
    EXPECT_EQ(shown.editState(), 6);
    EXPECT_TRUE(shown.currentKey().isEmpty());
}

// A failed correction keeps the record it corrects: the retry updates that record, and no copy
// of it is inserted under a new number.
TEST_F(TableMaintenance, ACorrectionRetriedAfterAFailedWriteCorrectsTheSameRecord)
{
    windows::sbDpm &shown = openOn(u"1001"_s);
    ASSERT_EQ(shown.currentKey(), u"1001"_s);
    const QString persons = read(u"Select count(*) From ms個人 Where no個人 >= 0"_s);
    const QString counter = read(u"Select * From ka伝票 Where sk伝票='ms個人' Collate Binary"_s);

    changeSchema(u"Create Trigger refuseChange Before Update Of sz住所補足 On ms個人 Begin Select Raise(Abort, 'no'); End"_s);
    shown.editor().SetText(u"sz住所補足"_s, u"再試行"_s);
    shown.fnEdt();
    shown.fnMenu(3, 4);
    EXPECT_EQ(messageTexts().last(), u"更新を中止しました"_s);
    EXPECT_EQ(shown.currentKey(), u"1001"_s);
    EXPECT_EQ(shown.updateKind(), u"修正"_s);
    EXPECT_EQ(shown.editState(), 4) << "the edits are still pending";
    EXPECT_EQ(core::CStr(shown.editor().GetText(u"sz住所補足"_s)), u"再試行"_s);

    // The user types on and saves again once the write can succeed.
    changeSchema(u"Drop Trigger refuseChange"_s);
    shown.editor().SetText(u"sz住所補足"_s, u"再試行後"_s);
    shown.fnEdt();
    shown.fnMenu(3, 4);
    EXPECT_EQ(read(u"Select sz住所補足 From ms個人 Where no個人=1001"_s), u"再試行後"_s);
    EXPECT_EQ(read(u"Select count(*) From ms個人 Where no個人 >= 0"_s), persons) << "no copy inserted";
    EXPECT_EQ(read(u"Select * From ka伝票 Where sk伝票='ms個人' Collate Binary"_s), counter) << "no number taken";
    EXPECT_EQ(shown.editState(), 5);
}

TEST_F(TableMaintenance, ClearingEmptiesTheConditionsTheListAndTheEditor)
{
    windows::sbDpm &shown = openOn(u"1001"_s);
    ASSERT_FALSE(core::CStr(shown.editor().GetText(u"sz個人"_s)).isEmpty());
    shown.fnMenu(3, 0);
    QString op, value, description;
    shown.conditions().GetText(1, op, value, description);
    EXPECT_TRUE(value.isEmpty());
    EXPECT_EQ(shown.list().MaxRows(), 1);
    EXPECT_TRUE(core::CStr(shown.editor().GetText(u"sz個人"_s)).isEmpty());
    EXPECT_EQ(shown.editState(), 6);
}

// Another terminal's lock protects the record: it opens for reading only.
TEST_F(TableMaintenance, ARecordAnotherTerminalHoldsOpensProtected)
{
    windows::sbDpm &shown = open();
    write(u"Update ms個人 Set sa排他='PC-OTHER' Where no個人=1002"_s);
    shown.conditions().SetText(1, QString(), u"1002"_s, QString());
    shown.fnMenu(5, 0);
    bool refused = false;
    shown.list().spRwSlc(1, refused);
    EXPECT_EQ(shown.currentKey(), u"1002"_s);
    EXPECT_TRUE(shown.editor().isProtected());
}

TEST_F(TableMaintenance, TheLayoutIsStoredUnderTheTablesOwnKeyAndComesBack)
{
    windows::sbDpm &shown = open();
    // Other than the design's size, and inside the screen: a larger one is cut to the work area.
    shown.resize(720, 520);
    shown.fnMenu(7, 0);
    const QString stored = zClt::instance().MsGtWdB(u"ms個人_Dp"_s);
    EXPECT_EQ(stored.count(u'|'), 8);
    shown.close();
    delete dialog.data();
    windows::sbDpm &again = open();
    EXPECT_EQ(again.size(), QSize(720, 520));
}

TEST_F(TableMaintenance, ATableWithoutStatementsIsRefusedWithAMessage)
{
    windows::sbDpm refused(list());
    EXPECT_FALSE(refused.load(u"ms担当"_s, u"担当"_s));
    EXPECT_EQ(messageTexts().last(), u"ms担当 の登録修正は用意されていません"_s);
}

}  // namespace

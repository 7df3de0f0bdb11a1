// The person ledger's tools and its related-persons rule in the started program on the practice
// database: 賀状履歴 in the list viewer, the five masters in the master maintenance dialog with the
// roster's definitions, and the colleagues who shared a changed workplace listed after the save,
// read back with sqlite3.
#include "roster/Usr.h"
#include "roster/vKhE.h"

#include "windows/dialogs/sbKhE.h"
#include "windows/dialogs/sbKhF.h"
#include "windows/dialogs/sbKoh.h"
#include "windows/ledger/Dn12.h"

#include "grids/uKhE.h"
#include "grids/uKoh.h"
#include "slip/uDnp.h"

#include "shell/MenuArray.h"

#include "data/zClt.h"

#include "platform/db/Database.h"
#include "platform/spread/SpreadGrid.h"

#include "core/Convert.h"
#include "core/Sys.h"

#include "tests/roster/LedgerFixture.h"

#include <QAction>
#include <QApplication>
#include <QProcess>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// Opens the ledger's tools and dialogs as modal windows and compares what they show with the
// database. A handler given to whenOpened is registered before the action that opens the dialog;
// it works inside the dialog and copies what it saw into locals, which are checked once the action
// has returned. Changes from elsewhere go through writeFromOutside, and stored results are mostly
// read back with read, so the checks don't rest on the window's own view. The controller test at
// the master definitions does without the started ledger and calls SetUsr directly.
class LedgerTools : public roster_test::LedgerTest {
protected:
    // The person numbers stand in column 4 and rows count from 1. Sorting makes the result
    // independent of the dialog's row order; as text this matches numeric order while the numbers
    // have four digits.
    static QStringList listed(windows::sbKhF &dialog)
    {
        QStringList numbers;
        for (int row = 1; row <= dialog.table().MaxRows(); ++row)
            numbers << dialog.table().GtObject().text(4, row);
        numbers.sort();
        return numbers;
    }
};

TEST_F(LedgerTools, TheToolsMenuOffersTheHistoryTheSimilarSearchesAndTheFiveMasters)
{
    const shell::MenuArray &tools = *ledger().menuArray(u"mnLocal"_s);
    QStringList captions;
    // The null test must come first, because a position without an item would otherwise be
    // dereferenced; such a gap shows up as an empty caption in the joined text.
    for (int i = 0; i < tools.count(); ++i)
        captions << (!tools.item(i) ? QString() : tools.item(i)->isSeparator() ? u"-"_s : tools.item(i)->text());
    EXPECT_EQ(captions.join(u'|'), u"台帳出力|宛名印刷|賀状履歴|-|Yahoo Map 検索|Google Map 検索|-|MAP URLを開く|-|"
                                   u"勤務先 類似検索|担当 類似検索|住所 類似検索|-|担当者ﾏｽﾀ|区分1ﾏｽﾀ|区分2ﾏｽﾀ|敬称ﾏｽﾀ|連絡区分ﾏｽﾀ"_s);
    // The joined captions can't tell a real separator from an ordinary item whose text is "-", so
    // the item itself is asked.
    EXPECT_TRUE(tools.item(3)->isSeparator()) << "the menu draws a line, not an entry reading -";
    EXPECT_TRUE(tools.item(3)->text().isEmpty()) << "the style would draw a separator's text";
    EXPECT_FALSE(tools.item(2)->isSeparator());
    EXPECT_TRUE(ledger().menuItem(u"mnJb"_s, 4)->isVisible());
    closeMainWindow();
}

TEST_F(LedgerTools, TheHistoryNeedsAPersonWithHistoryRows)
{
    // After this call the ledger names no person, and the tool answers with a message instead of a
    // list.
    ledger().fnMenu(3, 0);
    tool(u"賀状履歴"_s);
    EXPECT_EQ(messageTexts().join(u'|'), u"個人を特定できません"_s);

    // Person 1002 stays stored but loses the history rows, which separates "no history" from "no
    // person". The name is asserted non-empty below because the expected message is built from it.
    ASSERT_TRUE(writeFromOutside(u"Delete From tb賀状履歴 Where no個人=1002"_s));
    ledger().fnKensaku(u"1002"_s);
    ASSERT_FALSE(core::CStr(ledger().header().GetText(u"sz個人"_s)).isEmpty());
    tool(u"賀状履歴"_s);
    EXPECT_EQ(messageTexts().last(), core::CStr(ledger().header().GetText(u"sz個人"_s)) + u" の履歴がありません"_s);

    ledger().fnKensaku(u"1001"_s);
    QStringList years;
    QString caption;
    whenOpened<windows::sbKoh>([&](windows::sbKoh &viewer) {
        caption = viewer.windowTitle();
        for (int row = 1; row <= viewer.list().MaxRows(); ++row)
            years << core::CStr(viewer.list().GetText(1, row));
    });
    tool(u"賀状履歴"_s);
    EXPECT_EQ(caption, u"賀状履歴"_s);
    // Both sides hold one year per line, so the comparison covers the order of the rows as well as
    // their content.
    EXPECT_EQ(years.join(u'\n'), read(u"Select nk年次 From tb賀状履歴 Not Indexed Where no個人=1001 Order By nk年次"_s));
    EXPECT_FALSE(Sys::bBusy);
    closeMainWindow();
}

TEST_F(LedgerTools, EachMasterOpensUnderItsOwnJobWithTheRostersDefinition)
{
    const struct {
        const char16_t *entry, *job, *table, *caption;
    } masters[] = {{u"担当者ﾏｽﾀ", u"担当者_Ke", u"ms担当", u"担当者 ﾏｽﾀﾒﾝﾃﾅﾝｽ"},
                   {u"区分1ﾏｽﾀ", u"区分1_Ke", u"ms区分1", u"区分1 ﾏｽﾀﾒﾝﾃﾅﾝｽ"},
                   {u"区分2ﾏｽﾀ", u"区分2_Ke", u"ms区分2", u"区分2 ﾏｽﾀﾒﾝﾃﾅﾝｽ"},
                   {u"敬称ﾏｽﾀ", u"敬称_Ke", u"ms敬称", u"敬称 ﾏｽﾀﾒﾝﾃﾅﾝｽ"},
                   {u"連絡区分ﾏｽﾀ", u"連絡_Ke", u"ms連絡", u"連絡区分 ﾏｽﾀﾒﾝﾃﾅﾝｽ"}};
    ledger();
    for (const auto &master : masters) {
        SCOPED_TRACE(QString::fromUtf16(master.entry).toStdString());
        QString job, table, caption;
        // The zeros can't pass for results: if the handler never ran, mode would fail against 2
        // and rows against a count that is at least 1.
        int rows = 0, mode = 0;
        whenOpened<windows::sbKhE>([&](windows::sbKhE &dialog) {
            // The active job is the master's own only while the dialog is open, so it is taken
            // here; after the tool returns it must be 個人台帳 again.
            job = Sys::sActJob;
            table = dialog.table().table();
            caption = dialog.windowTitle();
            mode = dialog.editMode();
            dialog.fnMenu(5, 0);
            rows = dialog.table().MaxRows();
        });
        tool(QString::fromUtf16(master.entry));
        EXPECT_EQ(job, QString::fromUtf16(master.job));
        EXPECT_EQ(table, QString::fromUtf16(master.table));
        EXPECT_EQ(caption, QString::fromUtf16(master.caption));
        EXPECT_EQ(mode, 2);
        // Every stored row and the blank entry row.
        EXPECT_EQ(rows, read(u"Select Count(*) From "_s + table + u" Not Indexed"_s).toInt() + 1);
        EXPECT_EQ(Sys::sActJob, u"個人台帳"_s);
        EXPECT_FALSE(Sys::bBusy);
    }
    closeMainWindow();
}

// In the ledger's master dialog too: Ctrl+F7 on a staff code that persons use asks first, naming
// how many, and a staff member added with F8 is in this terminal's local copy at once.
TEST_F(LedgerTools, AMasterDialogAsksBeforeDeletingACodeInUseAndItsSaveReachesTheLocalCopy)
{
    ledger();
    // Concatenation turns the column into an expression, so SQLite compares with its default
    // collation instead of the one declared for the column, which the outside reader lacks.
    const QString persons = read(u"Select Count(*) From ms個人 Where sk担当 || '' = '01'"_s);
    ASSERT_GT(persons.toInt(), 0);
    // A start value that differs from the expected empty text makes the test fail if no row with
    // code 01 is found.
    QString markedAfterRefusal = u"(not run)"_s;
    whenOpened<windows::sbKhE>([&](windows::sbKhE &dialog) {
        dialog.fnMenu(5, 0);
        platform::spread::SpreadGrid &grid = dialog.table().GtObject();
        for (int row = 1; row <= grid.maxRows(); ++row) {
            if (core::CStr(dialog.table().GetText(u"sk担当"_s, row)) == u"01") {
                grid.setActiveCell(4, row);
                // The question is answered with a refusal for this one call only; the flag is
                // reset at once so that it can't affect the save below. Column 2 of the row must
                // then still be empty, meaning that the row was not marked.
                ui.refuse = true;
                dialog.fnMenu(3, 9);
                ui.refuse = false;
                markedAfterRefusal = grid.text(2, row);
            }
        }
        // The last row is the blank entry row; column 4 takes the code and column 5 the name.
        const int blank = grid.maxRows();
        grid.setActiveCell(4, blank);
        grid.userEdit(4, blank, u"Z7"_s);
        grid.setActiveCell(5, blank);
        grid.userEdit(5, blank, u"新任者"_s);
        dialog.fnMenu(3, 4);
    });
    // Messages from opening the ledger are dropped, so the question found below comes from this
    // dialog.
    ui.messages.clear();
    tool(u"担当者ﾏｽﾀ"_s);
    EXPECT_EQ(markedAfterRefusal, QString());
    EXPECT_TRUE(messageTexts().contains(u"01 は "_s + persons + u" 人の個人が使用しています\r削除して良いですか"_s))
        << messageTexts().join(u'|').toStdString();
    ASSERT_EQ(read(u"Select Count(*) From ms担当 Where sk担当 || '' = 'Z7'"_s), u"1"_s);
    // This query runs on the program's own local database, whereas the check before it reads the
    // stored master. Both must hold the new row without the ledger being reopened.
    const auto local = zClt::instance().oLcDb()->query(u"Select sz担当 From ms担当 Where sk担当 = 'Z7'"_s);
    ASSERT_TRUE(local && local->rowCount() == 1);
    EXPECT_EQ(core::CStr(local->value(0, 0)), u"新任者"_s);
    closeMainWindow();
}

TEST(LedgerMasters, TheControllerAnswersPerMasterAndLeavesOtherTablesAlone)
{
    const struct {
        const char16_t *table, *sJk, *sSQ;
        std::int16_t iEd;
    } cases[] = {
        {u"ms担当者", u"担当,ｺ-ﾄﾞ,N.sk担当/,名,N.sz担当/", u"ms担当 N", 2},
        {u"ms区分2", u"区分,,N.sk区分2", u"Select N.sk区分2, N.gs並順, N.sz補足, N.dy更新 From ms区分2 N Order By N.gs並順", 2},
        {u"ms連絡", u"区分,,N.sk連絡", u"Select N.sk連絡, N.gs並順, N.sz補足, N.dy更新 From ms連絡 N Order By N.gs並順", 2},
        {u"ms個人", u" as passed ", u" as passed ", 7},
    };
    // One dialog serves all the cases, with a new controller for each.
    windows::sbKhE dialog;
    for (const auto &entry : cases) {
        // SetUsr changes its arguments in place. iEd starts at 7, which no master expects, so a 2
        // shows that the controller set it and a 7, as for ms個人, that it kept out.
        QString table = QString::fromUtf16(entry.table), sJk = u" as passed "_s, sSQ = u" as passed "_s, sLk, sUnLk;
        std::int16_t iEd = 7;
        roster::vKhE(dialog).SetUsr(table, iEd, sJk, sSQ, sLk, sUnLk);
        EXPECT_EQ(iEd, entry.iEd) << table.toStdString();
        EXPECT_EQ(sJk, QString::fromUtf16(entry.sJk).trimmed()) << table.toStdString();
        EXPECT_EQ(sSQ, QString::fromUtf16(entry.sSQ).trimmed()) << table.toStdString();
    }
}

// A's workplace, shared by B and C and holding an apostrophe, changes: after the commit the
// dialog lists A, B and C while another connection can write, and what is carried over to one
// colleague with F8 is stored for that one only.
TEST_F(LedgerTools, ChangingAWorkplaceListsTheColleaguesAfterTheCommit)
{
    windows::Dn12 &shown = ledger();
    // The doubled apostrophe is SQL quoting; the stored text is O'Brien 商会. The count of 3
    // asserted next makes sure that exactly these persons share the workplace before the change.
    ASSERT_TRUE(writeFromOutside(u"Update ms個人 Set sz勤務先='O''Brien 商会' Where no個人 In (1001, 1002, 1003)"_s));
    ASSERT_EQ(read(u"Select Count(*) From ms個人 Not Indexed Where sz勤務先='O''Brien 商会' Collate Binary"_s), u"3"_s);
    shown.fnKensaku(u"1001"_s);
    shown.header().SetText(u"sz勤務先"_s, u"新しい商会"_s);
    shown.header().EdtMd(u"修正"_s);

    QStringList numbers;
    int yellowRow = -1;
    bool outsideWrote = false;
    whenOpened<windows::sbKhF>([&](windows::sbKhF &dialog) {
        numbers = listed(dialog);
        yellowRow = dialog.highlightedRow();
        // SQLite allows one writer at a time, so this write can succeed only if the save has
        // already ended its transaction. Person 1010 is outside the group and leaves the later
        // comparison untouched.
        outsideWrote = writeFromOutside(u"Update ms個人 Set sz補足='外から' Where no個人=1010"_s);
        platform::spread::SpreadGrid &grid = dialog.table().GtObject();
        for (int row = 1; row <= dialog.table().MaxRows(); ++row) {
            // Only 1002 is given the new workplace in column 6. Person 1003 is listed but not
            // edited, and so must keep O'Brien 商会 after the dialog's save.
            if (grid.text(4, row) == u"1002") {
                grid.setActiveCell(6, row);
                grid.userEdit(6, row, u"新しい商会"_s);
            }
        }
        dialog.fnMenu(3, 4);
    });
    shown.fnMenu(3, 9);
    // 1001 is listed too, although its own workplace has already been changed by the save.
    EXPECT_EQ(numbers, (QStringList{u"1001"_s, u"1002"_s, u"1003"_s}));
    EXPECT_GT(yellowRow, 0);
    EXPECT_TRUE(outsideWrote) << "the save's transaction is over while the dialog is shown";
    EXPECT_EQ(read(u"Select no個人 || '|' || sz勤務先 From ms個人 Not Indexed Where no個人 In (1001, 1002, 1003) Order By no個人"_s),
              u"1001|新しい商会\n1002|新しい商会\n1003|O'Brien 商会"_s);
    EXPECT_EQ(Sys::sActJob, u"個人台帳"_s);
    closeMainWindow();
}

TEST_F(LedgerTools, ANewPersonOrAnUnchangedWorkplaceOpensNothing)
{
    windows::Dn12 &shown = ledger();
    shown.fnKensaku(u"1001"_s);
    shown.header().SetText(u"sz補足"_s, u"補足だけ"_s);
    shown.header().EdtMd(u"修正"_s);
    // A dialog that opened would wait for the user: the guard closes it and tells.
    bool opened = false;
    QTimer guard;
    guard.setInterval(200);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            opened = true;
            modal->close();
        }
    });
    // The guard has to run before the save, because fnMenu would not return while a modal dialog
    // is open; the timer's ticks are then delivered by the dialog's own event loop.
    guard.start();
    shown.fnMenu(3, 9);
    guard.stop();
    EXPECT_FALSE(opened);
    // The stored remark proves that a save took place, so the missing dialog is not merely the
    // result of nothing having been written.
    EXPECT_EQ(read(u"Select sz補足 From ms個人 Not Indexed Where no個人=1001"_s), u"補足だけ"_s);
    closeMainWindow();
}

}  // namespace

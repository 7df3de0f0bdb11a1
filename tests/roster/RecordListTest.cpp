// The record list with its slip, alone and as the person ledger's similar searches open it, on the
// practice database; what is stored read back with sqlite3.
#include "tests/roster/MaintenanceFixture.h"
#include "tests/support/Waits.h"

#include "roster/uDn12.h"

#include "windows/dialogs/sbDnp.h"
#include "windows/ledger/Dn12.h"

#include "grids/uKoh.h"
#include "slip/uDnp.h"

#include "data/zClt.h"

#include "core/Convert.h"

#include <QAction>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace Qt::StringLiterals;

// A cell changed as the user changes one: the slip reports it.
void changed(windows::sbDnp &dialog)
{
    // The slot gets named locals, with `value` left default-constructed: the report says which
    // cell changed, not its new text, so the tests put the text in with SetText first. The cell
    // named is sz住所補足 whatever was filled; the added-record test sets sz個人 and sk担当 and still
    // reports this one.
    core::Variant value;
    QString cell = QStringLiteral("sz住所補足");
    bool ask = false;
    emit dialog.editor().eChng(value, cell, ask);
}

// Has no Order By, so one test can append its own and another can check the order the list takes
// without one.
const QString kSameStaff = u"Select K.no個人, K.sz個人, K.sz住所1 From ms個人 K Where K.sk担当='03'"_s;

class RecordList : public maintenance_testing::MaintenanceTest {
protected:
    // An empty `callerKey` means no record of the caller's is being watched, and the answer then
    // stays empty even after a record is added.
    windows::sbDnp &open(const QString &listSql = kSameStaff, const QString &callerKey = QString())
    {
        dialog = new windows::sbDnp(list());
        dialog->load(u"担当 類似検索"_s, listSql, roster::uDn12::fn個人SQL(), true, QString(), u"個人"_s, u"no備考"_s,
                     callerKey);
        dialog->show();
        QApplication::processEvents();
        return *dialog;
    }
    // A result of several rows has one row per line, so "1003\n1007" gives "1003"; an empty result
    // stays empty.
    QString firstKey(const QString &sql) const { return read(sql).section(u'\n', 0, 0); }
    // Rows count from 1, the first record found being row 1.
    void select(int row)
    {
        bool refused = false;
        dialog->list().spRwSlc(row, refused);
    }

    // Becomes null by itself when the dialog is deleted. open() overwrites it, so a test that
    // opens several dialogs deletes each one before the next.
    QPointer<windows::sbDnp> dialog;
};

TEST_F(RecordList, AListThatFindsNothingOpensEmptyWithPagingOff)
{
    windows::sbDnp &shown = open(u"Select K.no個人, K.sz個人 From ms個人 K Where K.sk担当='該当なし'"_s);
    EXPECT_EQ(shown.windowTitle(), u"担当 類似検索"_s);
    EXPECT_TRUE(shown.currentKey().isEmpty());
    EXPECT_EQ(shown.editState(), 1);
    EXPECT_TRUE(core::CStr(shown.editor().GetText(u"sz個人"_s)).isEmpty());
    EXPECT_FALSE(shown.menuItem(u"mnSelc"_s, 1)->isEnabled());
    EXPECT_FALSE(shown.menuItem(u"mnSelc"_s, 2)->isEnabled());

    // The count is taken first because the delete command that follows has no current record: it
    // must end in the message and leave the table as it was.
    const QString before = read(u"Select count(*) From ms個人 Where no個人 >= 0"_s);
    shown.fnMenu(3, 6);
    EXPECT_EQ(messageTexts().last(), u"更新を中止しました"_s);
    EXPECT_EQ(read(u"Select count(*) From ms個人 Where no個人 >= 0"_s), before);
}

TEST_F(RecordList, OpensOnTheFirstRecordFound)
{
    windows::sbDnp &shown = open();
    // The expected key is worked out by a query of its own, so the list is not checked against
    // itself.
    const QString first = firstKey(u"Select no個人 From ms個人 Where sk担当='03' Collate Binary Order By no個人"_s);
    EXPECT_EQ(shown.currentKey(), core::CStr(shown.list().GetTextRC(1, 1)));
    EXPECT_FALSE(shown.currentKey().isEmpty());
    EXPECT_EQ(read(u"Select sk担当 From ms個人 Where no個人="_s + shown.currentKey()), u"03"_s);
    EXPECT_EQ(shown.currentKey(), first) << "the list has no order of its own but the key's";
}

// The caller hears "修正" or "削除" of its own record only.
TEST_F(RecordList, TheAnswerNamesWhatHappenedToTheCallersRecord)
{
    const QString caller = firstKey(u"Select no個人 From ms個人 Where sk担当='03' Collate Binary Order By no個人"_s);
    const struct {
        int row;
        bool remove;
        const char16_t *answer;
    } cases[] = {{2, false, u""}, {1, false, u"修正"}, {1, true, u"削除"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        // Ordering by number puts the caller, the lowest number of staff 03, surely in row 1.
        windows::sbDnp &shown = open(kSameStaff + u" Order By K.no個人"_s, caller);
        select(c.row);
        if (c.remove) {
            shown.fnMenu(3, 6);
            EXPECT_EQ(read(u"Select count(*) From ms個人 Where no個人="_s + caller), u"0"_s);
        } else {
            shown.editor().SetText(u"sz住所補足"_s, u"訂正"_s);
            changed(shown);
            EXPECT_EQ(shown.menuItem(u"mnEdit"_s, 4)->text(), u"修正登録(&U)"_s);
            shown.fnMenu(3, 4);
        }
        EXPECT_EQ(shown.answer(), QString::fromUtf16(c.answer));
        delete dialog.data();
    }
}

// A new record goes to the end of the list, numbered, and the slip waits for the next one.
TEST_F(RecordList, AnAddedRecordIsListedAtTheEndWithItsNumber)
{
    windows::sbDnp &shown = open();
    // Taken before the add. The closing check that it exceeds 1 shows that the new record in row 1
    // took the place of earlier content.
    const int rows = shown.list().MaxRows();
    shown.fnMenu(3, 0);
    shown.editor().SetText(u"sz個人"_s, u"類似　追加"_s);
    shown.editor().SetText(u"sk担当"_s, u"03"_s);
    changed(shown);
    EXPECT_EQ(shown.menuItem(u"mnEdit"_s, 4)->text(), u"追加登録(&U)"_s);
    shown.fnMenu(3, 4);
    // The number is given on saving, so the record is looked up by its name. Stopping on an empty
    // number keeps the next comparison from passing with two empty texts.
    const QString number = read(u"Select no個人 From ms個人 Where sz個人='類似　追加' Collate Binary"_s);
    ASSERT_FALSE(number.isEmpty());
    EXPECT_EQ(core::CStr(shown.list().GetTextRC(1, 1)), number) << "the list was cleared, the new record is its row";
    EXPECT_EQ(shown.list().ActiveRow(), shown.list().MaxRows());
    EXPECT_TRUE(core::CStr(shown.editor().GetText(u"sz個人"_s)).isEmpty());
    EXPECT_TRUE(shown.answer().isEmpty());
    EXPECT_GT(rows, 1);
}

TEST_F(RecordList, PagingStopsAfterAWriteAndTheLayoutKeepsAKeyOfItsOwn)
{
    // The page size must be set before the dialog opens; it shows up as １００ in the menu caption.
    zClt::instance().nKmx = 100;
    windows::sbDnp &shown = open(u"Select K.no個人, K.sz個人 From ms個人 K Order By K.no個人"_s);
    EXPECT_EQ(shown.menuItem(u"mnSelc"_s, 1)->text(), u"次の １００件 (&N)"_s);
    ASSERT_TRUE(shown.menuItem(u"mnSelc"_s, 1)->isEnabled());
    // Paging on once enables the way back too, so both items are known to be enabled before the
    // write turns them off.
    shown.fnMenu(5, 1);
    EXPECT_TRUE(shown.menuItem(u"mnSelc"_s, 2)->isEnabled());
    select(3);
    shown.editor().SetText(u"sz住所補足"_s, u"頁送り後"_s);
    changed(shown);
    shown.fnMenu(3, 4);
    // Exactly one person may carry the text: the row selected on the second page, and no other.
    EXPECT_EQ(read(u"Select count(*) From ms個人 Where sz住所補足='頁送り後' Collate Binary"_s), u"1"_s);
    EXPECT_FALSE(shown.menuItem(u"mnSelc"_s, 1)->isEnabled());
    EXPECT_FALSE(shown.menuItem(u"mnSelc"_s, 2)->isEnabled());

    shown.fnMenu(7, 0);
    EXPECT_EQ(zClt::instance().MsGtWdB(u"ms個人_Dn"_s).count(u'|'), 6);
    EXPECT_TRUE(zClt::instance().MsGtWdB(u"ms個人_Dp"_s).isEmpty());
}

// The ledger's similar searches, as the user runs them from its tools menu.
class SimilarSearch : public RecordList {
protected:
    windows::Dn12 &ledger()
    {
        auto *window = qobject_cast<windows::Dn12 *>(chooseJob(u"個人台帳"_s));
        EXPECT_NE(window, nullptr);
        return *window;
    }
    // Runs `inside` on the modal dialog once it shows, then closes it.
    void whileShown(std::function<void(windows::sbDnp &)> inside)
    {
        // Only arms the callback and returns before any dialog shows, so `inside` is captured by
        // copy. Call it before the search, which does not return until its modal dialog is closed.
        testing_support::whenModalShown<windows::sbDnp>([inside](windows::sbDnp &shown) {
            inside(shown);
            shown.fnMenu(2, 6);
        });
    }
};

TEST_F(SimilarSearch, AColleagueCorrectedAsksToShowTheChangeAndTheValueStaysAValue)
{
    // The doubled quote stores O'Neil & Co., a value that would break the search's SQL if it were
    // pasted in unescaped.
    write(u"Update ms個人 Set sz勤務先='O''Neil & Co.' Where no個人 In (1001, 1002)"_s);
    windows::Dn12 &shown = ledger();
    shown.fnKensaku(u"1001"_s);
    QStringList listed;
    whileShown([&](windows::sbDnp &search) {
        EXPECT_EQ(search.windowTitle(), u"勤務先 類似検索"_s);
        for (int r = 1; r <= search.list().MaxRows(); ++r) {
            if (const QString key = core::CStr(search.list().GetTextRC(r, 1)); !key.isEmpty())
                listed << key;
        }
        bool refused = false;
        // Row 1 is 1001, the person the ledger shows, as the keys listed confirm. Correcting 1002
        // would leave the dialog's answer empty.
        search.list().spRwSlc(1, refused);
        search.editor().SetText(u"sz住所補足"_s, u"同僚が訂正"_s);
        changed(search);
        search.fnMenu(3, 4);
    });
    QString caption = u"勤務先 類似検索"_s;
    roster::uDn12 controller(shown);
    controller.RetLcMnu(caption);
    EXPECT_EQ(listed, (QStringList{u"1001"_s, u"1002"_s}));
    EXPECT_EQ(messageTexts().last(), u"更新を反映しますか"_s);
    EXPECT_TRUE(ui.messages.back().question && ui.messages.back().okCancel) << "a plain box with OK and Cancel";
    // The text was typed only in the search dialog, so the ledger can show it only by reading the
    // record again.
    EXPECT_EQ(core::CStr(shown.header().GetText(u"sz住所補足"_s)), u"同僚が訂正"_s) << "the person was read again";
}

TEST_F(SimilarSearch, AnEmptyFieldOpensNothingAndADeletedPersonClearsTheLedger)
{
    windows::Dn12 &shown = ledger();
    roster::uDn12 controller(shown);
    shown.fnKensaku(u"1003"_s);
    // Emptied on the ledger only, not in the database: the search takes its value from the field
    // shown.
    shown.header().SetText(u"sz住所1"_s, QString());
    controller.fn類似検索(u"sz住所1"_s);
    EXPECT_EQ(messageTexts().last(), u"住所1が未記入です"_s);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // Reads the person again, since the address was emptied on screen above.
    shown.fnKensaku(u"1003"_s);
    whileShown([](windows::sbDnp &search) {
        // 1003 is found by its key because its row depends on who else shares the staff code.
        for (int r = 1; r <= search.list().MaxRows(); ++r) {
            if (core::CStr(search.list().GetTextRC(r, 1)) == u"1003"_s) {
                bool refused = false;
                search.list().spRwSlc(r, refused);
            }
        }
        search.fnMenu(3, 6);
    });
    controller.fn類似検索(u"sk担当"_s);
    EXPECT_EQ(read(u"Select count(*) From ms個人 Where no個人=1003"_s), u"0"_s);
    EXPECT_EQ(messageTexts().last(), u"現在の登録が削除されました"_s);
    EXPECT_TRUE(core::CStr(shown.header().GetText(u"sz個人"_s)).isEmpty());
}

}  // namespace

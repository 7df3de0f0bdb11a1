// Saving and deleting in the slip entry window, read back from the database file with sqlite3:
// a save stores the person, the contacts and the document together or nothing;
// after a failure at any step the tables and counters are as before and saving again stores the
// same edits; a key collision repairs the counter; a delete takes the contacts and messages with it.
#include "tests/windows/Dn12SaveSupport.h"

#include "documents/editor/uTxm.h"
#include "documents/messages/uMbx.h"

#include "slip/uDnp.h"
#include "slip/uDnr.h"
#include "slip/uTbD.h"
#include "slip/ComposingLineEdit.h"
#include "slip/NoEvents.h"

#include "shell/sbWait.h"

#include "platform/slipgrid/SlipGrid.h"

#include "data/zSvr.h"

#include "platform/db/Database.h"

#include "core/Convert.h"
#include "core/Sys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>

#include <stdexcept>

namespace dn12test {
namespace {

using namespace Qt::StringLiterals;

TEST_F(Dn12Save, ANewPersonIsStoredWholeAndTheNumberShows)
{
    windows::Dn12 &shown = openNew();
    fillPerson(shown, u"新井　一郎"_s);
    addContact(shown, u"東京都港区1-1"_s, u"03-1111-1111"_s);
    typeDocument(shown, u"メモ本文"_s);
    save(shown);

    EXPECT_EQ(lastPanel(), (std::pair{u"更新し､再表示しました"_s, 0}));
    const QString number = read(u"Select Max(no個人) From ms個人"_s);
    EXPECT_EQ(number, u"1421"_s) << "the counter of the practice data stood at 1420";
    EXPECT_EQ(read(u"Select no伝票 From ka伝票 Where sk伝票 Collate Binary='ms個人'"_s), number);
    EXPECT_EQ(shown.toolbar().numberBox().text(), number);
    EXPECT_EQ(read(u"Select sz個人, sk担当 From ms個人 Where no個人="_s + number), u"新井　一郎|01"_s);
    EXPECT_EQ(read(u"Select sz住所1, sa電話 From tb連絡先 Where no個人="_s + number), u"東京都港区1-1|03-1111-1111"_s);
    const QString document = read(u"Select no備考 From ms個人 Where no個人="_s + number);
    EXPECT_NE(document, u"0"_s);
    EXPECT_EQ(read(u"Select Count(*) From rt備考 Where no備考="_s + document), u"1"_s);
    EXPECT_FALSE(shown.document().bDcEdt());
    EXPECT_EQ(shown.menuState(), 2);
    // The controller heard the save around the transaction, in order.
    EXPECT_EQ(joined(takeCalls().filter(QRegularExpression(u"^eFrm(PrUdt|AftUdt|AftCmt)"_s))),
              "eFrmPrUdt 追加 |eFrmAftUdt 追加 1421|eFrmAftCmt 追加 1421");
}

// Apostrophes, question marks, the separator "∥", line breaks and Japanese reach the tables as
// they stand in the cells and come back so when the record is opened again; the host's SetText
// into a one-line field takes the line break as a blank.
TEST_F(Dn12Save, AwkwardTextsComeBackUnchanged)
{
    const QString typed = u"O'Hara ? ∥ 髙橋\r\n二行目 '?'"_s;
    const QString awkward = u"O'Hara ? ∥ 髙橋 二行目 '?'"_s;
    windows::Dn12 &shown = openNew();
    fillPerson(shown, u"テスト"_s);
    shown.header().SetText(u"sz勤務先"_s, typed);
    addContact(shown, typed, u"?'"_s);
    typeDocument(shown, u"文書 O'Hara ? ∥ 髙橋"_s);
    save(shown);
    const QString number = read(u"Select Max(no個人) From ms個人"_s);
    EXPECT_EQ(read(u"Select hex(sz勤務先) From ms個人 Where no個人="_s + number), hexOf(awkward));
    EXPECT_EQ(read(u"Select hex(sz住所1) From tb連絡先 Where no個人="_s + number), hexOf(typed)) << "written to the cell as it was";
    EXPECT_EQ(read(u"Select sa電話 From tb連絡先 Where no個人="_s + number), u"?'"_s);

    shown.fnKensaku(number, true);
    EXPECT_EQ(core::CStr(shown.header().GetText(u"sz勤務先"_s)), awkward);
    EXPECT_EQ(core::CStr(shown.sheet(0).GetText(u"sz住所1"_s, 0)), typed);
    EXPECT_TRUE(documentText(shown).contains(u"文書 O'Hara ? ∥ 髙橋"_s)) << documentText(shown).toStdString();
}

// A failure at any step between the begin and the commit leaves every table and counter as it
// was, puts the number box back, and the next save stores the same edits.
TEST_F(Dn12Save, AFailureAtAnyStepLeavesTheTablesAsBeforeAndTheNextSaveStoresTheEdits)
{
    struct Case {
        const char *step;
        QString trigger;                 // SQL run on the file before the save, undone after
        bool throwInAfterWrite = false;  // the controller's handler inside the transaction throws
        bool holdCommit = false;         // another terminal's read keeps the commit from finishing
    };
    const Case cases[] = {
        {"document", u"Create Trigger failDoc Before Insert On rt備考 Begin Select Raise(Abort, 'no'); End"_s},
        {"header", u"Create Trigger failHead Before Insert On ms個人 Begin Select Raise(Abort, 'no'); End"_s},
        {"row 2 of 3",
         u"Create Trigger failRow Before Insert On tb連絡先 When New.sa電話='2' Begin Select Raise(Abort, 'no'); End"_s},
        {"eFrmAftUdt throws", QString(), true},
        {"commit", QString(), false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.step);
        windows::Dn12 &shown = openNew();
        fillPerson(shown, u"失敗　太郎"_s);
        for (const QString &phone : {u"1"_s, u"2"_s, u"3"_s})
            addContact(shown, u"住所"_s + phone, phone);
        typeDocument(shown, u"残る文書"_s);
        const QString before = storedTables();
        if (!c.trigger.isEmpty())
            write(c.trigger);
        std::unique_ptr<ReaderLock> reader;
        // The commit waits for the reader no longer than a second.
        zSvr::instance().connection()->file()->setBusyTimeout(c.holdCommit ? 1 : 30);
        script.afterWrite = [&] {
            if (c.throwInAfterWrite)
                throw std::runtime_error("the controller failed");
            if (c.holdCommit)
                reader = std::make_unique<ReaderLock>(data.path(u"Dbs/Zelta.mdb"_s));
        };
        save(shown);
        reader.reset();
        script.afterWrite = nullptr;

        EXPECT_EQ(lastPanel(), (std::pair{u"更新を中止しました"_s, 4}));
        EXPECT_EQ(storedTables(), before);
        EXPECT_TRUE(shown.toolbar().numberBox().text().isEmpty());
        EXPECT_TRUE(shown.document().bDcEdt());
        EXPECT_FALSE(zSvr::instance().inTransaction());

        if (!c.trigger.isEmpty())
            write(u"Drop Trigger "_s + c.trigger.section(u' ', 2, 2));
        save(shown);
        EXPECT_EQ(lastPanel(), (std::pair{u"更新し､再表示しました"_s, 0}));
        const QString number = read(u"Select Max(no個人) From ms個人"_s);
        EXPECT_EQ(read(u"Select sz個人 From ms個人 Where no個人="_s + number), u"失敗　太郎"_s);
        EXPECT_EQ(read(u"Select sa電話 From tb連絡先 Where no個人="_s + number + u" Order By no連絡先"_s), u"1\n2\n3"_s);
        EXPECT_EQ(read(u"Select Count(*) From rt備考 R, ms個人 K Where R.no備考=K.no備考 And K.no個人="_s + number),
                  u"1"_s);
        closeWindow();
    }
}

// The counter behind the table: the insert collides, rolls back, the counter is set to the
// largest number stored, and the second save takes the next one.
TEST_F(Dn12Save, AKeyCollisionRepairsTheCounterAndTheNextSaveTakesTheNextNumber)
{
    // (Through the program's connection: sqlite3 cannot keep the text key's index.)
    zSvr::instance().D_ExeSq(u"Update ka伝票 Set no伝票=1300 Where sk伝票='ms個人'"_s);
    windows::Dn12 &shown = openNew();
    fillPerson(shown, u"衝突　花子"_s);
    addContact(shown, u"大阪"_s);
    const QString persons = read(u"Select Count(*) From ms個人 Not Indexed"_s);
    save(shown);
    EXPECT_EQ(lastPanel(), (std::pair{u"個人を補修しました　再度更新を指定して下さい"_s, 4}));
    EXPECT_EQ(read(u"Select Count(*) From ms個人 Not Indexed"_s), persons);
    EXPECT_EQ(read(u"Select no伝票 From ka伝票 Where sk伝票 Collate Binary='ms個人'"_s), read(u"Select Max(no個人) From ms個人"_s));
    EXPECT_TRUE(shown.toolbar().numberBox().text().isEmpty()) << "the number from before the save";

    save(shown);
    EXPECT_EQ(lastPanel(), (std::pair{u"更新し､再表示しました"_s, 0}));
    EXPECT_EQ(read(u"Select no個人 From ms個人 Where sz個人 Collate Binary='衝突　花子'"_s), u"1421"_s);
    EXPECT_EQ(read(u"Select Count(*) From tb連絡先 Where no個人=1421"_s), u"1"_s);
}

// A table whose key is not numbered ("nk") has no counter to repair.
TEST_F(Dn12Save, AFailureInATableWithATextKeyRepairsNothing)
{
    script.sheets = 2;
    script.sheetTemplates = {u"連絡先"_s, QString()};
    script.rowSql = [](int index) {
        return index == 0 ? kRowsSql : u"Select H.nk年次, H.sz賀状補足 From tb賀状履歴 H Where H.no個人=?"_s;
    };
    write(u"Create Trigger failHistory Before Insert On tb賀状履歴 Begin Select Raise(Abort, 'no'); End"_s);
    windows::Dn12 &shown = openNew();
    fillPerson(shown, u"履歴　三郎"_s);
    auto &grid = shown.sheet(1).grid();
    const int row = grid.RowCount() - 1;
    grid.setCellValue(u"nk年次"_s, row, 2024);
    grid.setCellValue(u"sz賀状補足"_s, row, u"x"_s);
    grid.setCellValue(slip::kKeyCell, row, u"追加"_s);
    grid.AddRow(-1, true);
    const QString counters = read(u"Select * From ka伝票 Order By 1 Collate Binary"_s);
    save(shown);
    EXPECT_EQ(lastPanel(), (std::pair{u"更新を中止しました"_s, 4})) << lastMessage().toStdString();
    EXPECT_EQ(read(u"Select * From ka伝票 Order By 1 Collate Binary"_s), counters);
}

// Two sheets, the first with an empty required field: the first sheet's message, nothing written.
TEST_F(Dn12Save, RequiredChecksStopAtTheHeaderThenAtTheFirstSheet)
{
    windows::Dn12 &shown = openNew();
    const QString before = storedTables();
    save(shown);  // no name
    ASSERT_FALSE(data.ui.messages.empty());
    EXPECT_TRUE(data.ui.messages.back().message.startsWith(u"ﾍｯﾀﾞ部: "_s)) << data.ui.messages.back().message.toStdString();
    EXPECT_TRUE(data.ui.messages.back().message.endsWith(u" は必須です"_s));
    EXPECT_EQ(data.ui.messages.back().kind, QString());
    EXPECT_EQ(lastPanel(), (std::pair{u"必須ｴﾗｰ"_s, 4}));
    EXPECT_EQ(storedTables(), before);
    EXPECT_EQ(takeCalls().filter(u"eFrmAftUdt"_s).size(), 0);
}

TEST_F(Dn12Save, AControllerCancellingTheSaveStopsItBeforeAnything)
{
    script.cancelSave = true;
    windows::Dn12 &shown = openNew();
    fillPerson(shown, u"中止　次郎"_s);
    const QString before = storedTables();
    const auto panels = data.ui.panel.size();
    save(shown);
    EXPECT_EQ(storedTables(), before);
    EXPECT_EQ(data.ui.panel.size(), panels) << "no status text";
    EXPECT_TRUE(shown.toolbar().numberBox().text().isEmpty()) << "no number drawn";
    EXPECT_EQ(shell::sbWait::shown(), nullptr);
}

// With the re-read on (the built-in setting) the slip shows the stored values before the
// status text, and the controller hears the commit before the re-read.
TEST_F(Dn12Save, TheRecordIsReadAgainAfterTheCommit)
{
    windows::Dn12 &shown = openNew();
    ASSERT_TRUE(shown.readsAgainAfterSave());
    fillPerson(shown, u"  再表示  "_s);
    addContact(shown, u"名古屋"_s, u"052-000-0000"_s);
    takeCalls();
    save(shown);
    EXPECT_EQ(lastPanel(), (std::pair{u"更新し､再表示しました"_s, 0})) << lastMessage().toStdString();
    // Stored trimmed: the re-read shows the stored text.
    EXPECT_EQ(core::CStr(shown.header().GetText(u"sz個人"_s)), u"再表示"_s);
    const QStringList heard = takeCalls().filter(QRegularExpression(u"^eFrm(AftCmt|Slc)"_s));
    EXPECT_EQ(joined(heard), "eFrmAftCmt 追加 1421|eFrmSlc 1421");
}

// No key or click of the user runs between the begin and the commit, while painting goes on.
TEST_F(Dn12Save, NoUserInputRunsInsideTheTransaction)
{
    windows::Dn12 &shown = openNew();
    fillPerson(shown, u"入力　四郎"_s);
    QLineEdit probe;
    probe.show();
    script.afterWrite = [&] {
        QCoreApplication::postEvent(&probe, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, u"a"_s));
        QCoreApplication::processEvents();
    };
    save(shown);
    EXPECT_TRUE(probe.text().isEmpty());
    EXPECT_EQ(lastPanel(), (std::pair{u"更新し､再表示しました"_s, 0}));
}

// Deleting a person deletes its contacts, document and messages in one transaction.
TEST_F(Dn12Save, ADeleteTakesTheContactsDocumentAndMessages)
{
    windows::Dn12 &shown = openNew();
    fillPerson(shown, u"削除　五郎"_s);
    addContact(shown, u"札幌"_s);
    addContact(shown, u"函館"_s);
    typeDocument(shown, u"消える文書"_s);
    save(shown);
    const QString number = read(u"Select Max(no個人) From ms個人"_s);
    const QString document = read(u"Select no備考 From ms個人 Where no個人="_s + number);
    // (Through the program's connection: sqlite3 cannot keep the index of the text column.)
    zSvr::instance().D_ExeSq(u"Insert Into msMbx (noMbx, sa文書, no文書, sz表題, st文書) Values (99001, 'M', "_s + number +
                             u", '件名', '本文')"_s);
    shown.fnKensaku(number, true);

    // Asked in the plain box with OK and Cancel, under the job's name as the other questions are.
    data.ui.messages.clear();
    data.ui.refuse = true;
    shown.fnMenu(3, 11);
    data.ui.refuse = false;
    EXPECT_EQ(read(u"Select Count(*) From ms個人 Where no個人="_s + number), u"1"_s) << "cancel keeps it";
    ASSERT_EQ(data.ui.messages.size(), 1u);
    EXPECT_EQ(data.ui.messages[0].message, u"現在の登録を削除して良いですか"_s);
    EXPECT_TRUE(data.ui.messages[0].question && data.ui.messages[0].okCancel);
    EXPECT_EQ(data.ui.messages[0].caption, Sys::sActJob);
    EXPECT_FALSE(Sys::sActJob.isEmpty());

    QStringList asked;
    shown.askPlain = [&](const QString &question) {
        asked << question;
        return true;
    };
    shown.fnMenu(3, 11);
    EXPECT_EQ(joined(asked), "現在の登録を削除して良いですか");
    EXPECT_EQ(lastPanel(), (std::pair{u"登録 "_s + number + u" を削除しました"_s, 2}));
    EXPECT_EQ(read(u"Select Count(*) From ms個人 Where no個人="_s + number), u"0"_s);
    EXPECT_EQ(read(u"Select Count(*) From tb連絡先 Where no個人="_s + number), u"0"_s);
    EXPECT_EQ(read(u"Select Count(*) From rt備考 Where no備考="_s + document), u"0"_s);
    EXPECT_EQ(read(u"Select Count(*) From msMbx Where no文書="_s + number), u"0"_s);
    EXPECT_EQ(shown.menuState(), 1);
}

// A delete that fails at its rows or at the messages rolls back whole and opens the record again:
// the window shows what is stored.
TEST_F(Dn12Save, AFailedDeleteShowsTheStoredRecordAgain)
{
    zSvr::instance().D_ExeSq(
        u"Insert Into msMbx (noMbx, sa文書, no文書, sz表題, st文書) Values (99001, 'M', 1227, '件名', '本文')"_s);
    for (const QString &table : {u"tb連絡先"_s, u"msMbx"_s}) {
        SCOPED_TRACE(table.toStdString());
        windows::Dn12 &shown = open();
        shown.fnKensaku(u"1227"_s);
        const QString before = storedTables();
        write(u"Create Trigger failDelete Before Delete On "_s + table + u" Begin Select Raise(Abort, 'no'); End"_s);
        shown.askPlain = [](const QString &) { return true; };
        shown.fnMenu(3, 11);
        write(u"Drop Trigger failDelete"_s);
        EXPECT_EQ(lastPanel(), (std::pair{u"削除を中止しました"_s, 2}));
        EXPECT_EQ(storedTables(), before);
        EXPECT_EQ(shown.header().sDno(), u"1227"_s);
        EXPECT_FALSE(core::CStr(shown.sheet(0).GetText(u"sz住所1"_s, 0)).isEmpty());
        EXPECT_EQ(shown.messages().list()->count(), 1);
        closeWindow();
    }
}

// A slip never stored has nothing to delete: after F2, copy as new or a number not found, the
// delete item is off, and the delete asks nothing and leaves every table as it was, the
// messages of the person shown before included.
TEST_F(Dn12Save, ASlipNeverStoredDeletesNothing)
{
    zSvr::instance().D_ExeSq(
        u"Insert Into msMbx (noMbx, sa文書, no文書, sz表題, st文書) Values (99001, 'M', 1227, '件名', '本文')"_s);
    for (const LeaveRecord &c : waysToASlipWithoutRecord()) {
        SCOPED_TRACE(c.name);
        windows::Dn12 &shown = open();
        shown.fnKensaku(u"1227"_s);
        c.leave(shown);
        fillPerson(shown, u"未登録　六郎"_s);
        shown.header().EdtMd(u"修正"_s);
        EXPECT_FALSE(shown.menuItem(u"mnEdit"_s, 11)->isEnabled());
        const QString before = storedTables();
        QStringList asked;
        shown.askPlain = [&](const QString &question) {
            asked << question;
            return true;
        };
        shown.fnMenu(3, 11);
        EXPECT_TRUE(asked.isEmpty());
        EXPECT_EQ(storedTables(), before);
        EXPECT_TRUE(panelTexts().filter(u"を削除しました"_s).isEmpty()) << joined(panelTexts());
        closeWindow();
    }
}

// A person another terminal deleted meanwhile: the save's UPDATE finds no row, so the save fails
// whole (the new contact is not stored under the missing person, the counters stay), says why,
// and keeps the edits on the screen.
TEST_F(Dn12Save, ASaveOfARecordDeletedMeanwhileFailsAndKeepsTheEdits)
{
    windows::Dn12 &shown = open();
    shown.fnKensaku(u"1227"_s);
    shown.header().SetText(u"sz勤務先"_s, u"新しい勤務先"_s);
    shown.header().EdtMd(u"修正"_s);
    const int row = addContact(shown, u"新しい住所"_s);
    auto terminalA = data.open(u"Dbs/Zelta.mdb"_s);
    data_test::run(*terminalA, {u"Delete From tb連絡先 Where no個人=1227"_s, u"Delete From ms個人 Where no個人=1227"_s});
    const QString before = storedTables();
    save(shown);
    EXPECT_EQ(lastPanel(), (std::pair{u"更新を中止しました"_s, 4}));
    EXPECT_EQ(lastMessage(), u"登録(1227)は他のPCで変更または削除されています\r更新は保存されていません"_s);
    EXPECT_EQ(storedTables(), before);
    EXPECT_FALSE(zSvr::instance().inTransaction());
    EXPECT_EQ(core::CStr(shown.header().GetText(u"sz勤務先"_s)), u"新しい勤務先"_s);
    EXPECT_EQ(core::CStr(shown.sheet(0).GetText(u"sz住所1"_s, row)), u"新しい住所"_s);
    EXPECT_EQ(shown.menuState(), 4);
    EXPECT_TRUE(key(u"F8"_s)->enabled);
}

}  // namespace
}  // namespace dn12test

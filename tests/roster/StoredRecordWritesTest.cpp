// Every window that writes or deletes a stored record, driven as a user drives it in the started
// program, with another terminal on the same database file changing the record between the
// opening and the save: a write of a record deleted or held elsewhere is refused and said, the
// edits stay on the screen; a person is deleted with its contacts, greeting history, messages and
// remark as stored at the delete, from every window that deletes one; a lock belongs to the
// record and the view that took it.
#include "tests/roster/LedgerFixture.h"
#include "tests/support/Waits.h"

#include "admin/Bt01.h"
#include "admin/Bt01JobList.h"

#include "windows/dialogs/sbDnp.h"
#include "windows/dialogs/sbDpF.h"
#include "windows/dialogs/sbDpm.h"
#include "windows/dialogs/sbKhE.h"
#include "windows/dialogs/sbKoh.h"
#include "windows/frame/UprightTabBar.h"
#include "windows/lists/Fs10.h"
#include "windows/tables/Fe05.h"
#include "windows/tables/Fe10.h"

#include "documents/editor/uTxm.h"
#include "documents/messages/uMbx.h"

#include "search/uJkn.h"

#include "grids/uKhE.h"
#include "grids/uKoh.h"
#include "grids/uSho.h"
#include "slip/CellMap.h"
#include "slip/uDnp.h"
#include "slip/uDnr.h"

#include "data/StoredRecords.h"

#include "platform/db/Database.h"
#include "platform/richtext/TxControl.h"
#include "platform/slipgrid/SlipGrid.h"
#include "platform/spread/SpreadGrid.h"

#include "core/Convert.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <tuple>

namespace {

using namespace Qt::StringLiterals;

// The person the tests write, with a contact, and a code of 区分1 and of the staff master.
const QStringList kFixture{
    u"Insert Into ms個人 (no個人, sz個人, sa個人, sk担当, sz勤務先) Values (9001, '太田　一', 'おおた　はじめ', '01', 'テスト商会')"_s,
    u"Insert Into ms個人 (no個人, sz個人, sa個人, sk担当, sz勤務先) Values (9002, '太田　二', 'おおた　つぎ', '01', 'テスト商会')"_s,
    u"Insert Into tb連絡先 (no連絡先, no個人, sk連絡, sz住所1) Values (90001, 9001, '自宅', '旧住所')"_s,
    u"Insert Into ms区分1 (sk区分1, sz補足) Values ('ZZ', '旧区分')"_s,
    u"Insert Into ms担当 (sk担当, sz担当) Values ('Z8', '旧担当')"_s};

// The same rows gone, with what the windows stored for the two persons.
const QStringList kFixtureRemoved{
    u"Delete From rt備考 Where no備考 In (Select no備考 From ms個人 Where no個人 In (9001, 9002))"_s,
    u"Delete From msMbx Where no文書 In (9001, 9002)"_s, u"Delete From tb連絡先 Where no個人 In (9001, 9002)"_s,
    u"Delete From tb賀状履歴 Where no個人 In (9001, 9002)"_s,
    u"Delete From ms個人 Where no個人 In (9001, 9002)"_s, u"Delete From ms区分1 Where sk区分1='ZZ'"_s,
    u"Delete From ms担当 Where sk担当='Z8'"_s};

class StoredRecordWrites;

// One window writing one stored record: it opens the record and edits it as the user does, lets
// the other terminal act, saves, and answers what its screen still shows of the edit.
struct Write {
    const char *name;
    QStringList deleted;  // what the other terminal deletes meanwhile
    bool person;          // the record is a person: another terminal's lock guards it too
    QString typed;        // the edit as the screen shows it
    QString stored;       // counts the stored rows that hold the edit
    std::function<QString(StoredRecordWrites &, const std::function<void()> &elsewhere)> editAndSave;
};

class StoredRecordWrites : public roster_test::LedgerTest {
protected:
    StoredRecordWrites()
    {
        ledger();
        elsewhere(kFixture);
    }
    ~StoredRecordWrites() override { closeMainWindow(); }

    // Another terminal, on a connection of its own to the same database file.
    void elsewhere(const QStringList &statements) const
    {
        platform::db::Database terminal;
        ASSERT_TRUE(terminal.open(dataFile(u"Dbs/Lesson.mdb"_s), platform::db::OpenOptions{}));
        for (const QString &sql : statements)
            ASSERT_TRUE(terminal.execute(sql)) << sql.toStdString() << ": " << terminal.lastError().message.toStdString();
    }
    QString count(const QString &sql) const
    {
        platform::db::Database terminal;
        EXPECT_TRUE(terminal.open(dataFile(u"Dbs/Lesson.mdb"_s), platform::db::OpenOptions{}));
        const std::optional<platform::db::ResultSet> rows = terminal.query(sql);
        EXPECT_TRUE(rows && rows->rowCount() == 1) << sql.toStdString() << ": " << terminal.lastError().message.toStdString();
        return rows && rows->rowCount() == 1 ? core::CStr(rows->value(0, 0)) : QString();
    }

    // The ledger on person 9001.
    windows::Dn12 &ledgerOn9001()
    {
        ledger().fnKensaku(u"9001"_s);
        EXPECT_EQ(ledger().header().sDno(), u"9001"_s);
        return ledger();
    }
    // A cell of a contact row changed as the user changes one.
    void changeContact(const QString &field, const QString &text, int row)
    {
        slip::uDnr &contacts = ledger().sheet(0);
        contacts.SetText(field, text, row);
        contacts.spAct(u"修正"_s, QString::number(row));
        core::Variant value = text;
        QString cell = field, next;
        std::int32_t changedRow = row;
        bool back = false;
        emit contacts.eChng(value, cell, changedRow, next, back);
    }
    void typeDocument(const QString &text)
    {
        ledger().document().SetText(text);
        ledger().document().bDcEdt(true);
    }
    QString documentText()
    {
        QByteArray bytes;
        QString text, title;
        bool ok = false;
        ledger().document().GetData(bytes, text, title, ok);
        return text.trimmed();
    }
    // The messages page: a new message with its title and body, stored with "更新".
    void writeMessage(const QString &title)
    {
        emit ledger().tabStrip().tabBarClicked(ledger().sheetCount() + 1);
        ledger().menuItem(u"mnMbx"_s, 2)->trigger();
        QTest::keyClicks(ledger().messages().titleBox(), title);
        ledger().messages().body()->setSelText(u"本文"_s);
        ledger().menuItem(u"mnMbx"_s, 3)->trigger();
    }
    // A job's table window with every row listed.
    template <typename Window>
    Window &listed(const QString &job)
    {
        auto *window = qobject_cast<Window *>(chooseJob(job));
        EXPECT_NE(window, nullptr) << job.toStdString();
        window->askOkCancel = [](const QString &) { return true; };
        window->fnMenu(5, 0);
        return *window;
    }
    // The row whose column 4 holds the key, and the column of the row holding the text.
    static std::pair<int, int> cellOf(platform::spread::SpreadGrid &grid, const QString &key, const QString &text)
    {
        for (int row = 1; row <= grid.maxRows(); ++row) {
            if (grid.text(4, row) != key)
                continue;
            for (int col = 4; col <= grid.maxCols(); ++col) {
                if (grid.text(col, row) == text)
                    return {row, col};
            }
            return {row, 0};
        }
        return {0, 0};
    }
    // A cell of a table's row (its key in column 4) typed over as the user does, the other
    // terminal acting, then F8; the cell's text afterwards.
    static QString typeOverAndSave(grids::uKhE &table, const QString &key, const QString &old, const QString &typed,
                                   const std::function<void()> &elsewhere, const std::function<void()> &save)
    {
        platform::spread::SpreadGrid &grid = table.GtObject();
        const auto [row, col] = cellOf(grid, key, old);
        EXPECT_GT(col, 0) << old.toStdString();
        grid.setActiveCell(col, row);
        grid.userEdit(col, row, typed);
        elsewhere();
        save();
        return grid.text(col, row);
    }
    // A row of a table (its key in column 4) changed as the user changes it, the other terminal
    // acting, then F8; the row's state afterwards.
    static QString changeRowAndSave(grids::uKhE &table, const QString &key,
                                    const std::function<void(platform::spread::SpreadGrid &, int row)> &change,
                                    const std::function<void()> &elsewhere, const std::function<void()> &save)
    {
        platform::spread::SpreadGrid &grid = table.GtObject();
        const int row = cellOf(grid, key, QString()).first;
        EXPECT_GT(row, 0) << key.toStdString();
        change(grid, row);
        elsewhere();
        save();
        return grid.text(2, row);
    }
    // A table maintenance dialog over the person list, on person 9001.
    template <typename Dialog>
    Dialog &dialogOn9001(const std::function<void(Dialog &)> &find)
    {
        auto *list = qobject_cast<windows::Fs10 *>(chooseJob(u"住所一覧"_s));
        EXPECT_NE(list, nullptr);
        auto *dialog = new Dialog(list);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        EXPECT_TRUE(dialog->load(u"ms個人"_s, u"登録修正"_s));
        dialog->show();
        QApplication::processEvents();
        find(*dialog);
        EXPECT_EQ(dialog->currentKey(), u"9001"_s);
        return *dialog;
    }
    // The list row of the key, chosen as a click chooses it.
    static void choose(grids::uKoh &list, const QString &key)
    {
        for (int row = 1; row <= list.MaxRows(); ++row) {
            if (core::CStr(list.GetTextRC(row, 1)) == key) {
                bool refused = false;
                list.spRwSlc(row, refused);
                return;
            }
        }
        ADD_FAILURE() << "no row " << key.toStdString();
    }
    windows::sbDpm &conditionSearchOn9001()
    {
        return dialogOn9001<windows::sbDpm>([](windows::sbDpm &dialog) {
            dialog.conditions().SetText(1, QString(), u"9001"_s, QString());
            dialog.fnMenu(5, 0);
            choose(dialog.list(), u"9001"_s);
        });
    }
    windows::sbDpF &readingSearchOn9001()
    {
        return dialogOn9001<windows::sbDpF>([](windows::sbDpF &dialog) {
            QTest::mouseClick(&dialog.rowButton(0), Qt::LeftButton);
            choose(dialog.list(), u"9001"_s);
        });
    }
    // The first edit of a slip's record: the value, and the edit mode the slip enters with it.
    static void editSlip(slip::uDnp &editor, const QString &cell, const QString &text)
    {
        editor.SetText(cell, text);
        editor.EdtMd(u"修正"_s);
    }
    // Who holds each person's lock, as "9001:<terminal>,9002:".
    QString locks() const
    {
        return u"9001:"_s + count(u"Select sa排他 From ms個人 Where no個人=9001"_s) + u",9002:"_s +
               count(u"Select sa排他 From ms個人 Where no個人=9002"_s);
    }
    // A cell of a record dialog's slip changed as the user changes one.
    static void changeSlip(slip::uDnp &editor, const QString &field, const QString &text)
    {
        editor.SetText(field, text);
        core::Variant value = text;
        QString cell = field;
        bool ask = false;
        emit editor.eChng(value, cell, ask);
    }
    // The person's remark stored by a save, then the ledger on it again with the remark typed.
    void editDocument(const QString &text);
    // Every window's write of a stored record.
    std::vector<Write> writes();
};

const QString kDeleted = u"他のPCで変更または削除されています"_s;
const QString kHeld = u"(PC-B)で編集中です"_s;
const QStringList kPersonDeleted{u"Delete From tb連絡先 Where no個人=9001"_s, u"Delete From ms個人 Where no個人=9001"_s};
const QStringList kPersonHeld{u"Update ms個人 Set sa排他='PC-B' Where no個人=9001"_s};

void StoredRecordWrites::editDocument(const QString &text)
{
    ledgerOn9001();
    typeDocument(u"最初の文書"_s);
    ledger().fnMenu(3, 9);
    ASSERT_NE(count(u"Select no備考 From ms個人 Where no個人=9001"_s), u"0"_s);
    ledger().fnKensaku(u"9001"_s);
    typeDocument(text);
}

std::vector<Write> StoredRecordWrites::writes()
{
    const QStringList contactDeleted{u"Delete From tb連絡先 Where no連絡先=90001"_s};
    const QStringList remarkDeleted{u"Delete From rt備考 Where no備考 In (Select no備考 From ms個人 Where no個人=9001)"_s};
    const QStringList messagesDeleted{u"Delete From msMbx Where no文書=9001"_s};
    const QStringList codeDeleted{u"Delete From ms区分1 Where sk区分1='ZZ'"_s};
    const QStringList staffDeleted{u"Delete From ms担当 Where sk担当='Z8'"_s};
    const QString personEdited = u"Select Count(*) From ms個人 Where no個人=9001 And sz住所補足='訂正'"_s;
    const auto recordDialog = [](auto open) {
        return [open](StoredRecordWrites &t, const std::function<void()> &elsewhere) {
            auto &dialog = open(t);
            changeSlip(dialog.editor(), u"sz住所補足"_s, u"訂正"_s);
            elsewhere();
            dialog.fnMenu(3, 4);
            const QString shown = core::CStr(dialog.editor().GetText(u"sz住所補足"_s));
            dialog.editor().spAct(u"取消"_s);
            dialog.close();
            return shown;
        };
    };
    return {
        {"個人台帳: the person", kPersonDeleted, true, u"訂正"_s, personEdited,
         [](StoredRecordWrites &t, const std::function<void()> &elsewhere) {
             t.ledgerOn9001();
             t.typeInto(u"sz住所補足"_s, u"訂正"_s);
             elsewhere();
             t.ledger().fnMenu(3, 9);
             return core::CStr(t.ledger().header().GetText(u"sz住所補足"_s));
         }},
        {"個人台帳: a contact changed", contactDeleted, false, u"新住所"_s,
         u"Select Count(*) From tb連絡先 Where sz住所1='新住所'"_s,
         [](StoredRecordWrites &t, const std::function<void()> &elsewhere) {
             t.ledgerOn9001();
             t.changeContact(u"sz住所1"_s, u"新住所"_s, 0);
             elsewhere();
             t.ledger().fnMenu(3, 9);
             return core::CStr(t.ledger().sheet(0).GetText(u"sz住所1"_s, 0));
         }},
        {"個人台帳: a contact deleted", contactDeleted, false, u"削除"_s,
         u"Select Count(*) From ms個人 Where no個人=9001 And sz住所補足='訂正'"_s,
         [](StoredRecordWrites &t, const std::function<void()> &elsewhere) {
             t.ledgerOn9001();
             t.typeInto(u"sz住所補足"_s, u"訂正"_s);
             t.ledger().fnMenu(1, 2);
             t.ledger().fnMenu(4, 4);
             elsewhere();
             t.ledger().fnMenu(3, 9);
             return core::CStr(t.ledger().sheet(0).grid().CellValue(slip::kKeyCell, 0));
         }},
        {"個人台帳: the remark changed", remarkDeleted, false, u"書き換え"_s,
         u"Select Count(*) From rt備考 Where no備考 In (Select no備考 From ms個人 Where no個人=9001)"_s,
         [](StoredRecordWrites &t, const std::function<void()> &elsewhere) {
             t.editDocument(u"書き換え"_s);
             elsewhere();
             t.ledger().fnMenu(3, 9);
             return t.documentText();
         }},
        {"個人台帳: the remark emptied", remarkDeleted, false, u"edited"_s,
         u"Select Count(*) From rt備考 Where no備考 In (Select no備考 From ms個人 Where no個人=9001)"_s,
         [](StoredRecordWrites &t, const std::function<void()> &elsewhere) {
             t.editDocument(QString());
             elsewhere();
             t.ledger().fnMenu(3, 9);
             return t.ledger().document().bDcEdt() ? u"edited"_s : QString();
         }},
        {"個人台帳: a message changed", messagesDeleted, false, u"subject2"_s,
         u"Select Count(*) From msMbx Where sz表題 = 'subject2'"_s,
         [](StoredRecordWrites &t, const std::function<void()> &elsewhere) {
             t.ledgerOn9001();
             t.writeMessage(u"subject"_s);
             t.ledger().messages().list()->setCurrentRow(0);
             QTest::keyClicks(t.ledger().messages().titleBox(), u"2"_s);
             elsewhere();
             t.ledger().menuItem(u"mnMbx"_s, 3)->trigger();
             return t.ledger().messages().titleBox()->text();
         }},
        {"個人台帳: a message deleted", messagesDeleted, false, u"1"_s,
         u"Select Count(*) From msMbx Where no文書=9001"_s,
         [](StoredRecordWrites &t, const std::function<void()> &elsewhere) {
             t.ledgerOn9001();
             t.writeMessage(u"subject"_s);
             t.ledger().messages().list()->setCurrentRow(0);
             elsewhere();
             t.ledger().menuItem(u"mnMbx"_s, 6)->trigger();
             return QString::number(t.ledger().messages().list()->count());
         }},
        {"個人台帳: a message added to the person", kPersonDeleted, false, u"subject"_s,
         u"Select Count(*) From msMbx Where no文書=9001"_s,
         [](StoredRecordWrites &t, const std::function<void()> &elsewhere) {
             t.ledgerOn9001();
             elsewhere();
             t.writeMessage(u"subject"_s);
             return t.ledger().messages().titleBox()->text();
         }},
        {"個人住所: a person's row", kPersonDeleted, true, u"太田　一郎"_s,
         u"Select Count(*) From ms個人 Where sz個人 = '太田　一郎'"_s,
         [](StoredRecordWrites &t, const std::function<void()> &elsewhere) {
             auto &window = t.listed<windows::Fe10>(u"個人住所"_s);
             return typeOverAndSave(window.table(), u"9001"_s, u"太田　一"_s, u"太田　一郎"_s, elsewhere,
                                    [&] { window.fnMenu(3, 4); });
         }},
        {"賀状ﾌﾗｸﾞ: a person's flag", kPersonDeleted, true, u"修正"_s,
         u"Select Count(*) From ms個人 Where no個人=9001 And bo年賀=1"_s,
         [](StoredRecordWrites &t, const std::function<void()> &elsewhere) {
             auto &window = t.listed<windows::Fe05>(u"賀状ﾌﾗｸﾞ"_s);
             return changeRowAndSave(
                 window.table(), u"9001"_s,
                 [](platform::spread::SpreadGrid &grid, int row) {
                     grid.setActiveCell(12, row);
                     grid.userButton(12, row);
                 },
                 elsewhere, [&] { window.fnMenu(3, 4); });
         }},
        {"区分1: a code changed", codeDeleted, false, u"新区分"_s,
         u"Select Count(*) From ms区分1 Where sz補足 = '新区分'"_s,
         [](StoredRecordWrites &t, const std::function<void()> &elsewhere) {
             auto &window = t.listed<windows::Fe10>(u"区分1"_s);
             return typeOverAndSave(window.table(), u"ZZ"_s, u"旧区分"_s, u"新区分"_s, elsewhere,
                                    [&] { window.fnMenu(3, 4); });
         }},
        {"区分1: a code deleted", codeDeleted, false, u"削除"_s,
         u"Select Count(*) From ms区分1 Where sz補足 = '新区分'"_s,
         [](StoredRecordWrites &t, const std::function<void()> &elsewhere) {
             auto &window = t.listed<windows::Fe10>(u"区分1"_s);
             return changeRowAndSave(
                 window.table(), u"ZZ"_s,
                 [&](platform::spread::SpreadGrid &grid, int row) {
                     grid.setActiveCell(4, row);
                     window.fnMenu(3, 9);
                 },
                 elsewhere, [&] { window.fnMenu(3, 4); });
         }},
        {"担当者ﾏｽﾀ in the ledger: a code changed", staffDeleted, false, u"新担当"_s,
         u"Select Count(*) From ms担当 Where sz担当 = '新担当'"_s,
         [](StoredRecordWrites &t, const std::function<void()> &elsewhere) {
             QString shown = u"(not shown)"_s;
             t.whenOpened<windows::sbKhE>([&](windows::sbKhE &dialog) {
                 dialog.fnMenu(5, 0);
                 shown = typeOverAndSave(dialog.table(), u"Z8"_s, u"旧担当"_s, u"新担当"_s, elsewhere,
                                         [&] { dialog.fnMenu(3, 4); });
             });
             t.tool(u"担当者ﾏｽﾀ"_s);
             return shown;
         }},
        {"条件検索 (sbDpm)", kPersonDeleted, true, u"訂正"_s, personEdited,
         recordDialog([](StoredRecordWrites &t) -> windows::sbDpm & {
             return t.conditionSearchOn9001();
         })},
        {"かな検索 (sbDpF)", kPersonDeleted, true, u"訂正"_s, personEdited,
         recordDialog([](StoredRecordWrites &t) -> windows::sbDpF & {
             return t.readingSearchOn9001();
         })},
        {"類似検索 (sbDnp)", kPersonDeleted, true, u"訂正"_s, personEdited,
         [](StoredRecordWrites &t, const std::function<void()> &elsewhere) {
             t.ledgerOn9001();
             QString shown = u"(not shown)"_s;
             t.whenOpened<windows::sbDnp>([&](windows::sbDnp &dialog) {
                 choose(dialog.list(), u"9001"_s);
                 changeSlip(dialog.editor(), u"sz住所補足"_s, u"訂正"_s);
                 elsewhere();
                 dialog.fnMenu(3, 4);
                 shown = core::CStr(dialog.editor().GetText(u"sz住所補足"_s));
                 dialog.editor().spAct(u"取消"_s);
             });
             t.tool(u"勤務先 類似検索"_s);
             return shown;
         }},
    };
}

// The record deleted by the other terminal, or a person it holds: the save is refused and says
// which, nothing of the edit is stored, and the screen still shows it.
TEST_F(StoredRecordWrites, AWriteOfARecordChangedElsewhereIsRefusedSaidAndKeptOnScreen)
{
    for (const Write &write : writes()) {
        for (const bool held : {false, true}) {
            if (held && !write.person)
                continue;
            SCOPED_TRACE(std::string(write.name) + (held ? ", held elsewhere" : ", deleted elsewhere"));
            elsewhere(kFixtureRemoved);
            elsewhere(kFixture);
            // 初期化: nothing of the case before stays on the ledger. Its refused edits are let go:
            // a message the page could not store is not stored now (No), the rest dropped (Yes).
            ui.whileShown = [this] { ui.refuse = ui.messages.back().message.contains(u"現在の文書を"_s); };
            ledger().fnMenu(5, 3);
            ui.whileShown = nullptr;
            ui.refuse = false;
            ui.messages.clear();
            ui.panel.clear();
            const QString shown = write.editAndSave(*this, [&] { elsewhere(held ? kPersonHeld : write.deleted); });
            // A held person is said by the save, or on the status line when the typing that
            // would start the edit finds the person taken meanwhile.
            const QString said = (messageTexts() + panelTexts()).join(u'|');
            EXPECT_TRUE(said.contains(held ? kHeld : kDeleted)) << said.toStdString();
            EXPECT_EQ(count(write.stored), u"0"_s);
            EXPECT_EQ(shown, write.typed);
        }
    }
}

// The same rows another terminal wrote since the window read them (its save steps each row's
// stamp), rather than deleted.
QStringList changedInstead(const QStringList &deleted)
{
    QStringList changed;
    for (QString sql : deleted)
        changed << sql.replace(u"Delete From "_s, u"Update "_s).replace(u" Where "_s, u" Set no版=no版+1 Where "_s);
    return changed;
}

// A window that read a record another terminal has written since: its save or delete reaches
// nothing of the record, and that is said; the window shows what is stored now, or keeps the
// typing to be looked at again (the tables).
TEST_F(StoredRecordWrites, AWriteOfARecordWrittenElsewhereSinceItWasReadIsRefusedAndSaid)
{
    // The windows whose reads carry the record's stamp, and the rows of the edit stored after
    // (a message refused its delete stays).
    const QHash<QString, QString> stamped{{u"個人台帳: the person"_s, u"0"_s},  {u"個人台帳: a message changed"_s, u"0"_s},
                                          {u"個人台帳: a contact changed"_s, u"0"_s}, {u"個人台帳: a contact deleted"_s, u"0"_s},
                                          {u"個人台帳: a message deleted"_s, u"1"_s}, {u"条件検索 (sbDpm)"_s, u"0"_s},
                                          {u"かな検索 (sbDpF)"_s, u"0"_s},        {u"類似検索 (sbDnp)"_s, u"0"_s},
                                          {u"個人住所: a person's row"_s, u"0"_s}, {u"賀状ﾌﾗｸﾞ: a person's flag"_s, u"0"_s},
                                          {u"区分1: a code changed"_s, u"0"_s},   {u"区分1: a code deleted"_s, u"0"_s},
                                          {u"担当者ﾏｽﾀ in the ledger: a code changed"_s, u"0"_s}};
    for (const Write &write : writes()) {
        if (!stamped.contains(QString::fromUtf8(write.name)))
            continue;
        SCOPED_TRACE(write.name);
        elsewhere(kFixtureRemoved);
        elsewhere(kFixture);
        ui.whileShown = [this] { ui.refuse = ui.messages.back().message.contains(u"現在の文書を"_s); };
        ledger().fnMenu(5, 3);
        ui.whileShown = nullptr;
        ui.refuse = false;
        ui.messages.clear();
        ui.panel.clear();
        write.editAndSave(*this, [&] { elsewhere(changedInstead(write.deleted)); });
        const QString said = (messageTexts() + panelTexts()).join(u'|');
        EXPECT_TRUE(said.contains(kDeleted)) << said.toStdString();
        EXPECT_EQ(count(write.stored), stamped.value(QString::fromUtf8(write.name)));
    }
}

// Terminal B shows a person; terminal A deletes it, rebuilds the counters and saves a new person,
// who is given the same number. B's correction and B's この登録を削除 reach nothing of the new
// person: both are refused and said, and the ledger shows the new person as stored.
TEST_F(StoredRecordWrites, AStaleLedgerNeitherWritesNorDeletesTheNewPersonGivenItsNumber)
{
    const QStringList newPerson{
        u"Delete From tb連絡先 Where no個人=9002"_s, u"Delete From ms個人 Where no個人=9002"_s,
        u"Insert Into ms個人 (no個人, sz個人, sa個人, sk担当, sz住所補足, no版) Values (9002, '新人　三', 'しんじん　さん', '01', '新住所', 54321)"_s,
        u"Insert Into tb連絡先 (no連絡先, no個人, sk連絡, sz住所1) Values (90009, 9002, '自宅', '新人の連絡先')"_s};
    const QString intact = u"Select Count(*) From ms個人 Where no個人=9002 And sz個人='新人　三' And sz住所補足='新住所'"_s;
    const struct {
        const char *name;
        std::function<void()> act;
    } ways[] = {
        {"F8", [this, &newPerson] {
             typeInto(u"sz住所補足"_s, u"Bの訂正"_s);
             elsewhere(newPerson);
             ledger().fnMenu(3, 9);
         }},
        {"この登録を削除", [this, &newPerson] {
             elsewhere(newPerson);
             ledger().askPlain = [](const QString &) { return true; };
             ledger().fnMenu(3, 11);
         }},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.name);
        elsewhere(kFixtureRemoved);
        elsewhere(kFixture);
        ledger().fnMenu(5, 3);
        ui.messages.clear();
        ledger().fnKensaku(u"9002"_s);
        ASSERT_EQ(ledger().header().sDno(), u"9002"_s);
        way.act();
        const QString said = (messageTexts() + panelTexts()).join(u'|');
        EXPECT_TRUE(said.contains(kDeleted)) << said.toStdString();
        EXPECT_EQ(count(intact), u"1"_s);
        EXPECT_EQ(count(u"Select Count(*) From tb連絡先 Where no個人=9002"_s), u"1"_s);
        EXPECT_EQ(core::CStr(ledger().header().GetText(u"sz個人"_s)), u"新人　三"_s);
    }
}

// B shows a person with its contact; A writes that contact, or deletes it and gives its number to
// another person's new contact. B's change or delete of the row reaches nothing of what A stored:
// the save is refused and said, and the ledger shows the person as it now stands.
TEST_F(StoredRecordWrites, AContactRowWrittenElsewhereSinceItWasReadIsRefusedAndShownAsStored)
{
    const struct {
        const char *name;
        QStringList statements;
        QString intact;  // A's row, as stored by A
        QString shown;   // B's contact row afterwards
    } others[] = {
        {"changed", {u"Update tb連絡先 Set sz住所1='Aの住所', no版=no版+1 Where no連絡先=90001"_s},
         u"Select Count(*) From tb連絡先 Where no連絡先=90001 And no個人=9001 And sz住所1='Aの住所'"_s, u"Aの住所"_s},
        {"deleted and its number given again",
         {u"Delete From tb連絡先 Where no連絡先=90001"_s,
          u"Insert Into tb連絡先 (no連絡先, no個人, sk連絡, sz住所1, no版) Values (90001, 9002, '自宅', '別人の住所', 777)"_s},
         u"Select Count(*) From tb連絡先 Where no連絡先=90001 And no個人=9002 And sz住所1='別人の住所'"_s, QString()},
    };
    const struct {
        const char *name;
        std::function<void()> edit;
    } ways[] = {
        {"the row changed", [this] { changeContact(u"sz住所1"_s, u"Bの住所"_s, 0); }},
        {"the row deleted",
         [this] {
             typeInto(u"sz住所補足"_s, u"Bの訂正"_s);
             ledger().fnMenu(1, 2);
             ledger().fnMenu(4, 4);
         }},
    };
    for (const auto &other : others) {
        for (const auto &way : ways) {
            SCOPED_TRACE(std::string(way.name) + ", " + other.name + " elsewhere");
            elsewhere(kFixtureRemoved);
            elsewhere(kFixture);
            ledger().fnMenu(5, 3);
            ui.messages.clear();
            ui.panel.clear();
            ledgerOn9001();
            way.edit();
            elsewhere(other.statements);
            ledger().fnMenu(3, 9);
            const QString said = (messageTexts() + panelTexts()).join(u'|');
            EXPECT_TRUE(said.contains(kDeleted)) << said.toStdString();
            EXPECT_TRUE(said.contains(u"登録 9001 は他のPCで変更済のため再表示しました"_s)) << said.toStdString();
            EXPECT_EQ(count(other.intact), u"1"_s);
            EXPECT_EQ(count(u"Select Count(*) From tb連絡先 Where sz住所1='Bの住所'"_s), u"0"_s);
            EXPECT_EQ(count(u"Select Count(*) From ms個人 Where sz住所補足='Bの訂正'"_s), u"0"_s);
            EXPECT_EQ(core::CStr(ledger().sheet(0).GetText(u"sz住所1"_s, 0)), other.shown);
        }
    }
}

// A contact row saved twice from one reading: the first save steps the stamp the row keeps, so
// the second is not refused; a row added and then changed keeps the stamp its insert drew.
TEST_F(StoredRecordWrites, AContactRowSavedAgainKeepsTheStampItsLastSaveLeft)
{
    ledgerOn9001();
    changeContact(u"sz住所1"_s, u"一回目"_s, 0);
    ledger().fnMenu(3, 9);
    changeContact(u"sz住所1"_s, u"二回目"_s, 0);
    ledger().fnMenu(3, 9);
    EXPECT_EQ(count(u"Select sz住所1 From tb連絡先 Where no連絡先=90001"_s), u"二回目"_s);
    changeContact(u"sz住所1"_s, u"新しい行"_s, 1);
    ledger().fnMenu(3, 9);
    changeContact(u"sz住所1"_s, u"新しい行の訂正"_s, 1);
    ledger().fnMenu(3, 9);
    EXPECT_EQ(count(u"Select Count(*) From tb連絡先 Where no個人=9001 And sz住所1='新しい行の訂正'"_s), u"1"_s);
    EXPECT_EQ(count(u"Select Count(*) From tb連絡先 Where no個人=9001 And no版=0"_s), u"0"_s);
    const QString said = (messageTexts() + panelTexts()).join(u'|');
    EXPECT_FALSE(said.contains(kDeleted)) << said.toStdString();
}

// A contact marked as delivery address in the ledger while another terminal marked another
// contact of the person since it was read: the save leaves one mark per kind in the database,
// the one typed here, and says which contact lost its mark.
TEST_F(StoredRecordWrites, OneDeliveryAddressPerKindHoldsInTheDatabaseAfterASave)
{
    for (const auto &[kind, caption] : {std::pair{u"bo届先L"_s, u"賀状届先"_s}, std::pair{u"bo届先G"_s, u"進物届先"_s}}) {
        SCOPED_TRACE(kind.toStdString());
        elsewhere(kFixtureRemoved);
        elsewhere(kFixture);
        ledger().fnMenu(5, 3);
        ui.messages.clear();
        ledgerOn9001();
        elsewhere({u"Insert Into tb連絡先 (no連絡先, no個人, sk連絡, sz住所1, "_s + kind +
                   u") Values (90002, 9001, '勤務先', '他のPCの住所', 1)"_s});
        changeContact(kind, u"1"_s, 0);
        ledger().fnMenu(3, 9);
        EXPECT_EQ(count(u"Select Count(*) From tb連絡先 Where no個人=9001 And "_s + kind + u"=1"_s), u"1"_s);
        EXPECT_EQ(count(u"Select "_s + kind + u" From tb連絡先 Where no連絡先=90001"_s), u"1"_s);
        const QString said = messageTexts().join(u'|');
        EXPECT_TRUE(said.contains(u"連絡先No 90002 (勤務先 他のPCの住所) の"_s + caption)) << said.toStdString();
        EXPECT_EQ(count(u"Select Count(*) From tb連絡先 Where no個人=9001"_s), u"2"_s);
    }
}

// Every window that deletes a person, while the other terminal adds a contact, a message, a
// remark and a year of greeting history to it: all of them go with the person, found by its number at the delete; another
// person's rows stay. A person the other terminal holds loses nothing, and that is said; nor
// does a person whose messages cannot be deleted (the window's transaction takes back the rows
// deleted before).
TEST_F(StoredRecordWrites, APersonIsDeletedWithWhatBelongsToItFromEveryWindowThatDeletesOne)
{
    using Meanwhile = std::function<void()>;
    const struct {
        const char *name;
        std::function<void(const Meanwhile &)> remove;
    } windows[] = {
        {"個人台帳",
         [this](const Meanwhile &meanwhile) {
             ledgerOn9001();
             meanwhile();
             ledger().askPlain = [](const QString &) { return true; };
             ledger().fnMenu(3, 11);
         }},
        {"類似検索 (sbDnp)",
         [this](const Meanwhile &meanwhile) {
             ledgerOn9001();
             whenOpened<windows::sbDnp>([&](windows::sbDnp &dialog) {
                 choose(dialog.list(), u"9001"_s);
                 meanwhile();
                 dialog.fnMenu(3, 6);
             });
             tool(u"勤務先 類似検索"_s);
         }},
        {"条件検索 (sbDpm)",
         [this](const Meanwhile &meanwhile) {
             windows::sbDpm &dialog = conditionSearchOn9001();
             meanwhile();
             dialog.fnMenu(3, 6);
             dialog.close();
         }},
        {"かな検索 (sbDpF)",
         [this](const Meanwhile &meanwhile) {
             windows::sbDpF &dialog = readingSearchOn9001();
             meanwhile();
             dialog.fnMenu(3, 6);
             dialog.close();
         }},
        {"個人住所",
         [this](const Meanwhile &meanwhile) {
             auto &window = listed<windows::Fe10>(u"個人住所"_s);
             platform::spread::SpreadGrid &grid = window.table().GtObject();
             grid.setActiveCell(4, cellOf(grid, u"9001"_s, QString()).first);
             window.fnMenu(3, 9);
             meanwhile();
             window.fnMenu(3, 4);
         }},
        {"賀状ﾌﾗｸﾞ",
         [this](const Meanwhile &meanwhile) {
             auto &window = listed<windows::Fe05>(u"賀状ﾌﾗｸﾞ"_s);
             platform::spread::SpreadGrid &grid = window.table().GtObject();
             grid.setActiveCell(4, cellOf(grid, u"9001"_s, QString()).first);
             window.fnMenu(3, 9);
             meanwhile();
             window.fnMenu(3, 4);
         }},
    };
    const QStringList stored{u"Insert Into msMbx (noMbx, sa文書, no文書, sz表題) Values (95001, 'M', 9001, '前から')"_s,
                             u"Insert Into msMbx (noMbx, sa文書, no文書, sz表題) Values (95003, 'M', 9002, '二郎の')"_s,
                             u"Insert Into tb連絡先 (no連絡先, no個人, sk連絡) Values (90003, 9002, '自宅')"_s,
                             u"Insert Into tb賀状履歴 (nk年次, no個人, bo年賀) Values (2023, 9001, 2)"_s,
                             u"Insert Into tb賀状履歴 (nk年次, no個人, bo年賀) Values (2023, 9002, 2)"_s};
    const QStringList addedMeanwhile{u"Insert Into tb連絡先 (no連絡先, no個人, sk連絡) Values (90002, 9001, '自宅')"_s,
                                     u"Insert Into msMbx (noMbx, sa文書, no文書, sz表題) Values (95002, 'M', 9001, '後から')"_s,
                                     u"Insert Into rt備考 (no備考) Values (96001)"_s,
                                     u"Insert Into tb賀状履歴 (nk年次, no個人, bo年賀) Values (2024, 9001, 1)"_s,
                                     u"Update ms個人 Set no備考=96001 Where no個人=9001"_s};
    const auto remains = [this] {
        QStringList counts;
        for (const QString &sql :
             {u"Select Count(*) From ms個人 Where no個人=9001"_s, u"Select Count(*) From tb連絡先 Where no個人=9001"_s,
              u"Select Count(*) From msMbx Where no文書=9001"_s, u"Select Count(*) From rt備考 Where no備考=96001"_s,
              u"Select Count(*) From tb賀状履歴 Where no個人=9001"_s, u"Select Count(*) From ms個人 Where no個人=9002"_s,
              u"Select Count(*) From tb連絡先 Where no個人=9002"_s, u"Select Count(*) From msMbx Where no文書=9002"_s,
              u"Select Count(*) From tb賀状履歴 Where no個人=9002"_s})
            counts << count(sql);
        return counts.join(u' ');
    };
    enum class Case { Deleted, HeldElsewhere, MessagesRefused };
    for (const auto &window : windows) {
        for (const Case which : {Case::Deleted, Case::HeldElsewhere, Case::MessagesRefused}) {
            SCOPED_TRACE(std::string(window.name) + (which == Case::HeldElsewhere     ? ", held elsewhere"
                                                     : which == Case::MessagesRefused ? ", messages refused"
                                                                                      : ""));
            elsewhere(kFixtureRemoved);
            elsewhere(u"Delete From rt備考 Where no備考=96001"_s.split(u'|'));
            elsewhere(kFixture);
            elsewhere(stored);
            ledger().fnMenu(5, 3);
            ui.messages.clear();
            if (which == Case::MessagesRefused) {
                ASSERT_TRUE(writeFromOutside(
                    u"Create Trigger keepMessages Before Delete On msMbx Begin Select Raise(Abort, 'kept'); End"_s));
            }
            window.remove([&] { elsewhere(which == Case::HeldElsewhere ? addedMeanwhile + kPersonHeld : addedMeanwhile); });
            if (which == Case::MessagesRefused) {
                ASSERT_TRUE(writeFromOutside(u"Drop Trigger keepMessages"_s));
            }
            EXPECT_EQ(remains(), which == Case::Deleted ? u"0 0 0 0 0 1 1 1 1"_s : u"1 2 2 1 2 1 1 1 1"_s);
            if (which == Case::HeldElsewhere) {
                EXPECT_TRUE(messageTexts().join(u'|').contains(kHeld)) << messageTexts().join(u'|').toStdString();
            }
        }
    }
    // The ledger that opened the similar search shows nothing of the person deleted there, and
    // files no message under its number.
    elsewhere(kFixtureRemoved);
    elsewhere(kFixture);
    ledgerOn9001();
    whenOpened<windows::sbDnp>([&](windows::sbDnp &dialog) {
        choose(dialog.list(), u"9001"_s);
        dialog.fnMenu(3, 6);
    });
    tool(u"勤務先 類似検索"_s);
    EXPECT_EQ(ledger().header().sDno(), QString());
    writeMessage(u"after"_s);
    EXPECT_EQ(count(u"Select Count(*) From msMbx Where no文書=9001"_s), u"0"_s);
}

// The highest-numbered person deleted in the ledger and the counters rebuilt by 自動発番更新: the
// next new person is given the same number, and none of the deleted person's greeting history
// shows as its own.
TEST_F(StoredRecordWrites, ANumberGivenAgainAfterTheCounterRebuildComesWithoutTheDeletedPersonsHistory)
{
    const QString highest = count(u"Select Max(no個人) From ms個人"_s);
    elsewhere({u"Insert Into tb賀状履歴 (nk年次, no個人, bo年賀, sz賀状補足) Values (2023, "_s + highest + u", 2, '前の人')"_s});
    ledger().fnKensaku(highest);
    ledger().askPlain = [](const QString &) { return true; };
    ledger().fnMenu(3, 11);
    ASSERT_EQ(count(u"Select Count(*) From ms個人 Where no個人="_s + highest), u"0"_s);

    auto *batch = qobject_cast<admin::Bt01 *>(chooseJob(u"一括"_s));
    ASSERT_NE(batch, nullptr);
    for (int row = 1; row <= batch->jobs().maxRows(); ++row) {
        if (batch->jobs().cellType(1, row) == int(platform::spread::CellType::CheckBox))
            batch->jobs().setValue(1, row, std::int32_t(batch->jobList()[size_t(row - 1)].caption == u"自動発番更新"));
    }
    batch->fnMenu(2, 1);
    EXPECT_EQ(count(u"Select no伝票 From ka伝票 Where sk伝票='ms個人'"_s), QString::number(highest.toInt() - 1));

    ASSERT_EQ(chooseJob(u"個人台帳"_s), &ledger());
    ledger().fnMenu(5, 3);
    ledger().header().SetText(u"sz個人"_s, u"新井　一郎"_s);
    ledger().header().SetText(u"sk担当"_s, u"01"_s);
    ledger().header().EdtMd(u"修正"_s);
    ledger().fnMenu(3, 9);
    ASSERT_EQ(ledger().header().sDno(), highest) << messageTexts().join(u'|').toStdString();
    EXPECT_EQ(count(u"Select Count(*) From tb賀状履歴 Where no個人="_s + highest), u"0"_s);
    ui.messages.clear();
    const testing_support::EachDialogAnswered<windows::sbKoh> history([](windows::sbKoh &shown) { shown.close(); });
    tool(u"賀状履歴"_s);
    EXPECT_EQ(history.shown, 0) << "a history of the person deleted was listed";
    EXPECT_EQ(messageTexts(), QStringList{u"新井　一郎 の履歴がありません"_s});
}

// A lock belongs to the record and the view that took it: a dialog that edits a person while the
// ledger edits another lets go of its own when it closes and never of the ledger's; a slip copied
// as new lets go of the original.
TEST_F(StoredRecordWrites, ALockBelongsToTheRecordAndTheViewThatTookIt)
{
    ASSERT_FALSE(Sys::sTrmNm.isEmpty());
    const QString mine = Sys::sTrmNm;
    const struct {
        const char *name;
        std::function<void()> editAnotherAndClose;
    } dialogs[] = {
        {"類似検索 (sbDnp)",
         [this] {
             whenOpened<windows::sbDnp>([&](windows::sbDnp &dialog) {
                 choose(dialog.list(), u"9002"_s);
                 editSlip(dialog.editor(), u"sz住所補足"_s, u"訂正"_s);
                 EXPECT_EQ(locks(), u"9001:"_s + Sys::sTrmNm + u",9002:"_s + Sys::sTrmNm);
                 dialog.editor().spAct(u"取消"_s);
             });
             tool(u"勤務先 類似検索"_s);
         }},
        {"条件検索 (sbDpm)",
         [this] {
             windows::sbDpm &dialog = dialogOn9001<windows::sbDpm>([](windows::sbDpm &shown) {
                 shown.conditions().SetText(1, QString(), u"9001"_s, QString());
                 shown.fnMenu(5, 0);
                 choose(shown.list(), u"9001"_s);
             });
             dialog.conditions().SetText(1, QString(), u"9002"_s, QString());
             dialog.fnMenu(5, 0);
             choose(dialog.list(), u"9002"_s);
             editSlip(dialog.editor(), u"sz住所補足"_s, u"訂正"_s);
             EXPECT_EQ(locks(), u"9001:"_s + Sys::sTrmNm + u",9002:"_s + Sys::sTrmNm);
             dialog.editor().spAct(u"取消"_s);
             dialog.close();
         }},
    };
    for (const auto &dialog : dialogs) {
        SCOPED_TRACE(dialog.name);
        elsewhere(kFixtureRemoved);
        elsewhere(kFixture);
        ledger().fnMenu(5, 3);
        ledgerOn9001();
        editSlip(ledger().header(), u"sz住所補足"_s, u"台帳で訂正"_s);
        ASSERT_EQ(locks(), u"9001:"_s + mine + u",9002:"_s);
        dialog.editAnotherAndClose();
        EXPECT_EQ(locks(), u"9001:"_s + mine + u",9002:"_s);
        ledger().fnMenu(3, 9);
        EXPECT_EQ(count(u"Select sz住所補足 From ms個人 Where no個人=9001"_s), u"台帳で訂正"_s);
    }

    const struct {
        const char *name;
        std::function<void()> editAndCopy;
    } copies[] = {
        {"個人台帳",
         [this] {
             ledgerOn9001();
             editSlip(ledger().header(), u"sz住所補足"_s, u"訂正"_s);
             EXPECT_EQ(locks(), u"9001:"_s + Sys::sTrmNm + u",9002:"_s);
             ledger().fnMenu(3, 3);
         }},
        {"条件検索 (sbDpm)",
         [this] {
             windows::sbDpm &dialog = conditionSearchOn9001();
             editSlip(dialog.editor(), u"sz住所補足"_s, u"訂正"_s);
             EXPECT_EQ(locks(), u"9001:"_s + Sys::sTrmNm + u",9002:"_s);
             dialog.fnMenu(3, 2);
             EXPECT_EQ(locks(), u"9001:,9002:"_s);
             dialog.editor().spAct(u"消去"_s);
             dialog.close();
         }},
        {"かな検索 (sbDpF)",
         [this] {
             windows::sbDpF &dialog = readingSearchOn9001();
             editSlip(dialog.editor(), u"sz住所補足"_s, u"訂正"_s);
             EXPECT_EQ(locks(), u"9001:"_s + Sys::sTrmNm + u",9002:"_s);
             dialog.fnMenu(3, 2);
             EXPECT_EQ(locks(), u"9001:,9002:"_s);
             dialog.editor().spAct(u"消去"_s);
             dialog.close();
         }},
    };
    for (const auto &copy : copies) {
        SCOPED_TRACE(copy.name);
        elsewhere(kFixtureRemoved);
        elsewhere(kFixture);
        ledger().fnMenu(5, 3);
        copy.editAndCopy();
        EXPECT_EQ(locks(), u"9001:,9002:"_s);
    }
}

// A table window closed with この画面を終了, gone before the next job opens another.
void closeWindow(windows::Fe10 &window)
{
    QPointer<QWidget> closed = &window;
    window.fnMenu(2, 11);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closed.isNull());
}

// Typing into a stored row of 個人住所, in the table or on the card beside it, holds the person
// for this terminal as the ledger's typing does: another terminal can neither lock nor write the
// person meanwhile, and the lock goes with the update, the edits dropped or the window closed. A
// person another terminal holds takes no typing: the row shows it as stored and the status line
// says who holds it.
TEST_F(StoredRecordWrites, TypingInTheAddressTableHoldsThePersonUntilTheEditEnds)
{
    ASSERT_FALSE(Sys::sTrmNm.isEmpty());
    const QString mine = Sys::sTrmNm;
    const QString old = u"太田　一"_s, typed = u"太田　一郎"_s;
    const QString name = u"Select sz個人 From ms個人 Where no個人=9001"_s;
    const struct {
        const char *name;
        std::function<void(windows::Fe10 &, int row, int col)> type;
        std::function<QString(windows::Fe10 &, int row, int col)> shown;
    } ways[] = {
        {"table cell",
         [&](windows::Fe10 &window, int row, int col) {
             platform::spread::SpreadGrid &grid = window.table().GtObject();
             grid.setActiveCell(col, row);
             grid.userEdit(col, row, typed);
         },
         [](windows::Fe10 &window, int row, int col) { return window.table().GtObject().text(col, row); }},
        {"card",
         [&](windows::Fe10 &window, int row, int col) {
             window.table().GtObject().setActiveCell(col, row);
             platform::spread::SpreadGrid &card = window.card().GtObject();
             card.setActiveCell(2, col - 3);
             card.userEdit(2, col - 3, typed);
         },
         [](windows::Fe10 &window, int, int col) { return window.card().GtObject().text(2, col - 3); }},
    };
    const struct {
        const char *name;
        bool written;
        std::function<void(windows::Fe10 &)> end;
    } ends[] = {
        {"F8", true, [](windows::Fe10 &window) { window.fnMenu(3, 4); }},
        {"取消", false, [](windows::Fe10 &window) { window.fnMenu(3, 1); }},
        {"行取消", false, [](windows::Fe10 &window) { window.fnMenu(3, 2); }},
        {"初期化", false, [](windows::Fe10 &window) { window.fnMenu(5, 6); }},
        {"closed", false, [](windows::Fe10 &window) { closeWindow(window); }},
    };
    // Another terminal's lock and write of the person, each only while no other terminal holds it.
    const QString free = data::StoredRecords::freeCondition(u"'PC-B'"_s);
    const QStringList takenElsewhere{u"Update ms個人 Set sa排他='PC-B' Where no個人=9001"_s + free,
                                     u"Update ms個人 Set sz個人='他のPC' Where no個人=9001"_s + free};
    const auto start = [&]() -> std::tuple<windows::Fe10 &, int, int> {
        elsewhere(kFixtureRemoved);
        elsewhere(kFixture);
        ui.messages.clear();
        ui.panel.clear();
        auto &window = listed<windows::Fe10>(u"個人住所"_s);
        const auto [row, col] = cellOf(window.table().GtObject(), u"9001"_s, old);
        EXPECT_GT(col, 0);
        return {window, row, col};
    };
    for (const auto &way : ways) {
        for (const auto &end : ends) {
            SCOPED_TRACE(std::string(way.name) + ", " + end.name);
            auto [window, row, col] = start();
            if (col == 0)
                return;
            way.type(window, row, col);
            EXPECT_EQ(locks(), u"9001:"_s + mine + u",9002:"_s);
            elsewhere(takenElsewhere);
            EXPECT_EQ(locks(), u"9001:"_s + mine + u",9002:"_s);
            EXPECT_EQ(count(name), old);
            end.end(window);
            EXPECT_EQ(locks(), u"9001:,9002:"_s);
            EXPECT_EQ(count(name), end.written ? typed : old);
        }
        SCOPED_TRACE(std::string(way.name) + ", held elsewhere");
        auto [window, row, col] = start();
        elsewhere(kPersonHeld);
        way.type(window, row, col);
        EXPECT_TRUE(panelTexts().join(u'|').contains(u"登録 9001 は他のＰＣ(PC-B)で編集中です"_s))
            << panelTexts().join(u'|').toStdString();
        EXPECT_EQ(way.shown(window, row, col), old);
        EXPECT_EQ(window.table().GtObject().text(2, row), QString());
        window.fnMenu(3, 4);
        EXPECT_EQ(locks(), u"9001:PC-B,9002:"_s);
        EXPECT_EQ(count(name), old);
        closeWindow(window);
    }
}

// A table's write of a row lets go of the person its typing held only when no other window of
// this program holds the person too: the ledger's hold outlasts the table's save.
TEST_F(StoredRecordWrites, ATableWriteLetsGoOnlyOfAPersonNoOtherWindowHolds)
{
    ASSERT_FALSE(Sys::sTrmNm.isEmpty());
    const QString mine = Sys::sTrmNm;
    ledgerOn9001();
    editSlip(ledger().header(), u"sz住所補足"_s, u"台帳で訂正"_s);
    ASSERT_EQ(locks(), u"9001:"_s + mine + u",9002:"_s);
    auto &window = listed<windows::Fe10>(u"個人住所"_s);
    const auto save = [&] { window.fnMenu(3, 4); };
    typeOverAndSave(window.table(), u"9001"_s, u"太田　一"_s, u"太田　一郎"_s, [] {}, save);
    typeOverAndSave(window.table(), u"9002"_s, u"太田　二"_s, u"太田　次郎"_s, [] {}, save);
    EXPECT_EQ(count(u"Select Count(*) From ms個人 Where sz個人 In ('太田　一郎', '太田　次郎')"_s), u"2"_s);
    EXPECT_EQ(locks(), u"9001:"_s + mine + u",9002:"_s);
    closeWindow(window);
    EXPECT_EQ(locks(), u"9001:"_s + mine + u",9002:"_s);
}

// A table's row whose record another terminal wrote, deleted, or deleted and gave its key to a
// new record since the table read it: neither the row's change nor its deletion reaches what the
// other terminal stored. The commit stops and says so; the row shows the record as stored now,
// and a record gone keeps the typing to be looked at again.
TEST_F(StoredRecordWrites, ATableRowWrittenElsewhereSinceItWasReadIsNotWrittenOverAndShowsAsStored)
{
    const struct {
        const char *name;
        QString job, key, field, old, typed, table, record;
        QStringList deleted;  // the other terminal's delete of the record
        QString newRecord;    // and its new record under the key, holding newValue
        QString newValue;
    } tables[] = {
        {"個人住所", u"個人住所"_s, u"9001"_s, u"sz個人"_s, u"太田　一"_s, u"太田　一郎"_s, u"ms個人"_s, u"no個人=9001"_s,
         kPersonDeleted,
         u"Insert Into ms個人 (no個人, sz個人, sa個人, sk担当, no版) Values (9001, '新人　三', 'しんじん　さん', '01', 54321)"_s,
         u"新人　三"_s},
        {"区分1", u"区分1"_s, u"ZZ"_s, u"sz補足"_s, u"旧区分"_s, u"新区分"_s, u"ms区分1"_s, u"sk区分1='ZZ'"_s,
         {u"Delete From ms区分1 Where sk区分1='ZZ'"_s}, u"Insert Into ms区分1 (sk区分1, sz補足, no版) Values ('ZZ', '別の区分', 777)"_s,
         u"別の区分"_s},
    };
    enum class Other { Changed, Deleted, GivenAgain };
    const struct {
        const char *name;
        bool deletes;  // the row is marked deleted, else its cell typed over
    } ways[] = {{"修正", false}, {"削除", true}};
    for (const auto &table : tables) {
        for (const Other other : {Other::Changed, Other::Deleted, Other::GivenAgain}) {
            for (const auto &way : ways) {
                SCOPED_TRACE(std::string(table.name) + ", " + way.name +
                             (other == Other::Changed   ? ", changed elsewhere"
                              : other == Other::Deleted ? ", deleted elsewhere"
                                                        : ", deleted and given again elsewhere"));
                elsewhere(kFixtureRemoved);
                elsewhere(kFixture);
                ui.messages.clear();
                ui.panel.clear();
                auto &window = listed<windows::Fe10>(table.job);
                platform::spread::SpreadGrid &grid = window.table().GtObject();
                const auto [row, col] = cellOf(grid, table.key, table.old);
                ASSERT_GT(col, 0);
                if (way.deletes) {
                    grid.setActiveCell(4, row);
                    window.fnMenu(3, 9);
                } else {
                    grid.setActiveCell(col, row);
                    grid.userEdit(col, row, table.typed);
                }
                QString stored = u"他のPC"_s;
                if (other == Other::Changed) {
                    elsewhere({u"Update "_s + table.table + u" Set "_s + table.field + u"='他のPC', no版=no版+1 Where "_s + table.record});
                } else {
                    elsewhere(table.deleted);
                    stored = QString();
                }
                if (other == Other::GivenAgain) {
                    elsewhere({table.newRecord});
                    stored = table.newValue;
                }
                window.fnMenu(3, 4);

                const QString said = (messageTexts() + panelTexts()).join(u'|');
                EXPECT_TRUE(said.contains(kDeleted)) << said.toStdString();
                EXPECT_TRUE(messageTexts().contains(u"更新を中止しました"_s)) << said.toStdString();
                const QString where = u" From "_s + table.table + u" Where "_s + table.record;
                EXPECT_EQ(count(u"Select Count(*)"_s + where), stored.isEmpty() ? u"0"_s : u"1"_s);
                const int shownAt = cellOf(grid, table.key, QString()).first;
                EXPECT_GT(shownAt, 0) << "the row left the table";
                if (shownAt == 0)
                    continue;
                if (stored.isEmpty()) {
                    EXPECT_EQ(grid.text(col, shownAt), way.deletes ? table.old : table.typed);
                    EXPECT_EQ(grid.text(2, shownAt), way.deletes ? u"削除"_s : u"修正"_s);
                    continue;
                }
                EXPECT_EQ(count(u"Select "_s + table.field + where), stored);
                EXPECT_TRUE(said.contains(u"登録 "_s + table.key + u" は他のPCで変更済のため再表示しました"_s)) << said.toStdString();
                EXPECT_EQ(grid.text(col, shownAt), stored);
                EXPECT_EQ(grid.text(2, shownAt), QString());
                // The row shown again is written from what it shows now.
                ui.messages.clear();
                grid.setActiveCell(col, shownAt);
                grid.userEdit(col, shownAt, table.typed);
                window.fnMenu(3, 4);
                EXPECT_EQ(count(u"Select "_s + table.field + where), table.typed) << messageTexts().join(u'|').toStdString();
            }
        }
    }
}

// A row saved keeps the stamp its save left: a row changed and saved, or added and saved, is
// changed and saved again here (with a row before it deleted by the first save, which moves it
// up), and a later write by another terminal still refuses the table's next save of it.
TEST_F(StoredRecordWrites, ATableRowSavedAgainKeepsTheStampItsLastSaveLeft)
{
    const QString stored = u"Select sz補足 From ms区分1 Where sk区分1='ZZ'"_s;
    const QString added = u"Select sz補足 From ms区分1 Where sk区分1='ZY'"_s;
    // A code listed before ZZ, which the first save deletes.
    elsewhere({u"Delete From ms区分1 Where sk区分1='ZZ'"_s, u"Insert Into ms区分1 (sk区分1, sz補足) Values ('ZW', '消す区分')"_s,
               u"Insert Into ms区分1 (sk区分1, sz補足) Values ('ZZ', '旧区分')"_s});
    auto &window = listed<windows::Fe10>(u"区分1"_s);
    grids::uKhE &table = window.table();
    platform::spread::SpreadGrid &grid = table.GtObject();
    const auto save = [&] { window.fnMenu(3, 4); };
    const auto nothing = [] {};
    ASSERT_LT(cellOf(grid, u"ZW"_s, QString()).first, cellOf(grid, u"ZZ"_s, QString()).first);
    grid.setActiveCell(4, cellOf(grid, u"ZW"_s, QString()).first);
    window.fnMenu(3, 9);
    typeOverAndSave(table, u"ZZ"_s, u"旧区分"_s, u"一回目"_s, nothing, save);
    EXPECT_EQ(count(u"Select Count(*) From ms区分1 Where sk区分1='ZW'"_s), u"0"_s);
    EXPECT_EQ(count(stored), u"一回目"_s);
    typeOverAndSave(table, u"ZZ"_s, u"一回目"_s, u"二回目"_s, nothing, save);
    EXPECT_EQ(count(stored), u"二回目"_s);

    // A code typed into the blank row, saved, then changed.
    const int blank = grid.maxRows();
    const int col = cellOf(grid, u"ZZ"_s, u"二回目"_s).second;
    ASSERT_GT(col, 0);
    grid.setActiveCell(4, blank);
    grid.userEdit(4, blank, u"ZY"_s);
    grid.setActiveCell(col, blank);
    grid.userEdit(col, blank, u"新規"_s);
    save();
    ASSERT_EQ(count(added), u"新規"_s) << messageTexts().join(u'|').toStdString();
    typeOverAndSave(table, u"ZY"_s, u"新規"_s, u"新規訂正"_s, nothing, save);
    EXPECT_EQ(count(added), u"新規訂正"_s);
    EXPECT_FALSE(messageTexts().join(u'|').contains(kDeleted)) << messageTexts().join(u'|').toStdString();

    // Each saved row written elsewhere since: the next save of it is refused.
    for (const QString &code : {u"ZZ"_s, u"ZY"_s}) {
        SCOPED_TRACE(code.toStdString());
        ui.messages.clear();
        const QString now = count(u"Select sz補足 From ms区分1 Where sk区分1='"_s + code + u"'"_s);
        typeOverAndSave(table, code, now, u"上書き"_s, [&] {
            elsewhere({u"Update ms区分1 Set sz補足='他のPC', no版=no版+1 Where sk区分1='"_s + code + u"'"_s});
        }, save);
        EXPECT_EQ(count(u"Select sz補足 From ms区分1 Where sk区分1='"_s + code + u"'"_s), u"他のPC"_s);
        EXPECT_TRUE(messageTexts().join(u'|').contains(kDeleted)) << messageTexts().join(u'|').toStdString();
    }
    elsewhere({u"Delete From ms区分1 Where sk区分1 In ('ZW', 'ZY')"_s});
}

}  // namespace

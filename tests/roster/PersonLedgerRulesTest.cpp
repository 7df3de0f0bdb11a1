// The person ledger's entry rules in the started program on the practice database: the duplicate
// search with the pick list answered as a user would, the caret behind a prefecture, one delivery
// address per kind, the contact rows' stamp and the staff member a save needs, read back with
// sqlite3.
#include "windows/ledger/Dn12.h"

#include "grids/uKoh.h"
#include "search/s_Snsh.h"
#include "shell/MenuArray.h"
#include "slip/uDnp.h"
#include "slip/uDnr.h"

#include "platform/slipgrid/SlipGrid.h"
#include "platform/spread/SpreadGrid.h"

#include "data/zSvr.h"

#include "core/Convert.h"
#include "core/Sys.h"

#include "tests/roster/LedgerFixture.h"

#include <QAction>
#include <QDateTime>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// What the pick list showed.
struct PickSeen {
    bool opened = false;
    QString title;
    QStringList numbers;
    QStringList buttons;
};

class LedgerRules : public roster_test::LedgerTest {
protected:
    // Marks the "既存照合" items given by index (0 勤務先, 1 お名前, 2 電話番号).
    void check(std::initializer_list<int> items)
    {
        for (int item : items)
            ledger().menuArray(u"mnUsrX2"_s)->item(item)->trigger();
    }
    // The header's lookup request on a cell holding the entry, as leaving the cell raises it.
    std::int16_t ask(const QString &field, const QString &entry, QString *next = nullptr)
    {
        ledger().header().SetText(field, entry);
        QString sFL = field, sEn = entry, sQ, sNxt = u"as passed"_s;
        std::int16_t iAns = 0;
        bool bMs = false;
        emit ledger().header().eAsk(sFL, sEn, sQ, sNxt, iAns, bMs);
        if (next)
            *next = sNxt;
        return iAns;
    }
    // Answers the next pick list with the button, on the row of that person when listed.
    void answer(PickSeen &seen, int button, const QString &person = QString())
    {
        whenOpened<search::s_Snsh>([&seen, button, person](search::s_Snsh &dialog) {
            seen.opened = true;
            seen.title = dialog.windowTitle();
            for (int row = 1; row <= dialog.grid()->maxRows(); ++row)
                seen.numbers << dialog.grid()->text(1, row);
            for (int i = 0; i < 4; ++i) {
                if (dialog.button(i)->isVisible())
                    seen.buttons << dialog.button(i)->text();
            }
            if (const qsizetype row = seen.numbers.indexOf(person); row >= 0)
                dialog.grid()->setActiveCell(1, int(row) + 1);
            dialog.button(button)->click();
        });
    }
    // Runs the action; true when no modal dialog opened meanwhile (one that did is closed).
    bool opensNothing(const std::function<void()> &action)
    {
        bool opened = false;
        QTimer guard;
        guard.setInterval(100);
        QObject::connect(&guard, &QTimer::timeout, [&] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                opened = true;
                modal->close();
            }
        });
        guard.start();
        action();
        QApplication::processEvents();
        guard.stop();
        return !opened;
    }
    QString text(const QString &field) const { return core::CStr(m_ledger->header().GetText(field)); }
    void newSlip() { ledger().fnMenu(5, 3); }
};

TEST_F(LedgerRules, OnlyTheCheckedFieldsSearchForDuplicates)
{
    ledger();
    ASSERT_TRUE(writeFromOutside(u"Update ms個人 Set sa電話='03-7777-0001' Where no個人=1002"_s));
    newSlip();
    EXPECT_TRUE(opensNothing([&] { EXPECT_EQ(ask(u"sa電話"_s, u"03-7777-0001"_s), 3); }))
        << "a fresh terminal checks no field";
    check({2});
    QString next;
    EXPECT_TRUE(opensNothing([&] { EXPECT_EQ(ask(u"sz勤務先"_s, u"株式会社槙野"_s, &next), 3); }));
    EXPECT_EQ(text(u"sz勤務先"_s), u"株式会社槙野"_s) << "the typed value stays";
    EXPECT_TRUE(opensNothing([&] { EXPECT_EQ(ask(u"sa電話"_s, u"09-9999-9999"_s), 3); })) << "nobody holds it";
    EXPECT_EQ(text(u"sa電話"_s), u"09-9999-9999"_s);

    PickSeen seen;
    answer(seen, 0);
    EXPECT_EQ(ask(u"sa電話"_s, u"03-7777-0001"_s), 3);
    EXPECT_TRUE(seen.opened);
    EXPECT_EQ(seen.title, u"電話 検索"_s);
    EXPECT_EQ(seen.numbers, QStringList{u"1002"_s});
    EXPECT_EQ(seen.buttons, (QStringList{u"閉じる"_s, u"参照"_s, u"リスト"_s, u"該当"_s})) << "a new slip";
    EXPECT_EQ(text(u"sz個人"_s), QString()) << "closing takes nothing over";
    closeMainWindow();
}

TEST_F(LedgerRules, TakingOverCopiesTheSearchesFieldsAndKeepsWhatWasTyped)
{
    ledger();
    ASSERT_TRUE(writeFromOutside(u"Update ms個人 Set sa電話='03-7777-0001' Where no個人=1002"_s));
    const QString person1002 = read(u"Select sz個人 || '|' || sa個人 || '|' || sz住所1 || '|' || sz勤務先 || '|' || sz事業所 "
                                    u"From ms個人 Not Indexed Where no個人=1002"_s);
    const QStringList values = person1002.split(u'|');
    ASSERT_EQ(values.size(), 5);
    check({0, 2});
    newSlip();
    ledger().header().SetText(u"sz個人"_s, u"新しい人"_s);
    PickSeen seen;
    answer(seen, 1, u"1002"_s);
    ask(u"sa電話"_s, u"03-7777-0001"_s);
    EXPECT_EQ(text(u"sz個人"_s), values[0]) << "the telephone search takes the name over";
    EXPECT_EQ(text(u"sa個人"_s), values[1]);
    EXPECT_EQ(text(u"sz住所1"_s), values[2]);
    EXPECT_EQ(text(u"sa電話"_s), u"03-7777-0001"_s);
    EXPECT_EQ(ledger().menuState(), 4) << "the slip is edited";

    newSlip();
    ledger().header().SetText(u"sz個人"_s, u"新しい人"_s);
    PickSeen workplace;
    answer(workplace, 1, u"1002"_s);
    QString next;
    ask(u"sz勤務先"_s, u"株式会社槙野"_s, &next);
    EXPECT_EQ(workplace.title, u"勤務先 検索"_s);
    EXPECT_TRUE(workplace.numbers.contains(u"1002"_s) && workplace.numbers.contains(u"1005"_s))
        << workplace.numbers.join(u',').toStdString();
    EXPECT_EQ(text(u"sz勤務先"_s), values[3]);
    EXPECT_EQ(text(u"sz事業所"_s), values[4]);
    EXPECT_EQ(text(u"sz個人"_s), u"新しい人"_s) << "the workplace search leaves the name";
    EXPECT_EQ(next, u"sz事業所"_s);
    closeMainWindow();
}

TEST_F(LedgerRules, ListAndOpenOfferTheMatchesInTheWindow)
{
    check({0});
    newSlip();
    PickSeen listed;
    answer(listed, 2);
    ask(u"sz勤務先"_s, u"株式会社槙野"_s);
    ASSERT_FALSE(listed.numbers.isEmpty());
    EXPECT_EQ(ledger().candidates().MaxRows(), listed.numbers.size()) << "the candidates are the matches";

    PickSeen opened;
    answer(opened, 3, u"1005"_s);
    ask(u"sz勤務先"_s, u"株式会社槙野"_s);
    EXPECT_EQ(text(u"no個人"_s), u"1005"_s) << "該当 opens the chosen person";
    closeMainWindow();
}

TEST_F(LedgerRules, ASavedPersonIsNeverListedInItsOwnDialog)
{
    ledger();
    ASSERT_TRUE(writeFromOutside(u"Update ms個人 Set sa電話='03-9999-0000' Where no個人 In (1001, 1003)"_s));
    check({2});
    ledger().fnKensaku(u"1001"_s);
    PickSeen seen;
    answer(seen, 1, u"1003"_s);
    ask(u"sa電話"_s, u"03-9999-0000"_s);
    EXPECT_EQ(seen.numbers, QStringList{u"1003"_s});
    EXPECT_EQ(seen.buttons, (QStringList{u"&Cancel"_s, u"&Ok"_s}));
    EXPECT_EQ(text(u"no個人"_s), u"1001"_s);
    EXPECT_EQ(text(u"sz個人"_s), read(u"Select sz個人 From ms個人 Not Indexed Where no個人=1003"_s)) << "&Ok takes over";
    closeMainWindow();
}

TEST_F(LedgerRules, HostileEntriesStayLiterals)
{
    ledger();
    const QString persons = read(u"Select Count(*) From ms個人 Not Indexed"_s);
    check({0, 1, 2});
    newSlip();
    for (const QString &field : {u"sz勤務先"_s, u"sz個人"_s, u"sa電話"_s}) {
        // Each entry fits the shortest column, 電話's twenty characters.
        for (const QString &entry : {u"x' Or '1'='1"_s, u"?"_s, u"');Delete From ms個人;"_s}) {
            SCOPED_TRACE((field + u' ' + entry).toStdString());
            EXPECT_TRUE(opensNothing([&] { EXPECT_EQ(ask(field, entry), 3); }));
            EXPECT_EQ(text(field), entry);
        }
    }
    EXPECT_TRUE(opensNothing([&] { ask(u"sa電話"_s, u"%"_s); }));
    EXPECT_EQ(read(u"Select Count(*) From ms個人 Not Indexed"_s), persons);
    EXPECT_FALSE(Sys::bBusy);
    closeMainWindow();
}

TEST_F(LedgerRules, EnteringAnAddressThatHoldsOnlyAPrefecturePutsTheCaretBehindIt)
{
    const struct {
        const char16_t *address;
        bool editing;
    } cases[] = {{u"東京都　", true}, {u"北海道　", true}, {u"東京都港区芝公園", false}, {u"", false}, {u"県", false}};
    ledger().fnKensaku(u"1001"_s);
    platform::slipgrid::SlipGrid &grid = ledger().header().grid();
    for (const auto &c : cases) {
        const QString address = QString::fromUtf16(c.address);
        SCOPED_TRACE(address.toStdString());
        ledger().header().SetText(u"sz住所1"_s, address);
        grid.setActiveCell(u"sz住所1"_s);
        QString cell = u"sz住所1"_s;
        emit ledger().header().eEntCell(cell);
        EXPECT_EQ(grid.Editing(), c.editing);
        if (c.editing) {
            EXPECT_EQ(grid.EditText(), address);
        }
        grid.setEditing(false);
    }
    closeMainWindow();
}

// Text longer than its column is not taken: what is typed past 住所補足's length is refused and
// said, and what fits is stored whole.
TEST_F(LedgerRules, TextLongerThanItsColumnIsRefusedAndSaidAndWhatFitsIsStoredWhole)
{
    ledger().fnKensaku(u"1001"_s);
    platform::slipgrid::SlipGrid &grid = ledger().header().grid();
    ui.panel.clear();
    typeInto(u"sz住所補足"_s, QString(300, u'あ'));
    ASSERT_TRUE(grid.Editing());
    EXPECT_EQ(grid.EditText(), QString());
    EXPECT_TRUE(panelTexts().contains(u"入力できるのは50文字までです 長すぎる入力は入りません"_s))
        << panelTexts().join(u'|').toStdString();
    const QString fits(50, u'い');
    typeInto(u"sz住所補足"_s, fits);
    EXPECT_EQ(grid.EditText(), fits);
    grid.setEditing(false);
    ledger().fnMenu(3, 9);
    EXPECT_EQ(read(u"Select sz住所補足 From ms個人 Where no個人=1001"_s), fits);
    closeMainWindow();
}

// Setting a delivery flag on the second of three contacts clears it on the others; the save
// stamps the rows written.
TEST_F(LedgerRules, OneDeliveryAddressPerKindAndTheSaveStampsTheContacts)
{
    ledger();
    ASSERT_TRUE(writeFromOutside(
        u"Delete From tb連絡先 Where no個人=1001; "
        u"Insert Into tb連絡先 (no連絡先, no個人, sk連絡, sa電話, bo届先G, bo届先L, dy更新) Values "
        u"(90001, 1001, '自宅', '1', 1, 1, '2001-01-01 00:00:00'), (90002, 1001, '支店', '2', 0, 0, '2001-01-01 00:00:00'), "
        u"(90003, 1001, '別宅', '3', 0, 1, '2001-01-01 00:00:00')"_s));
    ledger().fnKensaku(u"1001"_s);
    slip::uDnr &contacts = ledger().sheet(0);
    ASSERT_GE(contacts.MaxRows(), 3);
    const auto flags = [&](const QString &field) {
        QString text;
        for (int row = 0; row < 3; ++row)
            text += core::CStr(contacts.GetText(field, row));
        return text;
    };
    const auto change = [&](const QString &field, int value, int row) {
        contacts.SetText(field, value, row);
        contacts.spAct(u"修正"_s, QString::number(row));
        core::Variant vVL = value;
        QString cell = field, next;
        std::int32_t nRw = row;
        bool back = false;
        emit contacts.eChng(vVL, cell, nRw, next, back);
    };
    change(u"bo届先L"_s, 0, 1);
    EXPECT_EQ(flags(u"bo届先L"_s), u"101"_s) << "0 touches nothing else";
    change(u"bo届先L"_s, 1, 1);
    EXPECT_EQ(flags(u"bo届先L"_s), u"010"_s);
    change(u"bo届先G"_s, 1, 2);
    EXPECT_EQ(flags(u"bo届先G"_s), u"001"_s);
    EXPECT_FALSE(Sys::bBusy);

    const QString before = QDateTime::currentDateTime().addSecs(-2).toString(u"yyyy-MM-dd HH:mm:ss"_s);
    ledger().fnMenu(3, 9);
    EXPECT_EQ(read(u"Select no連絡先 || '|' || bo届先G || bo届先L From tb連絡先 Not Indexed Where no個人=1001 Order By no連絡先"_s),
              u"90001|00\n90002|01\n90003|10"_s);
    EXPECT_EQ(read(u"Select Count(*) From tb連絡先 Not Indexed Where no個人=1001 And dy更新 >= '"_s + before + u"'"_s), u"3"_s)
        << read(u"Select dy更新 From tb連絡先 Not Indexed Where no個人=1001"_s).toStdString() << " before " << before.toStdString();
    closeMainWindow();
}

// An emptied workplace is stored as one blank, which is no old workplace: giving one to such a
// person lists nobody else who has none.
TEST_F(LedgerRules, AWorkplaceGivenWhereItWasEmptiedListsNobodyToCarryItTo)
{
    const QString workplaces = u"Select no個人 || '[' || sz勤務先 || ']' From ms個人 Not Indexed Where no個人 In (1001, 1002) Order By no個人"_s;
    for (const QString &person : {u"1002"_s, u"1001"_s}) {
        ledger().fnKensaku(person);
        ledger().header().SetText(u"sz勤務先"_s, QString());
        ledger().header().EdtMd(u"修正"_s);
        opensNothing([&] { ledger().fnMenu(3, 9); });  // the old workplace's colleagues may be listed
    }
    ASSERT_EQ(read(workplaces), u"1001[ ]\n1002[ ]"_s) << "how the builder stores an emptied text";

    ledger().fnKensaku(u"1001"_s);
    ledger().header().SetText(u"sz勤務先"_s, u"新しい勤め先"_s);
    ledger().header().EdtMd(u"修正"_s);
    EXPECT_TRUE(opensNothing([&] { ledger().fnMenu(3, 9); })) << "the related-persons dialog opened";
    EXPECT_EQ(read(workplaces), u"1001[新しい勤め先]\n1002[ ]"_s);
    closeMainWindow();
}

// A new person is written without a stamp of its own (the builder stamps updates only): the
// database's default gives it the time of the save, as the save stamps its contact rows.
TEST_F(LedgerRules, ANewPersonAndItsContactTakeTheTimeOfTheSave)
{
    ledger();
    const QString before = QDateTime::currentDateTime().addSecs(-2).toString(u"yyyy-MM-dd HH:mm:ss"_s);
    newSlip();
    ledger().header().SetText(u"sz個人"_s, u"新井　一郎"_s);
    ledger().header().SetText(u"sa個人"_s, u"あらい　いちろう"_s);
    ledger().header().SetText(u"sk担当"_s, u"01"_s);
    ledger().header().EdtMd(u"修正"_s);
    platform::slipgrid::SlipGrid &rows = ledger().sheet(0).grid();
    const int row = rows.RowCount() - 1;
    rows.setCellValue(u"sk連絡"_s, row, u"自宅"_s);
    rows.setCellValue(u"sa電話"_s, row, u"03-1111-2222"_s);
    rows.setCellValue(slip::kKeyCell, row, u"追加"_s);
    rows.AddRow(-1, true);
    ledger().fnMenu(3, 9);
    const QString number = read(u"Select no個人 From ms個人 Not Indexed Where sz個人 || '' = '新井　一郎'"_s);
    ASSERT_FALSE(number.isEmpty()) << messageTexts().join(u'|').toStdString();
    EXPECT_EQ(read(u"Select Count(*) From ms個人 Not Indexed Where no個人="_s + number + u" And dy更新 >= '"_s + before + u"'"_s),
              u"1"_s)
        << read(u"Select dy更新 From ms個人 Not Indexed Where no個人="_s + number).toStdString();
    EXPECT_EQ(read(u"Select Count(*) From tb連絡先 Not Indexed Where no個人="_s + number + u" And dy更新 >= '"_s + before +
                   u"'"_s),
              u"1"_s)
        << read(u"Select dy更新 From tb連絡先 Not Indexed Where no個人="_s + number).toStdString();
    closeMainWindow();
}

// A person is read back through the join with the staff master: a save whose staff code names
// no staff member at the moment of the save is refused inside its transaction, whether the code
// never named one or another terminal removed the staff member after it was typed. Nothing is
// stored, no number is used up, the typing stays and is saved once a staff member is chosen.
TEST_F(LedgerRules, ASaveNeedsAStaffMemberOfTheMaster)
{
    ledger();
    // The master is changed through the program's own connection: the outside reader lacks its
    // collation.
    const auto changeMaster = [](const QString &sql) {
        bool failed = false;
        zSvr::instance().D_ExeSq(sql, &failed);
        return !failed;
    };
    ASSERT_TRUE(changeMaster(u"Insert Into ms担当 (sk担当, sz担当) Values ('Z9', '退職予定')"_s));
    const struct {
        const char *what;
        const char16_t *person;  // empty for a new person
        const char16_t *staff;
        bool removedBeforeTheSave;
    } cases[] = {
        {"a new person, a code of no staff member", u"", u"99", false},
        {"a new person, the staff member removed by another terminal", u"", u"Z9", true},
        {"a stored person, a code of no staff member", u"1001", u"99", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString person = QString::fromUtf16(c.person);
        const QString persons = read(u"Select Count(*) || '/' || Max(no個人) From ms個人 Not Indexed"_s);
        const QString counter = read(u"Select no伝票 From ka伝票 Where sk伝票 || '' = 'ms個人'"_s);
        const QString stored = person.isEmpty() ? QString()
                                                : read(u"Select sk担当 || '|' || dy更新 From ms個人 Not Indexed Where no個人="_s + person);
        if (person.isEmpty()) {
            newSlip();
            ledger().header().SetText(u"sz個人"_s, u"担当確認　"_s + QString::fromLatin1(c.what).left(8));
            ledger().header().SetText(u"sa個人"_s, u"たんとうかくにん"_s);
        } else {
            ledger().fnKensaku(person);
        }
        ledger().header().SetText(u"sk担当"_s, QString::fromUtf16(c.staff));
        ledger().header().EdtMd(u"修正"_s);
        if (c.removedBeforeTheSave)
            ASSERT_TRUE(changeMaster(u"Delete From ms担当 Where sk担当 = '"_s + QString::fromUtf16(c.staff) + u"'"_s));
        const qsizetype messages = messageTexts().size();
        ledger().fnMenu(3, 9);

        ASSERT_GT(messageTexts().size(), messages) << messageTexts().join(u'|').toStdString();
        EXPECT_TRUE(messageTexts().last().contains(u"担当者ﾏｽﾀにない担当"_s)) << messageTexts().last().toStdString();
        EXPECT_EQ(panelTexts().last(), u"更新を中止しました"_s);
        EXPECT_EQ(read(u"Select Count(*) || '/' || Max(no個人) From ms個人 Not Indexed"_s), persons);
        EXPECT_EQ(read(u"Select no伝票 From ka伝票 Where sk伝票 || '' = 'ms個人'"_s), counter) << "no number used up";
        if (!person.isEmpty())
            EXPECT_EQ(read(u"Select sk担当 || '|' || dy更新 From ms個人 Not Indexed Where no個人="_s + person), stored);
        EXPECT_EQ(ledger().header().sDno(), person) << "the number shown stays as it was";
        EXPECT_EQ(ledger().menuState(), 4) << "the entry stays for the user to correct";
        EXPECT_EQ(core::CStr(ledger().header().GetText(u"sk担当"_s)), QString::fromUtf16(c.staff));
    }

    // The typing kept by the last refusal is saved once a staff member of the master is chosen.
    ledger().header().SetText(u"sk担当"_s, u"01"_s);
    ledger().fnMenu(3, 9);
    EXPECT_EQ(panelTexts().last(), u"更新しました"_s) << messageTexts().join(u'|').toStdString();
    EXPECT_EQ(read(u"Select sk担当 From ms個人 Not Indexed Where no個人=1001"_s), u"01"_s);
    closeMainWindow();
}

}  // namespace

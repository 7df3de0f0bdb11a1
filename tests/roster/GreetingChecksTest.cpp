// The delivery and New Year card checks' own rules: each listed person's delivery address of the
// chosen kind shown in 届先確認, the rows in mourning of 年賀確認 coloured, and both markings,
// which leave the writing to the window's update.
#include "roster/uFd10.h"

#include "windows/lists/Fd10.h"

#include "search/uLtJ.h"

#include "slip/uDnr.h"

#include "shell/CompanionTools.h"

#include "platform/db/ResultSet.h"
#include "platform/slipgrid/SlipGrid.h"

#include "core/Convert.h"
#include "core/Sys.h"

#include "tests/roster/MaintenanceFixture.h"
#include "tests/roster/RecordingLabelTool.h"
#include "tests/support/PythonCsv.h"


#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

class GreetingChecks : public maintenance_testing::MaintenanceTest {
protected:
    windows::Fd10 *openCheck(const QString &job, int pick)
    {
        auto *checks = qobject_cast<windows::Fd10 *>(chooseJob(job));
        if (!checks)
            return nullptr;
        checks->pickList().setILstNdx(std::int16_t(pick));
        checks->fnMenu(5, 0);
        return checks;
    }
    // The row of a person, -1 when it is not listed.
    static int rowOf(windows::Fd10 &checks, const QString &number)
    {
        for (int r = 0; r < checks.rows().MaxRows(); ++r) {
            if (core::CStr(checks.rows().GetText(u"no個人"_s, r)) == number)
                return r;
        }
        return -1;
    }
    static QString shownAddress(windows::Fd10 &checks, int row)
    {
        QStringList values;
        for (const char16_t *cell : {u"bo確認", u"sz住所補足", u"sk連絡", u"sa郵便", u"sz住所1", u"sz勤務先"})
            values << core::CStr(checks.rows().GetText(QString::fromUtf16(cell), row));
        return values.join(u'|');
    }
    void addContact(int key, int person, const QString &kind, bool gift, bool letter) const
    {
        write(u"Insert Into tb連絡先 (no連絡先, no個人, sk連絡, sz勤務先, sz事業所, sz肩書, sa郵便, sz住所1, sz住所2,"
              " bo届先G, bo届先L, gs並順) Values ("_s +
              QString::number(key) + u", "_s + QString::number(person) + u", '"_s + kind + u"', '届先社"_s +
              QString::number(key) + u"', '', '', '100-000"_s + QString::number(key % 10) + u"', '届先住所"_s +
              QString::number(key) + u"', '', "_s + (gift ? u"1"_s : u"0"_s) + u", "_s +
              (letter ? u"1"_s : u"0"_s) + u", 1)"_s);
    }
};

// Rows as 届先確認 fetches them: number and the thirteen columns, own address "自宅住所".
data::FieldRowArray fetchedRows(const QList<int> &persons)
{
    std::vector<platform::db::ResultColumn> columns;
    for (const char16_t *name : {u"no個人", u"sz登録名", u"bo確認", u"sz住所補足", u"sk連絡", u"sa郵便", u"sz住所1",
                                 u"sz住所2", u"sz勤務先", u"sz事業所", u"sz肩書", u"sz個人", u"sk敬称"})
        columns.push_back({QString::fromUtf16(name), QString(), false});
    platform::db::ResultSet rows(columns);
    for (int person : persons) {
        rows.appendValue(core::Variant(std::int32_t(person)));
        for (const char16_t *value : {u"登録名", u"0", u"補足", u"", u"000-0000", u"自宅住所", u"", u"自社", u"", u"",
                                      u"氏名", u"様"})
            rows.appendValue(core::Variant(QString::fromUtf16(value)));
    }
    return data::FieldRowArray(std::move(rows));
}

QString addressOf(const data::FieldRowArray &rows, int row)
{
    QStringList values;
    for (int field : {0, 2, 3, 4, 5, 6, 8, 11})
        values << core::CStr(rows(field, row));
    return values.join(u'|');
}

// Each delivery row goes to the row with exactly its number (1 is the end of 21), the last of
// several wins, and the flag chooses gifts or letters.
TEST_F(GreetingChecks, EachDeliveryAddressGoesToTheRowWithExactlyItsNumber)
{
    addContact(9001, 21, u"支店"_s, true, false);
    addContact(9002, 1, u"自宅"_s, false, true);
    addContact(9003, 21, u"別宅"_s, true, true);
    data::FieldRowArray gifts = fetchedRows({1, 21, 321});
    roster::uFd10::putDeliveryAddresses(gifts, roster::uFd10::deliveryFlag(u"中元"_s));
    EXPECT_EQ(addressOf(gifts, 0), u"1|0|補足||000-0000|自宅住所|自社|氏名"_s);
    EXPECT_EQ(addressOf(gifts, 1), u"21|2||別宅|100-0003|届先住所9003|届先社9003|氏名"_s);
    EXPECT_EQ(addressOf(gifts, 2), u"321|0|補足||000-0000|自宅住所|自社|氏名"_s);
    data::FieldRowArray letters = fetchedRows({1, 21});
    roster::uFd10::putDeliveryAddresses(letters, roster::uFd10::deliveryFlag(QString()));
    EXPECT_EQ(addressOf(letters, 0), u"1|2||自宅|100-0002|届先住所9002|届先社9002|氏名"_s);
    EXPECT_EQ(addressOf(letters, 1), u"21|2||別宅|100-0003|届先住所9003|届先社9003|氏名"_s);
}

TEST(GreetingCheckKinds, GiftsUseTheGiftAddressAndEverythingElseTheLetterAddress)
{
    for (const char16_t *kind : {u"中元", u"歳暮", u"中元･歳暮"})
        EXPECT_EQ(roster::uFd10::deliveryFlag(QString::fromUtf16(kind)), u"bo届先G"_s);
    for (const char16_t *kind : {u"年賀", u"暑中", u"年賀･暑中", u"", u"喪中"})
        EXPECT_EQ(roster::uFd10::deliveryFlag(QString::fromUtf16(kind)), u"bo届先L"_s);
}

// 中元 lists a person at its gift address, marked for checking; another keeps its own.
TEST_F(GreetingChecks, TheDeliveryCheckShowsAPersonAtTheDeliveryAddressOfTheKind)
{
    write(u"Update ms個人 Set bo中元=1, sz住所補足='元の補足' Where no個人 In (1001, 1002)"_s);
    write(u"Update tb連絡先 Set bo届先G=0 Where no個人 In (1001, 1002)"_s);
    addContact(9001, 1001, u"支店"_s, true, false);
    windows::Fd10 *checks = openCheck(u"届先確認"_s, 0);
    ASSERT_NE(checks, nullptr);
    const int delivered = rowOf(*checks, u"1001"_s), own = rowOf(*checks, u"1002"_s);
    ASSERT_GE(delivered, 0);
    ASSERT_GE(own, 0);
    EXPECT_EQ(shownAddress(*checks, delivered), u"2||支店|100-0001|届先住所9001|届先社9001"_s);
    EXPECT_EQ(shownAddress(*checks, own).section(u'|', 1, 4),
              read(u"Select sz住所補足, '', sa郵便, sz住所1 From ms個人 Not Indexed Where no個人=1002"_s));
    EXPECT_EQ(read(u"Select sz住所1 From ms個人 Not Indexed Where no個人=1001"_s).contains(u"届先住所"_s), false);
    // The tools: the label entries and the honorific rule, an empty entry without templates.
    QString sLc;
    Sys::sActJob = u"届先確認"_s;
    roster::uFd10().SetLcMnu(sLc);
    EXPECT_EQ(sLc, u"宛名印刷||-|重複敬称|"_s);
}

// 年賀確認 lists a person at the contact marked 賀状届先 (the letter address, never the gift
// one), and its labels carry that address. The row edits the person, so the substituted cells
// are locked: a marking written with F8 changes the card flag and leaves the person's own
// address and needs-checking mark as they were.
TEST_F(GreetingChecks, TheNewYearCheckListsAndLabelsTheCardDeliveryAddressAndNeverWritesItBack)
{
    write(u"Update ms個人 Set bo年賀=0"_s);
    write(u"Update ms個人 Set bo年賀=1, bo喪中=0, bo確認=0 Where no個人 In (1001, 1002)"_s);
    write(u"Update tb連絡先 Set bo届先G=0, bo届先L=0 Where no個人 In (1001, 1002)"_s);
    addContact(9001, 1001, u"自宅"_s, false, true);
    addContact(9002, 1002, u"支店"_s, true, false);
    const QString ownAddress = u"Select sz住所1, bo確認 From ms個人 Not Indexed Where no個人 In (1001, 1002) Order By no個人"_s;
    const QString before = read(ownAddress);
    windows::Fd10 *checks = openCheck(u"年賀確認"_s, 0);
    ASSERT_NE(checks, nullptr);
    const int delivered = rowOf(*checks, u"1001"_s), own = rowOf(*checks, u"1002"_s);
    ASSERT_GE(delivered, 0);
    ASSERT_GE(own, 0);
    EXPECT_EQ(shownAddress(*checks, delivered), u"2||自宅|100-0001|届先住所9001|届先社9001"_s);
    EXPECT_EQ(shownAddress(*checks, own).section(u'|', 3, 4),
              read(u"Select sa郵便, sz住所1 From ms個人 Not Indexed Where no個人=1002"_s)) << "a gift address is not a card's";
    platform::slipgrid::SlipGrid &grid = checks->rows().grid();
    for (const auto &[row, locked] : {std::pair{delivered, true}, {own, false}}) {
        grid.setPickRow(row);
        for (const char16_t *cell : {u"bo確認", u"sa郵便", u"sz住所1", u"sz勤務先"}) {
            grid.setPickCellName(QString::fromUtf16(cell));
            EXPECT_EQ(grid.PickLocked(), locked) << row << " " << QString::fromUtf16(cell).toStdString();
        }
    }

    roster_test::RecordingLabelTool tool;
    checks->fnMenu(6, 0);  // 宛名印刷
    EXPECT_TRUE(tool.csv.contains(u"届先住所9001"_s)) << tool.csv.toStdString();

    checks->fnMenu(6, 2);  // 抽出分を喪中を除いて発行済みにする
    ui.refuse = false;
    checks->fnMenu(3, 3);
    EXPECT_EQ(read(u"Select bo年賀 From ms個人 Not Indexed Where no個人 In (1001, 1002) Order By no個人"_s), u"2\n2"_s);
    EXPECT_EQ(read(ownAddress), before);
}

// The rows in mourning take the highlight colour as text colour; the others keep the layout's.
TEST_F(GreetingChecks, TheNewYearCheckColoursTheRowsInMourning)
{
    write(u"Update ms個人 Set bo喪中=1 Where no個人 In (1003, 1005)"_s);
    write(u"Update ms個人 Set bo年賀=1 Where no個人 In (1003, 1004, 1005)"_s);
    windows::Fd10 *checks = openCheck(u"年賀確認"_s, 0);
    ASSERT_NE(checks, nullptr);
    platform::slipgrid::SlipGrid &grid = checks->rows().grid();
    for (const auto &[number, mourning] : {std::pair{u"1003"_s, true}, {u"1004"_s, false}, {u"1005"_s, true}}) {
        const int row = rowOf(*checks, number);
        ASSERT_GE(row, 0) << number.toStdString();
        grid.setPickRow(row);
        for (const char16_t *cell : {u"sz登録名", u"sz住所1", u"sk敬称"}) {
            grid.setPickCellName(QString::fromUtf16(cell));
            EXPECT_EQ(grid.PickForeColor(), mourning ? qint64(0x80000002) : qint64(-1)) << number.toStdString();
        }
    }
}

// Marking issued passes rows in mourning and rows already issued; marking waiting sets every
// other row, mourning or not. Only F8 writes, and a 2 reads back as 2.
TEST_F(GreetingChecks, BothMarkingsChangeTheRightRowsAndF8WritesThem)
{
    write(u"Update ms個人 Set bo年賀=1, bo喪中=0 Where no個人 In (1001, 1002)"_s);
    write(u"Update ms個人 Set bo年賀=1, bo喪中=1 Where no個人=1003"_s);
    write(u"Update ms個人 Set bo年賀=2, bo喪中=0 Where no個人=1004"_s);
    windows::Fd10 *checks = openCheck(u"年賀確認"_s, 0);
    ASSERT_NE(checks, nullptr);
    const auto flags = [&] {
        QStringList values;
        for (const QString &number : {u"1001"_s, u"1002"_s, u"1003"_s, u"1004"_s})
            values << core::CStr(checks->rows().GetText(u"bo年賀"_s, rowOf(*checks, number)));
        return values.join(u',');
    };
    const int state = checks->dataState();
    checks->fnMenu(6, 2);  // 抽出分を喪中を除いて発行済みにする
    EXPECT_FALSE(Sys::bBusy);
    EXPECT_EQ(flags(), u"2,2,1,2"_s);
    EXPECT_NE(checks->dataState(), state);
    EXPECT_EQ(read(u"Select bo年賀 From ms個人 Not Indexed Where no個人 In (1001, 1002, 1003, 1004) Order By no個人"_s),
              u"1\n1\n1\n2"_s)
        << "nothing is written before the update";
    ui.refuse = false;
    checks->fnMenu(3, 3);
    EXPECT_EQ(read(u"Select bo年賀 From ms個人 Not Indexed Where no個人 In (1001, 1002, 1003, 1004) Order By no個人"_s),
              u"2\n2\n1\n2"_s);
    checks->fnMenu(6, 3);  // 抽出分を全て発行待ちにする
    EXPECT_EQ(flags(), u"1,1,1,1"_s);
    checks->fnMenu(3, 3);
    EXPECT_EQ(read(u"Select bo年賀 From ms個人 Not Indexed Where no個人 In (1001, 1002, 1003, 1004) Order By no個人"_s),
              u"1\n1\n1\n1"_s);
}

// 宛名印刷 of 年賀確認: the issued rows are counted in a question first; Atena.csv holds the
// eight columns and no row in mourning.
TEST_F(GreetingChecks, TheNewYearLabelsAskAboutIssuedCardsAndLeaveOutMourning)
{
    write(u"Update ms個人 Set bo年賀=0"_s);
    write(u"Update ms個人 Set bo年賀=2, bo喪中=0 Where no個人 In (1001, 1004)"_s);
    write(u"Update ms個人 Set bo年賀=1, bo喪中=0 Where no個人=1006"_s);
    write(u"Update ms個人 Set bo年賀=1, bo喪中=1 Where no個人=1002"_s);
    windows::Fd10 *checks = openCheck(u"年賀確認"_s, 0);
    ASSERT_NE(checks, nullptr);
    ui.messages.clear();
    roster_test::RecordingLabelTool tool;
    checks->fnMenu(6, 0);  // 宛名印刷
    EXPECT_EQ(tool.role, u"ZAAOOENS"_s);
    EXPECT_TRUE(messageTexts().contains(u"リスト中には、出力済が、２件ありますが　続けますか"_s))
        << messageTexts().join(u'|').toStdString();
    // The text the launcher writes into Atena.csv.
    const QString text = tool.csv;
    const std::optional<QList<QStringList>> table = testing_support::readCommaTextWithPython(text);
    if (!table)
        GTEST_SKIP() << "python3 is not installed";
    ASSERT_EQ(table->size(), 4) << text.toStdString();
    EXPECT_EQ(table->first().join(u','), u"郵便,住所1,住所2,勤務先,事業所,肩書,氏名,敬称"_s);
    QStringList names;
    for (const QStringList &line : *table) {
        EXPECT_EQ(line.size(), 8) << line.join(u'|').toStdString();
        names << line.value(6);
    }
    EXPECT_EQ(names.mid(1), QStringList({read(u"Select sz個人 From ms個人 Not Indexed Where no個人=1001"_s),
                                         read(u"Select sz個人 From ms個人 Not Indexed Where no個人=1004"_s),
                                         read(u"Select sz個人 From ms個人 Not Indexed Where no個人=1006"_s)}));
}

}  // namespace

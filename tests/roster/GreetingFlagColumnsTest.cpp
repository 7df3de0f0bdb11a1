// The column-wide operations of the greeting-flag table: a right click on a flag column's header
// opens the sent or received menu, the chosen operation changes the listed rows' cells and marks
// them, and only the window's update writes them.
#include "roster/uFe05.h"

#include "windows/ledger/Dn12.h"
#include "windows/tables/Fe05.h"

#include "grids/uKhE.h"

#include "slip/uDnp.h"
#include "slip/zDnp.h"

#include "services/PopupMenus.h"

#include "core/Convert.h"
#include "core/Sys.h"

#include "platform/spread/SpreadGrid.h"

#include "tests/roster/MaintenanceFixture.h"
#include "tests/roster/ScriptedAnswers.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using roster::uFe05;

// The eight flags sit in columns 8 to 15, sent flags on even columns and received ones on odd, so
// 12 and 13 form one sent and received pair.
constexpr int kNengaColumn = 12;   // bo年賀
constexpr int kNengaUColumn = 13;  // bo年賀U

// Each test compares two views of the same flags: column() reads the cells the grid holds,
// stored() reads the database. A change still waiting for the update shows as a difference between
// them.
class GreetingFlagColumns : public maintenance_testing::MaintenanceTest {
protected:
    // The flag table with every person listed.
    windows::Fe05 *openTable()
    {
        // Another kind of window gives null, which goes back to the caller: a fatal assertion
        // cannot be used in a function that returns a value, so each test asserts on the result
        // itself.
        auto *table = qobject_cast<windows::Fe05 *>(chooseJob(u"賀状ﾌﾗｸﾞ"_s));
        if (!table)
            return nullptr;
        // Set before the listing, so that any question the window puts through this hook, now or
        // at a later update or close, is answered with OK.
        table->askOkCancel = [](const QString &) { return true; };
        table->fnMenu(5, 0);
        return table;
    }
    static void rightClick(windows::Fe05 &table, std::int32_t col, std::int32_t row)
    {
        // Emits the grid's own signal instead of a mouse event, so no pixel position is needed.
        // Row 0 is the header, and rows from 1 are persons.
        emit table.table().eRightClick(col, row);
    }
    static QStringList column(windows::Fe05 &table, const QString &field)
    {
        QStringList values;
        for (std::int32_t row = 1; row <= table.table().MaxRows(); ++row)
            values << core::CStr(table.table().GetText(field, row));
        return values;
    }
    static QStringList numbers(windows::Fe05 &table) { return column(table, u"no個人"_s); }
    // The flag of the listed persons as stored, in the table's order.
    QStringList stored(windows::Fe05 &table, const QString &field) const
    {
        // The query has no Order By, so its rows may come in another order than the table's. Going
        // through the person's number lines each stored flag up with column(); a number not found
        // gives an empty string.
        QHash<QString, QString> byNumber;
        for (const QString &line : read(u"Select no個人, "_s + field + u" From ms個人 Not Indexed"_s).split(u'\n'))
            byNumber.insert(line.section(u'|', 0, 0), line.section(u'|', 1));
        QStringList values;
        for (const QString &number : numbers(table))
            values << byNumber.value(number);
        return values;
    }

    // Takes the place of the popup menu: shown collects the menus opened and choice is the
    // operation answered. A test that leaves choice alone gets a dismissed menu.
    roster_testing::ScriptedMenus menus;
};

// Every operation on the values 0, 1 and 2, with and without a history row.
TEST(GreetingFlagOperations, EachIndexGivesItsValueAndTheSeparatorsNone)
{
    // An empty history means the person has no row for that year, which must give the same 0 as a
    // row holding 0. A history of 2 gives 1, not 2: last time's done greeting is only planned for
    // this year.
    const struct {
        int operation;
        std::optional<int> history;
        int expected[3];  // from 0, 1, 2
    } cases[] = {
        {uFe05::PlannedToDone, std::nullopt, {0, 2, 2}},
        {uFe05::DoneToPlanned, std::nullopt, {0, 1, 1}},
        {uFe05::FromHistory, 2, {1, 1, 1}},
        {uFe05::FromHistory, 1, {1, 1, 1}},
        {uFe05::FromHistory, 0, {0, 0, 0}},
        {uFe05::FromHistory, std::nullopt, {0, 0, 0}},
        {uFe05::AllOff, std::nullopt, {0, 0, 0}},
        {uFe05::AllPlanned, std::nullopt, {1, 1, 1}},
        {uFe05::AllDone, std::nullopt, {2, 2, 2}},
    };
    for (const auto &c : cases) {
        // The current value is also the index into expected: PlannedToDone on 1 reads expected[1],
        // which is 2.
        for (int value = 0; value <= 2; ++value)
            EXPECT_EQ(uFe05::flagAfter(c.operation, value, c.history), c.expected[value])
                << c.operation << " on " << value;
    }
    // An empty result differs from 0 here, since 0 would clear the flag while empty means there is
    // no operation at that index.
    for (int separator : {2, 4, 8, -1})
        EXPECT_EQ(uFe05::flagAfter(separator, 1, 1), std::nullopt) << separator;
}

TEST_F(GreetingFlagColumns, TheMenuFollowsTheColumnsParityAndOnlyAFlagHeaderOpensOne)
{
    windows::Fe05 *table = openTable();
    ASSERT_NE(table, nullptr);
    const QStringList before = column(*table, u"bo年賀"_s);
    // Columns 8 and 15 are the two ends of the flag range, 7 and 16 their neighbours just outside
    // it. The last case clicks a flag column on a person's row, not on its header.
    const struct {
        std::int32_t col, row;
        std::vector<int> menus;
    } cases[] = {
        {kNengaColumn, 0, {services::PopupMenus::FlagsSent}},
        {kNengaUColumn, 0, {services::PopupMenus::FlagsReceived}},
        {8, 0, {services::PopupMenus::FlagsSent}},
        {15, 0, {services::PopupMenus::FlagsReceived}},
        {7, 0, {}},
        {16, 0, {}},
        {kNengaColumn, 1, {}},
    };
    for (const auto &c : cases) {
        // shown keeps growing from click to click, so it is emptied to compare each case with its
        // own menu alone.
        menus.shown.clear();
        rightClick(*table, c.col, c.row);
        EXPECT_EQ(menus.shown, c.menus) << c.col << ',' << c.row;
    }
    EXPECT_EQ(column(*table, u"bo年賀"_s), before) << "the menu dismissed changes nothing";
    EXPECT_FALSE(Sys::bBusy);
}

TEST_F(GreetingFlagColumns, AnotherJobsTableHasNoFlagMenu)
{
    windows::Fe05 *table = openTable();
    ASSERT_NE(table, nullptr);
    // The window stays the flag table and only the job's name changes, so the name alone decides.
    // It is shared static state and is put back before the check, so that later tests find it
    // unchanged.
    const QString saved = Sys::sActJob;
    Sys::sActJob = u"他の業務"_s;
    rightClick(*table, kNengaColumn, 0);
    Sys::sActJob = saved;
    EXPECT_TRUE(menus.shown.empty());
}

// Planned becomes done in the cells and the rows are marked; F8 writes exactly those, and a 2
// reads back as 2 with sqlite3.
TEST_F(GreetingFlagColumns, PlannedToDoneChangesOnlyPlannedRowsAndTheUpdateWritesThem)
{
    windows::Fe05 *table = openTable();
    ASSERT_NE(table, nullptr);
    const QStringList before = stored(*table, u"bo年賀"_s);
    // All three values must occur: without a 1 nothing would change, and without a 0 and a 2 the
    // test could not show that those are left alone.
    ASSERT_TRUE(before.contains(u"1"_s) && before.contains(u"0"_s) && before.contains(u"2"_s));
    menus.choice = uFe05::PlannedToDone;
    rightClick(*table, kNengaColumn, 0);
    EXPECT_FALSE(Sys::bBusy);
    QStringList expected = before;
    // Works on the text inside each entry, which suits one-digit flags: 0, 1, 2 becomes 0, 2, 2.
    expected.replaceInStrings(u"1"_s, u"2"_s);
    EXPECT_EQ(column(*table, u"bo年賀"_s), expected);
    EXPECT_EQ(stored(*table, u"bo年賀"_s), before) << "nothing is written before the update";
    // State 4 is the table with changes not yet written; fnMenu(3, 4) below is the F8 update.
    EXPECT_EQ(table->dataState(), 4);
    table->fnMenu(3, 4);
    EXPECT_EQ(stored(*table, u"bo年賀"_s), expected);
}

TEST_F(GreetingFlagColumns, AnOperationThatChangesNoCellMarksNoRow)
{
    // Done before the table lists its rows, so every cell starts at 1. Both operations below turn
    // 1 into 1, and the state must stay what it was after the listing.
    write(u"Update ms個人 Set bo暑中U = 1"_s);
    windows::Fe05 *table = openTable();
    ASSERT_NE(table, nullptr);
    const int state = table->dataState();
    menus.choice = uFe05::AllPlanned;
    rightClick(*table, 15, 0);
    EXPECT_EQ(table->dataState(), state);
    menus.choice = uFe05::DoneToPlanned;
    rightClick(*table, 15, 0);
    EXPECT_EQ(table->dataState(), state);
}

// The history of the year holds 2 for the first listed person and nothing for the others.
TEST_F(GreetingFlagColumns, TheHistoryOfAYearSetsOneWhereItHoldsAFlagAndZeroElsewhere)
{
    windows::Fe05 *table = openTable();
    ASSERT_NE(table, nullptr);
    const QStringList listed = numbers(*table);
    // Three persons cover the three cases: a history row with a flag, a history row holding 0, and
    // no history row.
    ASSERT_GE(listed.size(), 3);
    write(u"Insert Into tb賀状履歴 (nk年次, no個人, bo年賀U) Values (2031, "_s + listed[0] + u", 2)"_s);
    write(u"Insert Into tb賀状履歴 (nk年次, no個人, bo年賀U) Values (2031, "_s + listed[1] + u", 0)"_s);
    // Starting from 2 makes both outcomes visible, because neither 1 nor 0 can be a value left
    // over from before.
    write(u"Update ms個人 Set bo年賀U = 2"_s);
    // The rows were changed directly in the database, so the table is listed again to bring the 2s
    // into its cells.
    table->fnMenu(5, 0);
    roster_testing::ScriptedInput input({u"2031"_s});
    menus.choice = uFe05::FromHistory;
    rightClick(*table, kNengaUColumn, 0);
    ASSERT_EQ(input.prompts, QStringList{u"前年を指定して下さい"_s});
    EXPECT_EQ(input.titles, QStringList{u"前年踏襲"_s});
    EXPECT_EQ(input.defaults.value(0).toInt(), QDate::currentDate().year() - 1);
    // The first person's 2 in the history becomes 1; the second person's 0 and the missing rows of
    // the others all become 0.
    QStringList expected(listed.size(), u"0"_s);
    expected[0] = u"1"_s;
    EXPECT_EQ(column(*table, u"bo年賀U"_s), expected);
    EXPECT_FALSE(Sys::bBusy);
}

// A year without history, a hostile answer and Cancel: a message at most, no cell changed, no
// statement run with the answer.
TEST_F(GreetingFlagColumns, AYearWithoutHistoryOrNoYearAtAllChangesNothing)
{
    windows::Fe05 *table = openTable();
    ASSERT_NE(table, nullptr);
    const QString history = read(u"Select Count(*) From tb賀状履歴"_s);
    const QString persons = read(u"Select Count(*) From ms個人 Not Indexed"_s);
    // 2999 is an acceptable year that merely has no history, so its message differs from the one
    // for 1899, just below the range. An empty answer still gets a message, while Cancel, the case
    // without a value, ends silently.
    const struct {
        std::optional<QString> answer;
        const char16_t *message;  // nullptr: none
    } cases[] = {
        {u"2999"_s, u"2999 年の賀状履歴が存在しません"},
        {u"0 Or 1=1"_s, u"年は 1900 から 2999 までの数字で指定して下さい"},
        {u"2010; Delete From ms個人 Not Indexed"_s, u"年は 1900 から 2999 までの数字で指定して下さい"},
        {u""_s, u"年は 1900 から 2999 までの数字で指定して下さい"},
        {u"1899"_s, u"年は 1900 から 2999 までの数字で指定して下さい"},
        {std::nullopt, nullptr},
    };
    const QStringList before = column(*table, u"bo年賀"_s);
    const int state = table->dataState();
    menus.choice = uFe05::FromHistory;
    // One table serves all the cases, so each of them must leave the cells and the state exactly
    // as the listing left them.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer.value_or(u"(Cancel)"_s).toStdString());
        ui.messages.clear();
        roster_testing::ScriptedInput input({c.answer});
        rightClick(*table, kNengaColumn, 0);
        EXPECT_EQ(messageTexts(), c.message ? QStringList{QString::fromUtf16(c.message)} : QStringList());
        EXPECT_EQ(column(*table, u"bo年賀"_s), before);
        EXPECT_EQ(table->dataState(), state);
        EXPECT_FALSE(Sys::bBusy);
    }
    // The person count would drop if the Delete inside the third answer had been run as a
    // statement.
    EXPECT_EQ(read(u"Select Count(*) From tb賀状履歴"_s), history);
    EXPECT_EQ(read(u"Select Count(*) From ms個人 Not Indexed"_s), persons);
}

// A table closed without its update leaves ms個人 as it was.
TEST_F(GreetingFlagColumns, ClosingWithoutTheUpdateWritesNothing)
{
    windows::Fe05 *table = openTable();
    ASSERT_NE(table, nullptr);
    // Joins the flags of all persons into one string, so a single comparison notices a change to
    // any of them.
    const QString before = read(u"Select Group_Concat(bo中元) From ms個人 Not Indexed"_s);
    menus.choice = uFe05::AllDone;
    rightClick(*table, 8, 0);
    // Makes sure the cells really changed; otherwise an unchanged database after closing would
    // prove nothing.
    EXPECT_EQ(column(*table, u"bo中元"_s), QStringList(table->table().MaxRows(), u"2"_s));
    table->fnMenu(2, 9);
    EXPECT_EQ(read(u"Select Group_Concat(bo中元) From ms個人 Not Indexed"_s), before);
}

// The ledger's slip shows the eight flags as three-state boxes, and a 2 saved there stays a 2.
TEST_F(GreetingFlagColumns, ADoneFlagSavedThroughTheLedgerReadsBackAsTwo)
{
    auto *ledger = qobject_cast<windows::Dn12 *>(chooseJob(u"個人台帳"_s));
    ASSERT_NE(ledger, nullptr);
    const QStringList boxes = ledger->header().logic().threeStateBoxes();
    for (const char16_t *flag : {u"bo中元", u"bo中元U", u"bo歳暮", u"bo歳暮U", u"bo年賀", u"bo年賀U", u"bo暑中", u"bo暑中U"})
        EXPECT_TRUE(boxes.contains(QString::fromUtf16(flag), Qt::CaseInsensitive)) << QString::fromUtf16(flag).toStdString();
    // A field outside the eight must not be listed, which shows that the three-state list does not
    // simply take in every box.
    EXPECT_FALSE(boxes.contains(u"bo喪中"_s, Qt::CaseInsensitive));
    // Written before the search loads person 1001. The second flag is not touched on the slip, so
    // its 1 must come through the save beside the new 2.
    write(u"Update ms個人 Set bo暑中=0, bo歳暮U=1 Where no個人=1001"_s);
    ledger->fnKensaku(u"1001"_s);
    ledger->header().SetText(u"bo暑中"_s, core::Variant(std::int32_t(2)));
    ledger->header().EdtMd(u"修正"_s);
    ledger->fnMenu(3, 9);
    EXPECT_EQ(read(u"Select bo暑中, bo歳暮U From ms個人 Not Indexed Where no個人=1001"_s), u"2|1"_s);
}

TEST(GreetingYear, OnlyAWholeYearFrom1900To2999IsAnAnswer)
{
    // Both limits count as years, and surrounding spaces and full-width digits are accepted. 02010
    // is refused although its number lies in the range, and so are superscript digits, a sign, a
    // decimal point and a space between digits.
    const struct {
        const char16_t *answer;
        std::optional<int> year;
    } cases[] = {
        {u"2024", 2024},          {u" 1900 ", 1900},    {u"２０２５", 2025}, {u"2999", 2999},
        {u"1899", std::nullopt},  {u"3000", std::nullopt}, {u"", std::nullopt}, {u"0 Or 1=1", std::nullopt},
        {u"2010; Delete From ms個人", std::nullopt}, {u"20 10", std::nullopt}, {u"-2010", std::nullopt},
        {u"2010.5", std::nullopt}, {u"02010", std::nullopt}, {u"²⁰²⁴", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(roster::yearOf(QString::fromUtf16(c.answer)), c.year) << QString::fromUtf16(c.answer).toStdString();
}

}  // namespace

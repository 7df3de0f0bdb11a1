// The editable table's row states and row commands, and the lookup on a cell, on a new main
// database of persons.
#include "tests/grids/FakeLookup.h"
#include "tests/grids/uKhETestSupport.h"

#include "core/Sys.h"

#include <gtest/gtest.h>

using namespace ukhe_test;
using grids_test::FakeLookup;

namespace {

// Person 2 gets a Null name, so that a loaded Null can be told from an empty text. Grid column 2
// holds the state, 3 the key text, 4 the number, 5 the name and 6 the staff code; an unchanged
// person 1 therefore reads |1|1|人1|A from column 2 on.
class TableRows : public TableTest {
protected:
    void persons(int count, int mode)
    {
        startWith(count, {QStringLiteral("Update ms個人 Set sz個人 = Null Where no個人 = 2")});
        setUp(kPersons, mode);
        readAll();
    }
    // One state per grid row, the blank entry row included, so comparing the list also checks the
    // row count. The casts are there because grid() is not const.
    QStringList states() const
    {
        QStringList all;
        for (int row = 1; row <= const_cast<TableRows *>(this)->grid().maxRows(); ++row)
            all << const_cast<TableRows *>(this)->grid().text(2, row);
        return all;
    }
};

}  // namespace

TEST_F(TableRows, aRowIsModifiedWhileACellDiffersFromItsLoadedValue)
{
    persons(3, 1);
    type(5, 1, QStringLiteral("別人"));
    EXPECT_EQ(grid().text(2, 1), QStringLiteral("修正"));
    EXPECT_TRUE(view.edited());
    // 人1 is what was loaded for person 1: the state follows from comparing the cells, not from the
    // fact that an edit took place.
    type(5, 1, QStringLiteral("人1"));
    EXPECT_EQ(grid().text(2, 1), QString());
    // A loaded Null equals only an Empty cell: a typed text makes the row modified.
    type(5, 2, QStringLiteral("名"));
    EXPECT_EQ(grid().text(2, 2), QStringLiteral("修正"));
    grid().setActiveCell(5, 2);
    view.dtUdtCll(5, 2, core::Variant());
    EXPECT_EQ(grid().text(2, 2), QStringLiteral("修正")) << "an empty text is no Empty";
    // Only a real Empty equals the loaded Null; after it is stored, spEntCng decides the row's
    // state again. The dereferenced temporary is an lvalue row number that lives until the
    // statement ends.
    view.SetText(5, *std::make_unique<std::int32_t>(2), core::Variant());
    view.spEntCng(2);
    EXPECT_EQ(grid().text(2, 2), QString());
}

TEST_F(TableRows, theEntryRowBecomesAddedAndANewBlankRowFollows)
{
    persons(1, 2);
    ASSERT_EQ(grid().maxRows(), 2);
    type(5, 2, QStringLiteral("新人"));
    EXPECT_EQ(states(), (QStringList{QString(), QStringLiteral("追加"), QString()}));
    // The change names the row typed into, 2, while eNewRow names the blank row that follows, 3.
    EXPECT_EQ(events.of(QStringLiteral("eChng")), QStringList{QStringLiteral("eChng sz個人 2-2")});
    EXPECT_EQ(events.of(QStringLiteral("eNewRow 0")), QStringList{QStringLiteral("eNewRow 0 3")});
}

TEST_F(TableRows, deletingAsksForLoadedRowsAndRemovesNewOnesButTheLast)
{
    persons(2, 2);
    type(5, 3, QStringLiteral("新"));
    // Rows 1 and 2 are loaded, 3 is the added one and 4 the new entry row.
    ASSERT_EQ(grid().maxRows(), 4);
    events.taken();
    act(QStringLiteral("行編集"), QStringLiteral("削除"));  // the remembered row: 3, a new row
    EXPECT_EQ(grid().maxRows(), 3);
    EXPECT_TRUE(events.of(QStringLiteral("eBfrDelRw")).isEmpty());
    // The host refuses row 1 and lets row 2 through. Both questions are logged, so the refusal
    // shows only in the state.
    events.cancelDeleteAt = 1;
    grid().setActiveCell(5, 1);
    view.helper().nTmpRow = 1;
    act(QStringLiteral("行編集"), QStringLiteral("削除"));
    EXPECT_EQ(grid().text(2, 1), QString());
    view.helper().nTmpRow = 2;
    act(QStringLiteral("行編集"), QStringLiteral("削除"));
    EXPECT_EQ(grid().text(2, 2), QStringLiteral("削除"));
    EXPECT_EQ(events.of(QStringLiteral("eBfrDelRw")),
              (QStringList{QStringLiteral("eBfrDelRw 1"), QStringLiteral("eBfrDelRw 2")}));
    // The last row is marked, never removed.
    view.helper().nTmpRow = 3;
    act(QStringLiteral("行編集"), QStringLiteral("削除"));
    EXPECT_EQ(grid().maxRows(), 3);
    EXPECT_EQ(grid().text(2, 3), QStringLiteral("削除"));
    // Restoring and cancelling do nothing on a row that was not loaded; restoring a loaded one
    // gives the state its cells decide.
    act(QStringLiteral("行編集"), QStringLiteral("復活"));
    EXPECT_EQ(grid().text(2, 3), QStringLiteral("削除"));
    view.helper().nTmpRow = 2;
    act(QStringLiteral("行編集"), QStringLiteral("復活"));
    // No cell of row 2 differs from its loaded value, the Null name included, so the state is
    // empty and not 修正.
    EXPECT_EQ(grid().text(2, 2), QString());
}

TEST_F(TableRows, cancellingPutsTheLoadedValuesBackAndAnnouncesTheRow)
{
    persons(2, 1);
    type(5, 1, QStringLiteral("別"));
    type(6, 1, QStringLiteral("Z"));
    // Drops what the two edits logged, so that the eMovRw found below comes from the cancelling.
    events.taken();
    view.helper().nTmpRow = 1;
    act(QStringLiteral("行編集"), QStringLiteral("取消"));
    EXPECT_EQ(rowText(1), QStringLiteral("|1|1|人1|A"));
    EXPECT_EQ(events.of(QStringLiteral("eMovRw")), QStringList{QStringLiteral("eMovRw 1")});
}

TEST_F(TableRows, deletingAllKeepsLoadedRowsInModeOneAndMarksThemInModeTwo)
{
    struct Case {
        int mode;
        int cancelAt;
        QStringList states;
    };
    // In mode 2 rows 1 and 2 are loaded, 3 is added and 4 is blank. Without a refusal the loaded
    // rows are marked and the other two go. A refusal at row 2 ends the run: row 1 stays marked,
    // rows 3 and 4 remain. In mode 1 only the added row goes.
    for (const Case &c : {Case{1, 0, {QString(), QString()}},
                          Case{2, 0, {QStringLiteral("削除"), QStringLiteral("削除")}},
                          Case{2, 2, {QStringLiteral("削除"), QString(), QStringLiteral("追加"), QString()}}}) {
        startWith(2);
        setUp(kPersons, c.mode);
        readAll();
        // Mode 1 has no entry row, so the third row is made by hand.
        grid().setMaxRows(grid().maxRows() + (c.mode == 1 ? 1 : 0));
        type(5, 3, QStringLiteral("新"));
        events.cancelDeleteAt = c.cancelAt;
        view.helper().nTmpRow = 1;
        act(QStringLiteral("行編集"), QStringLiteral("全削除"));
        EXPECT_EQ(states(), c.states) << "mode " << c.mode << " cancel " << c.cancelAt;
        view.cOff();
        events.cancelDeleteAt = 0;
    }
}

TEST_F(TableRows, copyingToTheNextRowMarksItAddedAndDoesNothingOnTheLastRow)
{
    persons(2, 2);
    view.helper().nTmpRow = 2;
    act(QStringLiteral("行編集"), QStringLiteral("複写"));
    // The number 2 and the staff B are copied, and the name is empty because person 2's is Null.
    // The key text in column 3 stays empty, unlike that of the loaded row.
    EXPECT_EQ(rowText(3), QStringLiteral("追加||2||B"));
    EXPECT_EQ(grid().maxRows(), 4);
    view.helper().nTmpRow = 4;
    act(QStringLiteral("行編集"), QStringLiteral("複写"));
    EXPECT_EQ(grid().maxRows(), 4);
}

TEST_F(TableRows, theMenuStateFollowsTheActiveRow)
{
    persons(2, 2);
    // Typing leaves row 1 active; GetPopMn takes its row from there, as it is given none.
    type(5, 1, QStringLiteral("別"));
    QString state;
    bool next = false, edited = false;
    view.GetPopMn(state, next, edited);
    EXPECT_EQ(state, QStringLiteral("削除"));
    EXPECT_FALSE(next);
    EXPECT_TRUE(edited);
    grid().setActiveCell(5, 2);
    view.GetPopMn(state, next, edited);
    EXPECT_TRUE(next) << "the row below is the blank entry row";
}

TEST_F(TableRows, enterOnAnEmptyDateCellTakesTheDateOfTheRowAbove)
{
    startWith(2);
    setUp(QStringLiteral("Select no個人, sz個人, dy更新 From ms個人"), 2);
    readAll();
    view.spClLck(QStringLiteral("dy更新"), QStringLiteral("任意"));
    type(5, 3, QStringLiteral("新"));
    grid().setActiveCell(6, 3);
    EXPECT_EQ(keyDown(13), 0);
    EXPECT_EQ(grid().cellValue(6, 3), grid().cellValue(6, 2));
    // Without this check two empty cells would pass the comparison above; row 2 holds 2024/01/01
    // 00:02:00.
    EXPECT_FALSE(grid().cellValue(6, 3).isEmpty());
}

TEST_F(TableRows, aFieldWithoutLookupMovesOnAfterEnterAndStaysAfterF12)
{
    FakeLookup lookup;
    persons(2, 1);
    grid().setActiveCell(5, 1);
    keyDown(123);
    EXPECT_EQ(grid().activeCol(), 5);
    keyDown(13);
    EXPECT_EQ(grid().activeCol(), 6);
    // Both keys prepared the lookup for the field, so they differ only in what follows: F12 (123)
    // stays in column 5, Enter (13) goes on to 6.
    EXPECT_EQ(lookup.prepared, (QStringList{QStringLiteral("sz個人:"), QStringLiteral("sz個人:")}));
}

TEST_F(TableRows, aChosenAnswerFillsItsFieldsAndTheFollowUpReadTheOthers)
{
    FakeLookup lookup;
    persons(3, 2);
    lookup.code = 1;
    lookup.answer = data::Array2D(1, 2);
    lookup.answer(0, 0) = QStringLiteral("sk担当");
    // Pasted between the quotes of the follow-up read, this text would make a condition that holds
    // for every person and so bring back a name. Taken as a plain value it equals no staff code.
    lookup.answer(0, 1) = QStringLiteral("B' Or '1'='1");
    // The host offers a candidate list and a follow-up read of the name by the chosen staff.
    events.ask = [](QString &, QString &sql, std::int16_t &answer) {
        sql = QStringLiteral("Select sk担当 From ms個人\rSelect sz個人 From ms個人 Where sk担当 = '?'");
        answer = 1;
    };
    grid().setActiveCell(6, 4);
    keyDown(123);
    // The hostile value matched nothing: the name stays empty, the row is added.
    EXPECT_EQ(rowText(4), QStringLiteral("追加||||B' Or '1'='1"));
    lookup.answer(0, 1) = QStringLiteral("A");
    grid().setActiveCell(6, 5);
    keyDown(123);
    // Row 5 is the entry row that followed when row 4 became added. Persons 1 and 3 both have
    // staff A, and the name is that of person 1.
    EXPECT_EQ(rowText(5), QStringLiteral("追加|||人1|A"));
    // A follow-up read that finds nothing leaves the row's other cells as they were.
    lookup.answer(0, 1) = QStringLiteral("Z");
    grid().setActiveCell(6, 1);
    keyDown(123);
    EXPECT_EQ(rowText(1), QStringLiteral("修正|1|1|人1|Z"));
}

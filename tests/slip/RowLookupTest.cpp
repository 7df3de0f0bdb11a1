// The rows' reference lookup started by Enter and F12: the host's say through eAsk, a single
// answer filling its row, and a multiple choice filling one row per chosen row from the lookup's
// row on, the grid grown to hold them up to its row limit.
#include "tests/slip/RowsViewTestSupport.h"

#include "platform/win/Twips.h"

namespace rowstest {
namespace {

using headertest::FakeDialogs;

// An answer of several chosen rows: column names in row 0, chosen rows from 1.
data::Array2D chosenRows(const QStringList &columns, const std::vector<std::vector<Variant>> &rows)
{
    data::Array2D table(int(columns.size()), int(rows.size()) + 1);
    for (int column = 0; column < columns.size(); ++column) {
        table(column, 0) = columns[column];
        for (int row = 0; row < int(rows.size()); ++row)
            table(column, row + 1) = rows[std::size_t(row)][std::size_t(column)];
    }
    return table;
}

class RowLookupTest : public RowsViewTest {
protected:
    struct Change {
        QString cell;
        int row;
        QString value;
        bool operator==(const Change &) const = default;
    };

    // Two stored rows and the entry row; the cursor on the entry row's phone cell.
    uDnr &makeRows(bool allowMultiple = true, std::int16_t hostAnswer = 0)
    {
        uDnr &view = makeView();
        put(view, QString(), Variant(std::int32_t(11)), u"03-0"_s, 1);
        put(view, QString(), Variant(std::int32_t(12)), u"03-1"_s, 2);
        QObject::connect(&view, &uDnr::eAsk,
                         [this, allowMultiple, hostAnswer](QString &sFL, QString &, QString &, QString &,
                                                           std::int16_t &iAns, bool &, bool &bMlt) {
                             asked.push_back(sFL);
                             bMlt = allowMultiple;
                             iAns = hostAnswer;
                         });
        QObject::connect(&view, &uDnr::eChng, [this](Variant &vVL, QString &sCel, std::int32_t &nRw, QString &, bool &) {
            changes.push_back({sCel, nRw, core::CStr(vVL)});
        });
        view.grid().setActiveRow(2);
        view.grid().setActiveCell(u"sa電話"_s);
        return view;
    }
    static void press(uDnr &view, int key) { emit view.grid().KeyDown(key, 0); }

    FakeDialogs dialogs;
    QStringList asked;
    std::vector<Change> changes;
};

TEST_F(RowLookupTest, MultipleChoiceOfThreeRowsFromRowTwoFillsRowsTwoToFour)
{
    uDnr &view = makeRows();
    dialogs.ready = chosenRows({u"sa電話"_s, u"sz勤務先"_s},
                               {{u"06-1"_s, u"甲社"_s}, {u"06-2"_s, u"乙社"_s}, {u"06-3"_s, u"丙社"_s}});
    press(view, 13);

    ASSERT_EQ(dialogs.prepared.size(), 1u);
    EXPECT_TRUE(dialogs.prepared[0].multiple);
    EXPECT_EQ(asked, QStringList{u"sa電話"_s});
    auto &grid = view.grid();
    EXPECT_GE(grid.RowCount(), 6);
    EXPECT_EQ(view.GetText(u"sa電話"_s, 0), Variant(u"03-0"_s));
    EXPECT_EQ(view.GetText(u"sa電話"_s, 1), Variant(u"03-1"_s));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(view.GetText(u"sa電話"_s, 2 + i), Variant(u"06-%1"_s.arg(i + 1))) << "row " << 2 + i;
        EXPECT_FALSE(core::CStr(view.GetText(u"sz勤務先"_s, 2 + i)).isEmpty()) << "row " << 2 + i;
    }
    EXPECT_EQ(core::CStr(view.GetText(u"sa電話"_s, 5)), QString());
    for (int row = 2; row <= 4; ++row)
        EXPECT_EQ(state(view, row), u"追加"_s) << "row " << row;
    // Nothing was typed: one change per written cell; back on the row the lookup started on.
    EXPECT_EQ(changes.size(), 6u);
    EXPECT_EQ(changes.front(), (Change{u"sa電話"_s, 2, u"06-1"_s}));
    EXPECT_EQ(changes.back(), (Change{u"sz勤務先"_s, 4, u"丙社"_s}));
    EXPECT_EQ(grid.ActiveRow(), 2);
}

TEST_F(RowLookupTest, MultipleChoiceAfterTypedTextRaisesNoChanges)
{
    uDnr &view = makeRows();
    view.SetText(u"sa電話"_s, u"06"_s, 2);
    dialogs.ready = chosenRows({u"sa電話"_s}, {{u"06-1"_s}, {u"06-2"_s}});
    press(view, 123);
    ASSERT_EQ(dialogs.prepared.size(), 1u);
    EXPECT_EQ(dialogs.prepared[0].entered, u"06"_s);
    EXPECT_TRUE(dialogs.prepared[0].forced);
    EXPECT_EQ(view.GetText(u"sa電話"_s, 3), Variant(u"06-2"_s));
    EXPECT_TRUE(changes.empty());
}

// Every chosen row lands in the grid; the row limit is the save's to enforce, and it writes nothing.
TEST_F(RowLookupTest, MultipleChoiceBeyondTheRowLimitIsRefusedByTheSave)
{
    uDnr &view = makeRows();
    run(view, u"最大行"_s, u"4"_s);
    dialogs.ready = chosenRows({u"sa電話"_s}, {{u"06-1"_s}, {u"06-2"_s}, {u"06-3"_s}, {u"06-4"_s}});
    press(view, 13);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(view.GetText(u"sa電話"_s, 2 + i), Variant(u"06-%1"_s.arg(i + 1)));
        EXPECT_EQ(state(view, 2 + i), u"追加"_s) << "row " << 2 + i;
    }
    EXPECT_TRUE(run(view, u"更新"_s, u"1"_s));
    EXPECT_EQ(data.ui.messages.back().message, u"明細行が最大数を超えています"_s);
    EXPECT_EQ(read(u"Select count(*) From tb連絡先"_s), u"0"_s);
}

TEST_F(RowLookupTest, SingleAnswerFillsItsRowAndMarksItEdited)
{
    uDnr &view = makeRows(false);
    view.grid().setActiveRow(1);
    view.grid().setActiveCell(u"sz勤務先"_s);
    dialogs.ready = chosenRows({u"sz勤務先"_s, u"sa電話"_s}, {{u"甲社"_s, u"06-9"_s}});
    press(view, 13);
    ASSERT_EQ(dialogs.prepared.size(), 1u);
    EXPECT_FALSE(dialogs.prepared[0].multiple);
    EXPECT_EQ(view.GetText(u"sz勤務先"_s, 1), Variant(u"甲社"_s));
    EXPECT_EQ(view.GetText(u"sa電話"_s, 1), Variant(u"06-9"_s));
    EXPECT_EQ(view.GetText(u"sa電話"_s, 2), Variant(QString()));
    EXPECT_EQ(changes, (std::vector<Change>{{u"sz勤務先"_s, 1, u"甲社"_s}}));
    EXPECT_EQ(state(view, 1), u"修正"_s);
}

// A code typed into a stored row and completed by the lookup is a change the save writes.
TEST_F(RowLookupTest, ACodeTheLookupCompletedMarksAStoredRowAndTheSaveWritesIt)
{
    store(11, u"03-0"_s, 1);
    store(12, u"03-1"_s, 2);
    uDnr &view = makeRows(false);
    dialogs.ready = chosenRows({u"sk連絡"_s}, {{u"01"_s}});
    view.grid().setActiveRow(1);
    view.grid().setActiveCell(u"sk連絡"_s);
    view.grid().setCellValue(u"sk連絡"_s, 1, u"0"_s);  // typed; the grid reports the change
    ASSERT_EQ(dialogs.prepared.size(), 1u);
    EXPECT_EQ(dialogs.prepared[0].entered, u"0"_s);
    EXPECT_EQ(view.GetText(u"sk連絡"_s, 1), Variant(u"01"_s));
    EXPECT_EQ(state(view, 1), u"修正"_s);
    ASSERT_FALSE(run(view, u"更新"_s, u"1"_s));
    EXPECT_EQ(read(u"Select sk連絡 From tb連絡先 Where no連絡先=12"_s), u"01"_s);
}

TEST_F(RowLookupTest, HostAnswerDecidesWhetherTheDialogIsAskedAndTheCursorMoves)
{
    struct Case {
        const char *name;
        std::int16_t hostAnswer;
        std::int16_t readiness;  // the shell's preparation
        bool prepared;
        bool cursorMoves;
    };
    const std::vector<Case> cases{
        {"no lookup applies", 3, 1, false, true},
        {"the host dealt with it", 4, 1, false, false},
        {"rows only: the host dealt with it, the cursor moves on", 5, 1, false, true},
        {"nothing found", 0, 2, true, false},
        {"the shell offers none", 0, 3, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.prepared.clear();
        dialogs.readiness = c.readiness;
        uDnr &view = makeRows(false, c.hostAnswer);
        press(view, 13);
        EXPECT_EQ(!dialogs.prepared.empty(), c.prepared);
        EXPECT_EQ(view.grid().ActiveCell() != u"sa電話"_s, c.cursorMoves) << view.grid().ActiveCell().toStdString();
    }
}

TEST_F(RowLookupTest, RightButtonAndDoubleClickForceTheLookupOnCellsButTheRowMarker)
{
    uDnr &view = makeRows(false);
    dialogs.answerGiven = false;
    auto &grid = view.grid();
    const auto release = [&](const QString &cell, int row) {
        int left = 0, top = 0, width = 0, height = 0;
        ASSERT_TRUE(grid.CellRect(0, cell, row, left, top, width, height));
        emit grid.MouseUp(2, 0, platform::win::pixelsToTwips(left + 2, &grid), platform::win::pixelsToTwips(top + 2, &grid));
    };
    release(slip::kKeyCell, 2);
    EXPECT_TRUE(dialogs.prepared.empty());
    release(u"sa電話"_s, 2);
    ASSERT_EQ(dialogs.prepared.size(), 1u);
    EXPECT_TRUE(dialogs.prepared[0].forced);

    // A double-click looks up only an empty cell.
    emit grid.CellDblClick();
    EXPECT_EQ(dialogs.prepared.size(), 2u);
    grid.setActiveRow(1);
    emit grid.CellDblClick();
    EXPECT_EQ(dialogs.prepared.size(), 2u);
}

}  // namespace
}  // namespace rowstest

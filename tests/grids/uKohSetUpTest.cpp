// The list table's set-up and the grid notifications it turns into events.
#include "tests/grids/uKohTestSupport.h"

#include "core/Convert.h"
#include "core/Sys.h"

#include <gtest/gtest.h>

using namespace ukoh_test;

namespace {

// Checks how a list is set up from its select and how the grid's notifications reach the host as
// events. cOn normalises the select, derives the key condition and lays out the columns;
// afterwards the tests call the grid's event object directly, as if a user had clicked or typed.
// The events object records what was raised, and taken() hands that over and empties it, so each
// check sees only what happened since the last one. The helper's nTmpRow holds the current row and
// decides whether a selection counts as new.
class ListSetUp : public ListTest {};

}  // namespace

TEST_F(ListSetUp, theSelectIsNormalisedAndTheKeyConditionTakenFromItsFirstItem)
{
    startWith(0);
    struct Case {
        QString select;
        QString stored;
        QString key;
        bool desc;
        bool local;
    };
    // Without an order of its own, a select is ordered by its first item. The key condition also
    // uses the first item, even when the order names another: the third case sorts by no個人 but
    // searches by sz個人.
    const Case cases[] = {
        {QStringLiteral("Select K.no個人, K.sz個人 From ms個人 K"),
         QStringLiteral("Select K.no個人, K.sz個人 From ms個人 K Order By K.no個人"), QStringLiteral("K.no個人 = ?"), false,
         false},
        // Blanks around "=" go outside quoted values only: the value searched for stays.
        {QStringLiteral("Select no個人 From ms個人 Where sk担当 = 'x = y' And no個人 =  3"),
         QStringLiteral("Select no個人 From ms個人 Where sk担当='x = y' And no個人=3 Order By no個人"),
         QStringLiteral("no個人 = ?"), false, false},
        {QStringLiteral("Select sz個人, no個人 From ms個人 Order By no個人/desc"),
         QStringLiteral("Select sz個人, no個人 From ms個人 Order By no個人 Desc"), QStringLiteral("sz個人 = ?"), true, false},
        {QStringLiteral("CL:Select sk区分1 From ms区分1"), QStringLiteral("Select sk区分1 From ms区分1 Order By sk区分1"),
         QStringLiteral("sk区分1 = ?"), false, true},
        // Only the exact prefix marks the local database.
        {QStringLiteral("cl:Select sk区分1 From ms区分1"), QStringLiteral("cl:Select sk区分1 From ms区分1 Order By sk区分1"),
         QStringLiteral("cl: sk区分1 = ?"), false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.select.toStdString());
        view.cOn(c.select);
        // simplified() collapses runs of blanks before comparing, so this checks the wording of
        // the stored select and not its exact spacing.
        EXPECT_EQ(view.selectText().simplified(), c.stored);
        EXPECT_EQ(view.keyCondition(), c.key);
        EXPECT_EQ(view.descending(), c.desc);
        EXPECT_EQ(view.local(), c.local);
    }
    view.cOn(QStringLiteral("Select no個人 From ms個人"), QStringLiteral("A.no = ?"));
    EXPECT_EQ(view.keyCondition(), QStringLiteral("A.no = ?")) << "a given key condition is kept";
}

TEST_F(ListSetUp, columnsFollowTheSelectListAndParenthesisedItemsAreHidden)
{
    startWith(0);
    // The parentheses only mark the item as hidden. They are not part of the stored select, and
    // the column keeps its position, 2.
    view.cOn(QStringLiteral("Select K.no個人, (K.sa個人), K.sz個人 From ms個人 K"));
    platform::spread::SpreadGrid &grid = view.GtObject();
    EXPECT_EQ(grid.maxCols(), 3);
    EXPECT_EQ(grid.maxRows(), 0);
    EXPECT_FALSE(grid.colHidden(1));
    EXPECT_TRUE(grid.colHidden(2));
    EXPECT_FALSE(grid.colHidden(3));
    std::int32_t col = 0;
    view.helper().StFdCr(QStringLiteral("sa個人"), col);
    EXPECT_EQ(col, 2) << "the hidden column still answers for its field";
    EXPECT_FALSE(grid.headerText(3, 0).isEmpty());

    // A field list replaces the columns only. The trailing comma adds no fourth column, and the
    // select stored by cOn before stays in place.
    view.cOnSn(QStringLiteral("sz個人, sa郵便 As 郵便番号, X.sk担当,"), QString());
    EXPECT_EQ(grid.maxCols(), 3);
    EXPECT_EQ(view.selectText().simplified(),
              QStringLiteral("Select K.no個人, K.sa個人, K.sz個人 From ms個人 K Order By K.no個人"))
        << "a field list stores no SQL of its own";
    // Resetting to 0 matters because the variable still holds 2 from the earlier lookup; a lookup
    // that wrote nothing would otherwise be hard to tell apart.
    col = 0;
    view.helper().StFdCr(QStringLiteral("sk担当"), col);
    EXPECT_EQ(col, 3) << "the qualifier is dropped";
}

TEST_F(ListSetUp, kind11LeavesOneBlankActiveRow)
{
    startWith(0);
    view.cOn(QStringLiteral("Select no個人, sz個人 From ms個人"), QString(), 11);
    EXPECT_TRUE(view.blankRowAfterFill());
    EXPECT_EQ(view.MaxRows(), 1);
    EXPECT_EQ(view.ActiveRow(), 1);
    // The blank row is already recorded as current, so a click on it would not count as a new
    // selection.
    EXPECT_EQ(view.helper().nTmpRow, 1);
    EXPECT_TRUE(events.taken().isEmpty()) << "no event for the program's own row";
}

TEST_F(ListSetUp, rowSelectionAsksTheHostOnceAndARefusalKeepsTheRow)
{
    startWith(5);
    view.cOn(QStringLiteral("Select no個人, sz個人 From ms個人"));
    std::int16_t next = 0;
    view.dbRtSLC(QString(), false, next);
    platform::spread::SpreadEvents &grid = *view.GtObject().events();

    // The arguments are column, then row. This is also the first check of the events, so the
    // single entry shows that reading five rows selected none of them.
    grid.Click(1, 2);
    EXPECT_EQ(events.taken(), QStringList{QStringLiteral("eSlct 2")});
    EXPECT_EQ(view.helper().nTmpRow, 2);
    grid.Click(2, 2);
    EXPECT_TRUE(events.taken().isEmpty()) << "the current row again";
    grid.Click(1, 0);
    EXPECT_TRUE(events.taken().isEmpty()) << "the header row";

    events.refuse = true;
    bool cancel = false;
    // The arguments give the old cell and then the new one, so this moves from row 2 to row 4. The
    // host is asked about row 4 first, and its refusal comes back through cancel.
    grid.LeaveCell(1, 2, 1, 4, cancel);
    EXPECT_TRUE(cancel) << "the grid stays on its cell";
    EXPECT_EQ(view.helper().nTmpRow, 2);
    EXPECT_EQ(events.taken(), QStringList{QStringLiteral("eSlct 4")});
}

TEST_F(ListSetUp, whileBusyOnlyTheClickStillRaisesItsEvent)
{
    startWith(5);
    view.cOn(QStringLiteral("Select no個人, sz個人 From ms個人"));
    view.GtObject().setMaxRows(5);
    view.spAct(QStringLiteral("参照条件"));
    // The Enter key carries no row, so its event reports the active one. That is why "eDblClick 2"
    // is expected from the key next to "eDblClick 3" from the mouse.
    view.setActiveRow(2);
    platform::spread::SpreadEvents &grid = *view.GtObject().events();
    auto everything = [&] {
        grid.DblClick(1, 3);
        int enter = 13;
        grid.KeyDown(enter, 0);
        grid.RightClick(0, 1, 3, 0, 0);
        grid.TopLeftChange(1, 1, 1, 2);
        grid.AfterUserSort(1);
        // The click comes last because it changes the current row. In the second run the sort has
        // just selected row 1, so clicking row 3 is a change again, although the busy run had
        // already left row 3 current.
        grid.Click(1, 3);
    };
    Sys::bBusy = true;
    everything();
    Sys::bBusy = false;
    EXPECT_EQ(events.taken(), QStringList{QStringLiteral("eSlct 3")});

    everything();
    const QStringList raised = events.taken();
    EXPECT_EQ(raised, (QStringList{QStringLiteral("eDblClick 3"), QStringLiteral("eDblClick 2"), QStringLiteral("eRightClick"),
                                   QStringLiteral("eTpLftCng 1,2"), QStringLiteral("eAftSrt"), QStringLiteral("eSlct 1"),
                                   QStringLiteral("eSlct 3")}));
}

TEST_F(ListSetUp, aHeaderRightClickAsksForANarrowingConditionOnlyOnceAskedTo)
{
    startWith(0);
    view.cOn(QStringLiteral("Select no個人, sz個人 From ms個人"));
    int asked = 0;
    // Stands in for the input dialog and always answers with a text containing a quote, so the
    // test can follow that quote into the condition.
    view.helper().askFilter = [&](const QString &) {
        ++asked;
        return std::optional<QString>(QStringLiteral("o'k"));
    };
    platform::spread::SpreadEvents &grid = *view.GtObject().events();
    grid.RightClick(0, 2, 0, 0, 0);
    EXPECT_EQ(asked, 0);
    view.spAct(QStringLiteral("参照条件"));
    grid.RightClick(0, 2, 0, 0, 0);
    EXPECT_EQ(asked, 1);
    const QStringList raised = events.taken();
    // One event after two right clicks also shows that the first, made before "参照条件", raised
    // nothing.
    ASSERT_EQ(raised.size(), 1);
    EXPECT_TRUE(raised.at(0).startsWith(QStringLiteral("ePopSQ "))) << raised.at(0).toStdString();
    // The typed o'k arrives in upper case with its quote doubled.
    EXPECT_TRUE(raised.at(0).contains(QStringLiteral("O''K"))) << "typed text stays a literal";
}

TEST_F(ListSetUp, accessorsReadNothingBeforeStartUp)
{
    startWith(3);
    view.cOn(QStringLiteral("Select no個人, sz個人 From ms個人"));
    std::int16_t next = 0;
    view.dbRtSLC(QString(), false, next);
    // The three rows are already loaded, so the zeros and the empty text come from the flag alone;
    // once it is set again, the rows are still there.
    Sys::bRun = false;
    EXPECT_EQ(view.MaxRows(), 0);
    EXPECT_EQ(view.MaxCols(), 0);
    EXPECT_EQ(view.ActiveRow(), 0);
    EXPECT_EQ(view.CoLsWd(), QString());
    Sys::bRun = true;
    EXPECT_EQ(view.MaxRows(), 3);
    EXPECT_EQ(core::CStr(view.GetText(QStringLiteral("sz個人"), 2)), QStringLiteral("人2"));
    // An unknown field name reads as empty text and raises no error.
    EXPECT_EQ(core::CStr(view.GetText(QStringLiteral("unknown"), 2)), QString());
    // SetText takes the column first and GetTextRC the row first, so (2, 3) here and (3, 2) below
    // mean the same cell.
    view.SetText(2, 3, QStringLiteral("x"));
    EXPECT_EQ(core::CStr(view.GetTextRC(3, 2)), QStringLiteral("x"));
}

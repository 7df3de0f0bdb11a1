// The search list's extraction: pages and the F4 binding, the header narrowing joined to the
// conditions, the pick list's order over the sort menu, hostile values that stay literals,
// "初期化", and what follows a fetch (events, graphs).
#include "tests/windows/Fs10TestSupport.h"

#include "search/uJkn.h"
#include "search/uLtJ.h"

#include "grids/uKoh.h"

#include "platform/spread/SpreadGrid.h"
#include "platform/spread/SpreadView.h"

#include "data/zClt.h"

#include "core/Sys.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>

namespace fs10test {
namespace {

using namespace Qt::StringLiterals;

// Adds two ways to reach the list to the window fixture: reading the condition text it last used,
// and narrowing by a header click. The tests mostly compare the listed numbers with a plain query
// on the same table, so expected rows follow the test data.
class Fs10Extract : public Fs10Test {
protected:
    // The list's WHERE text of its last extraction.
    QString listWhere()
    {
        // The text comes back through the pointer; a list without conditions leaves it to spAct
        // what is written there.
        QString where;
        window->list().spAct(u"抽出条件"_s, &where);
        return where;
    }
    // A right click on the caption of list column `col` with `typed` answered in the narrowing box.
    void narrow(int col, const QString &typed)
    {
        // Both hooks must be set before the click, since the handler asks at once. `typed` is
        // captured by value because the hook stays in the helper after this method returns.
        window->list().helper().askFilter = [typed](const QString &) { return std::optional<QString>(typed); };
        window->list().helper().switchIme = [](std::int16_t) {};
        QHeaderView &header = *window->list().GtObject().view().horizontalHeader();
        // Columns count from 1 and header sections from 0, so column 2 is section 1. The point is
        // the middle of the caption, clear of the edges between sections.
        const QPoint at(header.sectionViewportPosition(col - 1) + header.sectionSize(col - 1) / 2, header.height() / 2);
        QContextMenuEvent click(QContextMenuEvent::Mouse, at, header.viewport()->mapToGlobal(at));
        // sendEvent runs the handlers before it returns, so the caller can check the rows straight
        // away.
        QApplication::sendEvent(header.viewport(), &click);
    }
};

const QString kAll = u"Select no個人 From ms個人 Order By no個人"_s;

// 420 rows at 200 a page give pages of 200, 200 and 20. The steps go forward to the end, one page
// back, and then start over.
TEST_F(Fs10Extract, PagesMoveOnAndF4MeansNextWhileRowsAreLeft)
{
    // Set before the window opens, because the menu caption checked below already shows this
    // number.
    zClt::instance().nKmx = 200;
    windows::Fs10 &shown = open();
    const std::vector<int> all = numbersOf(kAll);
    // The slices below reach up to row 420, so another count must stop the test before the
    // iterators run past the end.
    ASSERT_EQ(all.size(), 420u);
    EXPECT_EQ(shown.menuItem(u"mnSelc"_s, 1)->text(), u"次の ２００件 (&N)"_s);
    // Drops the calls made while opening, so that the last check sees those of the five steps
    // alone.
    takeCalls();

    // Item 0 fetches the first page, 1 the next and 2 the previous. F4 stands for 5.1 while a next
    // page exists; on the page starting at 400 none does, and it returns to 5.0.
    const struct {
        int group, item;
        std::size_t first, count;
        bool next, previous;
        const char *f4;
    } steps[] = {
        {5, 0, 0, 200, true, false, "5.1"},  {5, 1, 200, 200, true, true, "5.1"}, {5, 1, 400, 20, false, true, "5.0"},
        {5, 2, 200, 200, true, true, "5.1"}, {5, 0, 0, 200, true, false, "5.1"},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.first);
        shown.fnMenu(s.group, s.item);
        // The page as a half-open range: 400 and 20 give the positions 400 to 419.
        const std::vector<int> expected(all.begin() + long(s.first), all.begin() + long(s.first + s.count));
        EXPECT_EQ(listedNumbers(), expected);
        EXPECT_EQ(itemEnabled(u"mnSelc"_s, 1), s.next);
        EXPECT_EQ(itemEnabled(u"mnSelc"_s, 2), s.previous);
        EXPECT_EQ(keyCommand(u"F4"_s), QString::fromUtf8(s.f4));
        EXPECT_EQ(key(u"F4"_s)->caption, s.next ? u"F4 再抽出"_s : u"F4 抽出"_s);
        EXPECT_EQ(shown.dataState(), 2);
    }
    // Seven calls for five steps: a new extraction calls both events, paging only the second, so
    // 2+1+1+1+2.
    EXPECT_EQ(joined(takeCalls()), "eBfrSelect|eAftrSelect|eAftrSelect|eAftrSelect|eAftrSelect|eBfrSelect|eAftrSelect");
}

TEST_F(Fs10Extract, EverythingOnOnePageLeavesBothPagingItemsOffAndTheSummaryInTheStatus)
{
    windows::Fs10 &shown = open();
    // The leading star asks for "contains", which becomes Like '%山%' in the query below.
    setCondition(2, u"* 山"_s);
    shown.fnMenu(5, 0);
    EXPECT_EQ(listedNumbers(), numbersOf(u"Select no個人 From ms個人 Where sz個人 Like '%山%' Order By no個人"_s));
    EXPECT_FALSE(itemEnabled(u"mnSelc"_s, 1));
    EXPECT_FALSE(itemEnabled(u"mnSelc"_s, 2));
    EXPECT_EQ(keyCommand(u"F4"_s), u"5.0"_s);
    // Only the end is compared, because the count of rows stands before the conditions.
    EXPECT_TRUE(panelTexts().last().endsWith(u"  抽出条件 : お名前 '山' を含む"_s)) << panelTexts().last().toStdString();
    for (int item : {0, 1, 2}) {
        EXPECT_TRUE(itemEnabled(u"mnFile"_s, item)) << item;
        EXPECT_TRUE(itemEnabled(u"mnList"_s, item)) << item;
    }
}

// F4 while a value is still being typed takes that value.
TEST_F(Fs10Extract, AValueStillBeingTypedCountsForF4)
{
    windows::Fs10 &shown = open();
    platform::spread::SpreadGrid *grid = nullptr;
    shown.conditions().GtObject(grid);
    // Column 5, row 2 here is the model's row 1, column 4 below: the grid names the column first
    // and counts from 1, the model names the row first and counts from 0.
    grid->setActiveCell(5, 2);
    grid->view().edit(grid->model().index(1, 4));
    QLineEdit *editor = nullptr;
    // The view may hold other line edits, so only a visible one is taken as the open editor.
    for (QLineEdit *each : grid->view().findChildren<QLineEdit *>()) {
        if (each->isVisible())
            editor = each;
    }
    ASSERT_NE(editor, nullptr);
    // The text is in the editor only: no key or change of cell has handed it to the grid, so the
    // extraction itself has to fetch it.
    editor->setText(u"* 山"_s);
    shown.fnMenu(5, 0);
    EXPECT_EQ(listWhere(), u"( K.sz個人 Like '%山%' )"_s);
    EXPECT_TRUE(panelTexts().last().endsWith(u"抽出条件 : お名前 '山' を含む"_s)) << panelTexts().last().toStdString();
}

TEST_F(Fs10Extract, NoRowsEmptiesTheListAndStillCountsAsAnExtraction)
{
    windows::Fs10 &shown = open();
    // A full list first, so that the empty one below shows the rows were removed and not merely
    // never fetched.
    shown.fnMenu(5, 0);
    setCondition(1, u"> 99999"_s);
    shown.fnMenu(5, 0);
    EXPECT_TRUE(listedNumbers().empty());
    EXPECT_EQ(shown.dataState(), 2);
    EXPECT_FALSE(itemEnabled(u"mnSelc"_s, 1));
    EXPECT_EQ(panelTexts().last(), u"対象がありません  抽出条件 : 登録 99999 より大きい"_s);
}

// After F4 the status says how many rows were read (and that more are left for the next page),
// then the conditions that chose them; with no condition typed, the count alone.
TEST_F(Fs10Extract, TheStatusSaysHowManyRowsWereReadThenTheConditions)
{
    const QString everyone = u"Select no個人 From ms個人 Order By no個人"_s;
    const QString yama = u"Select no個人 From ms個人 Where sz個人 Like '%山%' Order By no個人"_s;
    // Counted from the table, so the expected texts follow the test data instead of fixed numbers.
    const qint64 all = qint64(numbersOf(everyone).size());
    const qint64 found = qint64(numbersOf(yama).size());
    // With 30 rows or fewer, the second case would have nothing left over and its notice would not
    // be due.
    ASSERT_GT(all, 30);
    ASSERT_GT(found, 0);
    const struct {
        QString condition;  // お名前
        std::int32_t pageSize;
        QString status;
    } cases[] = {
        {QString(), 500, grids::fullWidthCount(all) + u"件  抽出されました"_s},
        {QString(), 30, u"３０件  抽出されました  対象が抽出最大件数を超えています"_s},
        {u"* 山"_s, 500, grids::fullWidthCount(found) + u"件  抽出されました  抽出条件 : お名前 '山' を含む"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.status.toStdString());
        // The page size is set before each window opens, and the window is closed after each case,
        // so no condition or list carries over.
        zClt::instance().nKmx = c.pageSize;
        windows::Fs10 &shown = open();
        setCondition(2, c.condition);
        shown.fnMenu(5, 0);
        EXPECT_EQ(panelTexts().last(), c.status);
        closeWindow();
    }
}

// The header's condition goes in parentheses, after the conditions with " And ".
TEST_F(Fs10Extract, AHeaderNarrowingJoinsTheConditionsInParentheses)
{
    // The header's part begins with a blank of its own. After " And " this gives the two blanks in
    // the second case, and the text is compared exactly.
    const struct {
        const char *condition;
        const char *where;
    } cases[] = {
        {"", " (K.sz個人 Like '%山%' )"},
        {"> 1100", "( K.no個人>1100 ) And  (K.sz個人 Like '%山%' )"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.condition);
        windows::Fs10 &shown = open();
        if (*c.condition)
            setCondition(1, QString::fromUtf8(c.condition));
        takeCalls();
        // No menu command follows: the narrowing alone must run the extraction, with both events.
        narrow(2, u"山"_s);
        EXPECT_EQ(listWhere(), QString::fromUtf8(c.where));
        EXPECT_EQ(joined(takeCalls()), "eBfrSelect|eAftrSelect");
        EXPECT_EQ(shown.dataState(), 2);
        // The list's condition text is run as part of a real query, so it must be valid SQL and
        // also choose the same rows. Removing "K." leaves plain column names, which are valid
        // beside the alias.
        QString sql = u"Select no個人 From ms個人 K Where "_s + QString::fromUtf8(c.where) + u" Order By no個人"_s;
        EXPECT_EQ(listedNumbers(), numbersOf(sql.replace(u"K."_s, QString())));
        closeWindow();
    }
}

// Typed values reach the statement only as literals: the rows are those holding the text.
TEST_F(Fs10Extract, HostileConditionsAndHeaderValuesChangeNoStatement)
{
    windows::Fs10 &shown = open();
    const std::vector<int> none;
    // Each value means something in SQL when it is not quoted: a quote ends a literal, % and _
    // match other characters, ? is a placeholder, ; ends a statement. As plain text they occur in
    // no name, so any listed row means the value took effect.
    const char *values[] = {"x' Or '1'='1", "%", "_", "?", ";", "1 Or 1=1"};
    for (const char *value : values) {
        SCOPED_TRACE(value);
        const QString typed = QString::fromUtf8(value);
        // Clears before each half, so the condition and the header are tried separately.
        shown.fnMenu(5, 4);
        setCondition(2, u"* "_s + typed);
        shown.fnMenu(5, 0);
        EXPECT_EQ(listedNumbers(), none) << listWhere().toStdString();
        shown.fnMenu(5, 4);
        narrow(2, typed);
        EXPECT_EQ(listedNumbers(), none) << listWhere().toStdString();
    }
    // A number column takes a whole number only: anything else narrows nothing.
    shown.fnMenu(5, 4);
    // The list was just emptied, so zero rows show that the refused value fetched nothing.
    narrow(1, u"1 Or 1=1"_s);
    EXPECT_EQ(shown.list().MaxRows(), 0);
    // The counterpart: a whole number in the same column does narrow, so the zero above is not a
    // header that ignores every value.
    narrow(1, u"1002"_s);
    EXPECT_EQ(listedNumbers(), std::vector<int>{1002});
    // Not Indexed makes SQLite count in the table itself. All 420 rows must still be there after
    // every value has been tried.
    EXPECT_EQ(read(u"Select Count(*) From ms個人 Not Indexed"_s), u"420"_s);
}

// A query pick list fills the host's own placeholder only: a "?" typed into a condition is data.
TEST_F(Fs10Extract, AQuestionMarkTypedIntoAConditionIsNotThePickListsPlaceholder)
{
    script.sJK1 = u"Select sz勤務先 From ms個人 Where no個人<1003 Order By no個人"_s;
    windows::Fs10 &shown = open();
    ASSERT_EQ(shown.pickList().listKind(), search::uLtJ::Query);
    shown.pickList().setILstNdx(0);
    // The question mark stands in brackets inside a quoted literal, the form the condition takes
    // in the check below. AdWhr works on this variable directly, so it shows whether the pick list
    // replaced it.
    QString probe = u"K.sz個人 Like '%[?]%'"_s;
    shown.pickList().AdWhr(probe);
    EXPECT_FALSE(probe.contains(u"会社"_s)) << "the pick list filled a \"?\" inside a literal: " << probe.toStdString();
    setCondition(2, u"* ?"_s);
    shown.fnMenu(5, 0);
    EXPECT_EQ(listWhere(), u"( K.sz個人 Like '%[?]%' )"_s);
    EXPECT_TRUE(listedNumbers().empty());
}

// The pick list's order wins over the sort menu; without either the first column orders the list.
TEST_F(Fs10Extract, ThePickListsOrderWinsOverTheSortMenu)
{
    // The reading alone leaves rows with equal readings in no fixed order, so the number is added
    // as a second key.
    const QString byReading = u"Select no個人 From ms個人 Where no個人<1010 Order By sa個人, no個人"_s;
    const QString backwards = u"Select no個人 From ms個人 Where no個人<1010 Order By no個人 Desc"_s;
    const QString byNumber = u"Select no個人 From ms個人 Where no個人<1010 Order By no個人"_s;
    // An entry in sJK2 holds caption, condition and order between bars. Sort items count from 0,
    // so item 1 is K.sa個人; -1 chooses none. The first case triggers a sort item too, so that both
    // orders compete.
    const struct {
        const char *what;
        QString sJK1, sJK2, sSrt;
        int sortItem;
        QString expected;
    } cases[] = {
        {"pick list over sort menu", u"@"_s, u"逆順|K.no個人<1010|K.no個人 Desc"_s, u"K.sa個人"_s, 0, backwards},
        {"sort menu", QString(), QString(), u"K.no個人,K.sa個人"_s, 1, byReading},
        {"neither", QString(), QString(), QString(), -1, byNumber},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        script.sJK1 = c.sJK1;
        script.sJK2 = c.sJK2;
        script.sSrt = c.sSrt;
        windows::Fs10 &shown = open();
        if (c.sortItem >= 0)
            shown.menuArray(u"mnSort"_s)->item(c.sortItem)->trigger();
        // The pick list entry brings its own limit of 1010; the other cases have to type it to get
        // the same rows.
        if (c.sJK1.isEmpty())
            setCondition(1, u"< 1010"_s);
        shown.fnMenu(5, 0);
        EXPECT_EQ(listedNumbers(), numbersOf(c.expected)) << shown.list().selectText().toStdString();
        closeWindow();
    }
}

// "初期化" empties conditions and list but keeps the data state and what F4 means.
TEST_F(Fs10Extract, ClearingKeepsTheDataStateAndTheF4Binding)
{
    zClt::instance().nKmx = 200;
    windows::Fs10 &shown = open();
    setCondition(2, u"* 山"_s);
    shown.fnMenu(5, 0);
    shown.fnMenu(5, 0);
    // Without the condition more than 200 rows match, so this extraction leaves a next page and
    // binds F4 to 5.1, the state that clearing must keep.
    setCondition(2, QString());
    shown.fnMenu(5, 0);
    ASSERT_EQ(keyCommand(u"F4"_s), u"5.1"_s);
    // Typed but not extracted, so that the clearing has a value to empty.
    setCondition(2, u"* 山"_s);
    shown.fnMenu(5, 4);
    EXPECT_EQ(shown.list().MaxRows(), 0);
    QString op, value, description;
    shown.conditions().GetText(2, op, value, description);
    EXPECT_TRUE(value.isEmpty());
    EXPECT_EQ(shown.dataState(), 2);
    EXPECT_EQ(keyCommand(u"F4"_s), u"5.1"_s);
}

TEST_F(Fs10Extract, ADoubleClickAndARightClickReachTheControllerWhichMayKeepThePopupShut)
{
    windows::Fs10 &shown = open();
    shown.fnMenu(5, 0);
    takeCalls();
    platform::spread::SpreadGrid &grid = shown.list().GtObject();
    // Column 1, row 3: the controller is handed the row, hence "eKohSlc 3".
    grid.events()->DblClick(1, 3);
    EXPECT_EQ(joined(takeCalls()), "eKohSlc 3");

    QMenu &popup = *shown.subMenu(u"mnSelc"_s, 6);
    // The controller is told of the click both times; its answer decides only whether the popup
    // opens. Hiding it at the end of each round keeps one round from affecting the next.
    for (bool shut : {true, false}) {
        script.keepPopupShut = shut;
        grid.events()->RightClick(0, 1, 2, 0, 0);
        EXPECT_EQ(joined(takeCalls()), "eRightClick");
        EXPECT_EQ(popup.isVisible(), !shut);
        popup.hide();
    }
}

TEST_F(Fs10Extract, GraphTextsPrepareTheirColumnsAtTheOpening)
{
    script.sSQ = u"Select K.no個人, K.sz個人, K.bo年賀 From ms個人 K"_s;
    // The graph text becomes "HK.sz個人.bo年賀": the HK of the first part, followed by the second
    // part. The columns it names are in the query above.
    script.sGrp = u"no個人.HK.x|sz個人.bo年賀"_s;
    windows::Fs10 &letters = open();
    EXPECT_EQ(letters.graphText(), u"HK.sz個人.bo年賀"_s);
    EXPECT_FALSE(letters.menuItem(u"mnView"_s, 7)->isVisible());
    // The graph text is prepared at the opening, so a new one needs a new window.
    closeWindow();

    script.sGrp = u"*.10.bo年賀"_s;
    windows::Fs10 &bars = open();
    EXPECT_EQ(bars.graphText(), u"*.10.bo年賀"_s);
    EXPECT_TRUE(bars.menuItem(u"mnView"_s, 7)->isVisible());
    // The 10 is the middle part of "*.10.bo年賀"; this form also shows the view menu's item 7, which
    // the letter form leaves hidden.
    EXPECT_EQ(bars.list().nGrpTn(), 10);
}

}  // namespace
}  // namespace fs10test

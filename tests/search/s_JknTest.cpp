// The condition value dialog: what the user's selection answers in each kind of list, the
// year-month lists across the century, the calendar's completions and day runs, the widths and
// rows kept per list, and the condition grid reaching the installed dialog.
#include "search/SharedLookupDialogs.h"
#include "search/YearMonthList.h"
#include "search/s_Jkn.h"
#include "search/s_Snsh.h"
#include "search/uJkn.h"

#include "tests/search/LookupTestSupport.h"
#include "tests/support/QtPrinters.h"

#include "data/zClt.h"
#include "shell/TwipsGeometry.h"

#include "platform/spread/SpreadView.h"
#include "platform/win/Twips.h"

#include "core/Messages.h"
#include "core/Sys.h"
#include "tests/support/FullDisk.h"
#include "tests/support/Waits.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;

namespace search {
// GoogleTest finds this through the namespace of its argument, so it has to stand in search beside
// ConditionAnswer; elsewhere a failed comparison would print raw bytes. The quotes make an empty
// value or a stray blank visible.
inline void PrintTo(const ConditionAnswer &answer, std::ostream *out)
{
    *out << '"' << answer.value.toStdString() << "\" \"" << answer.name.toStdString() << "\" " << answer.op.toStdString();
}
}  // namespace search
using search::ConditionAnswer;
using search::s_Jkn;

namespace {

// The Order By fixes which row holds which code: row 1 is a, row 2 is b and so on, and the tests
// click by those numbers. The two field names, joined by a comma, are also the key under which the
// widths of this list are stored.
const QString kStaffList = QStringLiteral("Select sk担当, sz担当 From ms担当 Order By sk担当");

// What the user does in the shown dialog: rows clicked (a negative row adds it with Ctrl, a row
// above 100 extends to row - 100 with Shift), then OK or Cancel.
struct Clicks {
    // Rows count from 1 and are clicked in the order given. {2, -5} is a plain click on row 2 and
    // a Ctrl-click on row 5; {2, 104} stretches from row 2 to row 4. A plain click drops what was
    // selected before, so it comes first.
    std::vector<int> rows;
    bool confirm = true;
};

// Fixture for the single shared s_Jkn dialog, with a database behind it. A test prepares a list or
// a date with one of the fnSet calls (setUpStaff wraps the one for the staff), then lets act or
// pick show the dialog, work it and return the answer. The preparing call comes before each
// showing, because Act hands its answer out and closes the dialog.
class ValueDialog : public query_test::QueryTest {
protected:
    void SetUp() override
    {
        // Twenty rows, codes a to t with the names A to T, so the name expected for a code is its
        // capital.
        QStringList staff;
        for (int i = 0; i < 20; ++i)
            staff << QStringLiteral("Insert Into ms担当 (sk担当, sz担当) Values ('%1', '%2')")
                         .arg(QChar(u'a' + i))
                         .arg(QChar(u'A' + i));
        // The staff are read from the main database and from its local copy.
        const QStringList local = staff;
        // These are appended after local was copied, so local holds the staff rows alone and the
        // tx tables belong to the other list of statements. They start empty; each test inserts
        // the rows it needs.
        staff << QStringLiteral("Create Table tx月 (sa年月 Text(5), sa請求月 Text(5))")
              << QStringLiteral("Create Table tx値 (sk値 Text(20), sz値 Text(20))")
              << QStringLiteral("Create Table tx区分 (sb区分 Text(5), sz区分 Text(10))")
              << QStringLiteral("Create Table tx日 (dy日 DateTime)");
        start(query_test::Naming::Prefixed, query_test::Main::New, local, staff);
        search::installSharedDialogs();
        services::setPopupMenus(&menus);
    }
    // The dialogs are single instances that would carry their state into the next test, so they
    // are unloaded. The menu pointer refers to a member of this fixture and has to be cleared
    // before the fixture is destroyed.
    void TearDown() override
    {
        s_Jkn::unload();
        search::s_Snsh::unload();
        services::setPopupMenus(nullptr);
        search::setConditionValueDialogSource(nullptr);
    }

    s_Jkn &dialog() { return s_Jkn::instance(); }

    void clickRow(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        platform::spread::SpreadGrid &grid = *dialog().grid();
        // cellRect answers in the grid's coordinates, while the mouse event goes to the viewport
        // of the inner view, so the point is mapped from one to the other.
        const QPoint at = grid.view().viewport()->mapFrom(&grid, grid.cellRect(1, row).center());
        QTest::mouseClick(grid.view().viewport(), Qt::LeftButton, modifiers, at);
    }

    // Shows the prepared dialog, lets the action act on it and returns the answer.
    ConditionAnswer act(const std::function<void(s_Jkn &)> &action, bool *ok = nullptr)
    {
        // Armed before Act, which returns when the action has closed the dialog. The finder asks
        // exists() first and gives nullptr while there is no dialog to act on.
        testing_support::whenShown([] { return s_Jkn::exists() ? &s_Jkn::instance() : nullptr; },
                                   [action](QWidget &w) { action(static_cast<s_Jkn &>(w)); });
        ConditionAnswer answer;
        bool confirmed = false;
        dialog().Act(0, 0, 0, answer, confirmed);
        if (ok)
            *ok = confirmed;
        return answer;
    }

    // Turns the coded rows into clicks and ends with button 0 for OK or button 1 for Cancel.
    // clicks is captured by value, so the action does not depend on the caller's temporary.
    ConditionAnswer pick(const Clicks &clicks, bool *ok = nullptr)
    {
        return act(
            [this, clicks](s_Jkn &d) {
                for (int row : clicks.rows) {
                    if (row < 0)
                        clickRow(-row, Qt::ControlModifier);
                    else if (row > 100)
                        clickRow(row - 100, Qt::ShiftModifier);
                    else
                        clickRow(row);
                }
                d.button(clicks.confirm ? 0 : 1)->click();
            },
            ok);
    }

    // Returns the ok flag of fnSetDB: whether there is something to show or to answer. found tells
    // the narrower case, that current was itself a code and the answer is ready without showing
    // the dialog. That needs explicitRequest to be false; with the default of true the list is
    // offered even for a known code.
    bool setUpStaff(int kind, const QString &current = QString(), bool explicitRequest = true,
                    bool *found = nullptr)
    {
        bool ok = false, match = false;
        dialog().fnSetDB(kStaffList, current, match, false, kind, explicitRequest, ok);
        if (found)
            *found = match;
        return ok;
    }

    // Reads the first column from row 1, as row 0 is the header. Hidden rows are not skipped here.
    QStringList listed() const
    {
        QStringList rows;
        platform::spread::SpreadGrid &grid = *s_Jkn::instance().grid();
        for (int row = 1; row <= grid.maxRows(); ++row)
            rows << grid.text(1, row);
        return rows;
    }

    // Stands in for the right-click menu. A test sets next to the entry to be chosen, 0 to save
    // the widths and 1 to restore them, and shownGroups keeps which menus were asked for.
    lookup_test::ScriptedMenus menus;
};

TEST_F(ValueDialog, selectionsBecomeTheValueTheNameAndTheOperatorByTheKindOfList)
{
    // In a code list a single unbroken run becomes a range: rows 2 to 4 give b - d with ~. With a
    // separate row added, as in 2, 3 and 5, each value is written out and the operator is a comma.
    // A plain list writes out each value in both cases. The names are shortened to runs in either
    // kind, so b, c, e is named B - C, E.
    const struct {
        int kind;
        std::vector<int> rows;
        const char *value;
        const char *name;
        const char *op;
    } cases[] = {
        {s_Jkn::CodeList, {2}, "b", "B", "="},
        {s_Jkn::CodeList, {2, -5}, "b, e", "B, E", ","},
        {s_Jkn::CodeList, {2, 104}, "b - d", "B - D", "~"},
        {s_Jkn::CodeList, {2, -3, -5}, "b, c, e", "B - C, E", ","},
        {s_Jkn::PlainList, {2}, "b", "B", "="},
        {s_Jkn::PlainList, {2, -5}, "b, e", "B, E", ","},
        {s_Jkn::PlainList, {2, 104}, "b, c, d", "B - D", ","},
        {s_Jkn::PlainList, {2, -3, -5}, "b, c, e", "B - C, E", ","},
        // A single choice answers the row the user is on, its text as the name.
        {s_Jkn::SingleChoice, {4}, "d", "d", "="},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("kind %1, %2 rows, %3").arg(c.kind).arg(c.rows.size()).arg(c.value).toStdString());
        ASSERT_TRUE(setUpStaff(c.kind));
        bool ok = false;
        const ConditionAnswer answer = pick({c.rows}, &ok);
        EXPECT_TRUE(ok);
        EXPECT_EQ(answer.value, QString::fromUtf8(c.value));
        EXPECT_EQ(answer.name, QString::fromUtf8(c.name));
        EXPECT_EQ(answer.op, QString::fromUtf8(c.op));
    }
}

// The answer has to come from the row the user was on before OK moves the list back to row 1. Read
// after that move, it would be a instead of c.
TEST_F(ValueDialog, okWithNothingSelectedAnswersTheRowTheUserIsOnNotTheFirst)
{
    ASSERT_TRUE(setUpStaff(s_Jkn::CodeList));
    // The second Ctrl-click takes row 3 out of the selection and leaves the user on it.
    const ConditionAnswer answer = pick({{3, -3}});
    ASSERT_EQ(dialog().grid()->activeRow(), 1);  // OK puts the list back on its first row
    EXPECT_EQ(answer.value, u"c");
    EXPECT_EQ(answer.name, u"C");
    EXPECT_EQ(answer.op, u"=");
}

TEST_F(ValueDialog, enterAndDoubleClickAnswerEscapeAndCancelDoNot)
{
    ASSERT_TRUE(setUpStaff(s_Jkn::CodeList));
    ConditionAnswer answer = act([this](s_Jkn &d) {
        clickRow(5);
        // The key goes to the inner view, where the user's keys arrive after a click on a row, and
        // has to answer as OK does.
        QTest::keyClick(&d.grid()->view(), Qt::Key_Return);
    });
    EXPECT_EQ(answer.value, u"e");

    ASSERT_TRUE(setUpStaff(s_Jkn::CodeList));
    answer = act([this](s_Jkn &d) {
        platform::spread::SpreadGrid &grid = *d.grid();
        const QPoint at = grid.view().viewport()->mapFrom(&grid, grid.cellRect(1, 6).center());
        // A real double click sends a plain click first, which selects the row; the double click
        // then answers it without OK.
        QTest::mouseClick(grid.view().viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(grid.view().viewport(), Qt::LeftButton, Qt::NoModifier, at);
    });
    EXPECT_EQ(answer.value, u"f");

    for (const bool escape : {true, false}) {
        ASSERT_TRUE(setUpStaff(s_Jkn::CodeList));
        // Starts true, so the check after the showing proves that the cancelled dialog wrote
        // false.
        bool ok = true;
        act(
            [this, escape](s_Jkn &d) {
                clickRow(2);
                if (escape)
                    QTest::keyClick(&d.grid()->view(), Qt::Key_Escape);
                else
                    d.button(1)->click();
            },
            &ok);
        EXPECT_FALSE(ok) << (escape ? "Escape" : "Cancel");
        EXPECT_FALSE(dialog().bAnsOk);
    }
}

TEST_F(ValueDialog, anExactCodeAnswersWithoutTheDialogUnlessAskedExplicitly)
{
    bool found = false;
    ASSERT_TRUE(setUpStaff(s_Jkn::CodeList, QStringLiteral("c"), false, &found));
    EXPECT_TRUE(found);
    // No showing took place, so the answer is fetched with GetAns rather than through Act.
    const ConditionAnswer answer = dialog().GetAns();
    EXPECT_EQ(answer.value, u"c");
    EXPECT_EQ(answer.name, u"C");
    EXPECT_EQ(answer.op, u"=");

    // The same code as before, but asked for explicitly: the match is not reported and the list is
    // there to be shown.
    ASSERT_TRUE(setUpStaff(s_Jkn::CodeList, QStringLiteral("c"), true, &found));
    EXPECT_FALSE(found);
    // A value that is no code finds nothing either.
    ASSERT_TRUE(setUpStaff(s_Jkn::CodeList, QStringLiteral("c' Or '1'='1"), false, &found));
    // The quotes stay part of the text that is looked up. If they ended the literal, the Or would
    // hold for each row and found would be true.
    EXPECT_FALSE(found);
}

TEST_F(ValueDialog, actHandsTheAnswerOutOnceAndGetAnsKeepsIt)
{
    ASSERT_TRUE(setUpStaff(s_Jkn::CodeList));
    pick({{2}});
    // Act has passed the answer on and emptied it, so a second reader gets nothing, while bAnsOk
    // still tells that the last showing was confirmed.
    EXPECT_TRUE(dialog().GetAns().value.isEmpty());
    EXPECT_TRUE(dialog().bAnsOk);

    bool found = false;
    ASSERT_TRUE(setUpStaff(s_Jkn::CodeList, QStringLiteral("b"), false, &found));
    EXPECT_EQ(dialog().GetAns().value, u"b");
    // Read twice on purpose: unlike Act, GetAns leaves the answer in place.
    EXPECT_EQ(dialog().GetAns().value, u"b");
}

TEST_F(ValueDialog, anEmptyResultOrAFailingStatementLeavesNothingToShow)
{
    bool ok = true, found = false;
    // The statement is cut before its Order By so that the Where can be added in a valid place. No
    // staff member has the code zz, so the result has no rows.
    dialog().fnSetDB(kStaffList.left(kStaffList.indexOf(QStringLiteral(" Order"))) + QStringLiteral(" Where sk担当='zz'"),
                     QString(), found, false, s_Jkn::CodeList, true, ok);
    EXPECT_FALSE(ok);
    dialog().fnSetDB(QStringLiteral("Select sk担当 From no_such_table"), QString(), found, false, s_Jkn::CodeList, true,
                     ok);
    EXPECT_FALSE(ok);
    // Set back to true because the failing statement left it false; the empty statement has to
    // clear it by itself.
    ok = true;
    dialog().fnSetDB(QString(), QString(), found, false, s_Jkn::CodeList, true, ok);
    EXPECT_FALSE(ok);
}

TEST_F(ValueDialog, rowsWithoutAFirstValueAreHiddenAndCannotBeChosen)
{
    rows(QStringLiteral("Insert Into tx値 Values ('a', 'A')"));
    rows(QStringLiteral("Insert Into tx値 Values (Null, 'B')"));
    rows(QStringLiteral("Insert Into tx値 Values ('c', 'C')"));
    bool ok = false, found = false;
    // Sorting by the second column puts the row with the Null code between the other two, at row
    // 2, where a run from row 1 to row 3 has to pass over it.
    dialog().fnSetDB(QStringLiteral("Select sk値, sz値 From tx値 Order By sz値"), QString(), found, false,
                     s_Jkn::CodeList, true, ok);
    ASSERT_TRUE(ok);
    ASSERT_TRUE(dialog().grid()->rowHidden(2));
    // A Shift-click over the hidden row leaves it out: two separate rows.
    const ConditionAnswer answer = pick({{1, 103}});
    EXPECT_EQ(answer.value, u"a, c");
    EXPECT_EQ(answer.name, u"A, C");
    EXPECT_EQ(answer.op, u",");
}

TEST_F(ValueDialog, aListOfDatesAnswersFourDigitYears)
{
    // Both years lie outside 1930 to 2029, the span that two-digit years cover. Shortened to
    // 31/04/01 and 25/12/31 they would be read back as 1931 and 2025.
    rows(QStringLiteral("Insert Into tx日 Values (#2031/04/01#)"));
    rows(QStringLiteral("Insert Into tx日 Values (#1925/12/31#)"));
    bool ok = false, found = false;
    dialog().fnSetDB(QStringLiteral("Select dy日 From tx日 Order By dy日"), QString(), found, false, s_Jkn::PlainList,
                     true, ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(listed(), (QStringList{u"1925/12/31"_s, u"2031/04/01"_s}));
    const ConditionAnswer answer = pick({{1}});
    EXPECT_EQ(answer.value, u"1925/12/31");
}

TEST_F(ValueDialog, categoriesAndFixedListsShowTheirOwnCaptionsAndAnswerAsLists)
{
    for (const char *row : {"('x', 'X名')", "('y', 'Y名')", "('z', 'Z名')"})
        rows(QStringLiteral("Insert Into tx区分 Values ") + QString::fromUtf8(row));
    bool ok = false, found = false;
    // The call asks for a code list, yet the dialog settles on Categories for this field. The
    // answer shows the difference: the unbroken run x to z is written out as x, y, z with a comma
    // and not as a range, while its name is still shortened to X名 - Z名.
    dialog().fnSetDB(QStringLiteral("Select sb区分, sz区分 From tx区分"), QString(), found, false, s_Jkn::CodeList,
                     true, ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(dialog().iLstTy, s_Jkn::Categories);
    EXPECT_EQ(dialog().grid()->headerText(1, 0), u"区分");
    EXPECT_EQ(dialog().grid()->headerText(2, 0), u"区分名");
    ConditionAnswer answer = pick({{1, 103}});
    EXPECT_EQ(answer.value, u"x, y, z");
    EXPECT_EQ(answer.name, u"X名 - Z名");
    EXPECT_EQ(answer.op, u",");

    // The choices are the parts after the arrow, split at the commas. The blanks around the whole
    // text are dropped, so the last choice is C and not C with a blank behind it.
    dialog().fnSetRK(QStringLiteral(" sa区分⇒A,B,C "), ok);
    EXPECT_EQ(dialog().iLstTy, s_Jkn::FixedChoices);
    EXPECT_EQ(dialog().grid()->headerText(1, 0), u"区分");
    EXPECT_EQ(dialog().grid()->colWidth(1) > 0, true);
    EXPECT_EQ(listed(), (QStringList{u"A"_s, u"B"_s, u"C"_s}));
    answer = pick({{1, -3}});
    EXPECT_EQ(answer.value, u"A, C");
    EXPECT_EQ(answer.op, u",");

    // Without an arrow there are no choices and the list is empty, but the caption is still taken
    // from the field name.
    dialog().fnSetRK(QStringLiteral("sa区分"), ok);
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_EQ(dialog().grid()->headerText(1, 0), u"区分");
}

TEST_F(ValueDialog, relatedFieldsShareOneCaptionAndAThirdIsNeverJoined)
{
    // The relation ties the code field to the name field under the caption 担当. It is a global, so
    // it is cleared straight after the call, before an ASSERT could end the test and leave it set
    // for the next one.
    Sys::sFdRel = QStringLiteral("sk担当>sz担当:担当/");
    bool ok = false, found = false;
    dialog().fnSetDB(QStringLiteral("Select sk担当, sz担当, sz担当 As sz別名 From ms担当"), QString(), found, false,
                     s_Jkn::CodeList, true, ok);
    Sys::sFdRel.clear();
    ASSERT_TRUE(ok);
    platform::spread::GridCells::Span span;
    // Column 2 of the header is covered because the caption of column 1 spans both. The third
    // column selects the same field again under another name and has to keep a header cell of its
    // own.
    ASSERT_TRUE(dialog().grid()->isCovered(2, 0, span));
    EXPECT_EQ(dialog().grid()->headerText(1, 0), u"担当");
    EXPECT_FALSE(dialog().grid()->isCovered(3, 0, span));
}

// Year-months ------------------------------------------------------------------------------------

TEST_F(ValueDialog, yearMonthListsRunNewestFirstOrFromTheCurrentValueAcrossTheCentury)
{
    // Months missing between the oldest and the newest stored one are filled in, as 10/01 is in
    // the first case. With no current value the list runs newest first. A current value after the
    // oldest month and not past the newest turns it round: from 09/12 it runs up to 10/02. The
    // oldest month itself, or one past the newest, gives the newest-first list again. Years from
    // 30 on belong to the 1900s, so 99/12 comes before 00/01. With nothing stored there is the
    // single row 00/00.
    const struct {
        QStringList stored;
        const char *current;
        QStringList shown;
    } cases[] = {
        {{u"09/11"_s, u"10/02"_s, u"09/12"_s}, "", {u"10/02"_s, u"10/01"_s, u"09/12"_s, u"09/11"_s}},
        {{u"09/11"_s, u"10/02"_s}, "09/12", {u"09/12"_s, u"10/01"_s, u"10/02"_s}},
        {{u"09/11"_s, u"10/02"_s}, "09/11", {u"10/02"_s, u"10/01"_s, u"09/12"_s, u"09/11"_s}},
        {{u"09/11"_s, u"10/02"_s}, "10/03", {u"10/02"_s, u"10/01"_s, u"09/12"_s, u"09/11"_s}},
        {{}, "", {u"00/00"_s}},
        {{u"99/11"_s, u"00/02"_s}, "", {u"00/02"_s, u"00/01"_s, u"99/12"_s, u"99/11"_s}},
        {{u"98/12"_s, u"99/11"_s, u"00/02"_s, u"01/01"_s}, "00/01", {u"00/01"_s, u"00/02"_s, u"00/03"_s,
                                                                        u"00/04"_s, u"00/05"_s, u"00/06"_s,
                                                                        u"00/07"_s, u"00/08"_s, u"00/09"_s,
                                                                        u"00/10"_s, u"00/11"_s, u"00/12"_s,
                                                                        u"01/01"_s}},
        // A current value that is no year-month, however it is written, is left out.
        {{u"09/11"_s, u"09/12"_s}, "09/1' Or '1'='1", {u"09/12"_s, u"09/11"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored.join(u' ').toStdString() + " from " + c.current);
        // The table is emptied for each case, or the months of the case before would stretch the
        // run.
        rows(QStringLiteral("Delete From tx月"));
        for (const QString &month : c.stored)
            rows(QStringLiteral("Insert Into tx月 (sa年月) Values ('%1')").arg(month));
        bool ok = false;
        dialog().fnSetYmn(QString::fromUtf8(c.current), QStringLiteral("tx月"), QStringLiteral("sa年月"), ok);
        // True even when nothing is stored, since the row 00/00 is still there to be shown.
        EXPECT_TRUE(ok);
        EXPECT_EQ(listed(), c.shown);
        EXPECT_EQ(dialog().grid()->headerText(1, 0), u"年月");
    }
}

TEST_F(ValueDialog, yearMonthsReadTheRowsOwnColumnAndAnswerInCodeForm)
{
    rows(QStringLiteral("Insert Into tx月 (sa年月, sa請求月) Values ('05/01', '99/12')"));
    rows(QStringLiteral("Insert Into tx月 (sa年月, sa請求月) Values ('05/02', '00/03')"));
    // A list shown before as a plain list does not change how months answer.
    ASSERT_TRUE(setUpStaff(s_Jkn::PlainList));
    // The plain list is shown and answered in full, so its kind is really the last one used when
    // the months are set up.
    pick({{1}});
    bool ok = false;
    dialog().fnSetYmn(QString(), QStringLiteral("tx月"), QStringLiteral("sa請求月"), ok);
    EXPECT_EQ(listed(), (QStringList{u"00/03"_s, u"00/02"_s, u"00/01"_s, u"99/12"_s}));
    // Rows 2 to 4 are 00/02, 00/01 and 99/12. The range keeps the order of the list, so the newer
    // month stands first, and it is a range with ~ although the list before was a plain one.
    ConditionAnswer answer = pick({{2, 104}});
    EXPECT_EQ(answer.value, u"00/02 - 99/12");
    EXPECT_EQ(answer.op, u"~");
    dialog().fnSetYmn(QString(), QStringLiteral("tx月"), QStringLiteral("sa請求月"), ok);
    answer = pick({{1, -3}});
    EXPECT_EQ(answer.value, u"00/03, 00/01");
    EXPECT_EQ(answer.op, u",");
}

TEST(YearMonthList, aListNeverRunsLongerThanTheHundredYearsTheRuleCovers)
{
    // With two-digit years 30/01 is January 1930, the oldest month there can be, and 29/12 is
    // December 2029, the newest. That is 100 years of 12 months, 1200 rows, newest first whatever
    // the order of the input.
    const QStringList months = search::yearMonthRows({u"30/01"_s, u"29/12"_s}, QString());
    ASSERT_EQ(months.size(), 1200);
    EXPECT_EQ(months.front(), u"29/12");
    EXPECT_EQ(months.back(), u"30/01");
    // Stored garbage ("10/99") still gives a bounded list.
    EXPECT_LE(search::yearMonthRows({u"10/01"_s, u"10/99999"_s}, QString()).size(), 1200);
}

// Calendar ---------------------------------------------------------------------------------------

// The date each entry opens on, worked out by Python's datetime: a four-digit year keeps its
// century, missing parts are the first, two-digit years fall in 1930-2029, no date is today.
QStringList pythonCompletions(const QStringList &entries)
{
    // Reads one entry a line and prints one date a line. The slice drops the empty piece behind
    // the last line break, so an empty entry still counts as a line. 10 becomes 10/01/01 and so
    // 2010/01/01; 29/2/1 falls in 2029 and 30/02/01 in 1930. x is no number and 13/13 has no
    // thirteenth month: both raise ValueError and end as today.
    const QString script = QStringLiteral(R"(
import datetime, sys
for line in sys.stdin.read().split('\n')[:-1]:
    text = line
    parts = text.split('/') if text else []
    parts += ['01'] * (3 - len(parts))
    parts = [p or '01' for p in parts]
    try:
        y, m, d = (int(p) for p in parts)
        if len(parts[0]) == 4:
            day = datetime.date(y, m, d)
        elif not 0 <= y <= 99:
            raise ValueError
        else:
            day = datetime.date(2000 + y if y < 30 else 1900 + y, m, d)
    except ValueError:
        day = datetime.date.today()
    if not line:
        day = datetime.date.today()
    print(day.strftime('%Y/%m/%d'))
)");
    QProcess python;
    python.start(QStringLiteral("python3"), {QStringLiteral("-c"), script});
    // An empty list makes the size check of the caller fail, rather than letting it compare
    // against nothing.
    if (!python.waitForStarted(testing_support::waitCeilingMs()))
        return {};
    python.write((entries.join(u'\n') + u'\n').toUtf8());
    // The script reads its input to the end before it prints. Without closing the channel that end
    // would not come and the wait below would run to its ceiling.
    python.closeWriteChannel();
    python.waitForFinished(testing_support::waitCeilingMs());
    // Each entry gives a non-empty line, so skipping empty parts drops just the piece behind the
    // last line break and the dates stay in step with the entries.
    return QString::fromUtf8(python.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

TEST_F(ValueDialog, theCalendarOpensOnTheCompletedDateAsPythonsDatetimeReadsIt)
{
    if (QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty())
        GTEST_SKIP() << "python3 is not installed";
    const QStringList entries{u"2010/11/05"_s, u"10/11"_s,   u"10"_s,     u"10/1/5"_s,     u"99/12/31"_s,
                              u"29/2/1"_s,     u"30/02/01"_s, u"00/2/29"_s, u"2000/02/29"_s, u"2031/04/01"_s,
                              u"1925/12/31"_s, u"x"_s,        u"13/13"_s};
    // The empty entry goes in last, after the 13 listed, which makes 14 expected dates.
    const QStringList expected = pythonCompletions(entries + QStringList{QString()});
    ASSERT_EQ(expected.size(), entries.size() + 1);
    // Runs one past the list on purpose: value() gives an empty string for that index, which
    // matches the empty entry sent last to Python. at() would not allow it.
    for (int i = 0; i <= entries.size(); ++i) {
        const QString entry = entries.value(i);
        SCOPED_TRACE(entry.toStdString());
        dialog().fnSetDt(entry);
        // The answer line and the calendar are checked apart, as a date could be completed in the
        // text and still not be the day selected.
        EXPECT_EQ(dialog().answerLine()->text(), expected.at(i));
        EXPECT_EQ(dialog().calendar()->selectedDate().toString(u"yyyy/MM/dd"_s), expected.at(i));
    }
}

// Answers carry four-digit years: a date after 2029 or before 1930 keeps its century.
TEST_F(ValueDialog, okWithoutTouchingTheCalendarAnswersTheDateWithNoOperator)
{
    for (const QString &day : {u"2010/11/05"_s, u"2031/04/01"_s, u"1925/12/31"_s}) {
        dialog().fnSetDt(day);
        bool ok = false;
        const ConditionAnswer answer = act([](s_Jkn &d) { d.button(0)->click(); }, &ok);
        EXPECT_TRUE(ok);
        EXPECT_EQ(answer.value, day);
        EXPECT_EQ(answer.name, day);
        // An untouched calendar gives no operator at all; a day picked with the mouse answers with
        // =, as the double click in the test of the day runs shows.
        EXPECT_EQ(answer.op, QString());
    }
}

// The centre of a day of the month shown, in the calendar's day table.
QPoint dayCentre(QCalendarWidget &calendar, int day)
{
    auto *table = calendar.findChild<QTableView *>();
    QAbstractItemModel *model = table->model();
    // The table also shows the last days of the month before and the first of the month after. The
    // month shown begins at the first 1 and ends at the next, so each 1 flips the flag: for
    // November 2010 the 5 of December is passed over. Day names read as 0 and match no day.
    bool inMonth = false;
    for (int row = 0; row < model->rowCount(); ++row) {
        for (int col = 0; col < model->columnCount(); ++col) {
            const int shown = model->index(row, col).data().toInt();
            if (shown == 1)
                inMonth = !inMonth;
            if (inMonth && shown == day)
                return table->visualRect(model->index(row, col)).center();
        }
    }
    // Reached when the month shown has no such day. QTest takes an empty point to mean the centre
    // of the widget, so callers have to ask for a day that exists in that month.
    return {};
}

TEST_F(ValueDialog, aShiftClickedRunOfDaysAnswersItsFirstAndLastDayAsARange)
{
    dialog().fnSetDt(QStringLiteral("2010/11/05"));
    const ConditionAnswer answer = act([](s_Jkn &d) {
        QWidget *days = d.calendar()->findChild<QTableView *>()->viewport();
        // The run is drawn backwards, from the 17th to the 10th, yet the answer has to name the
        // earlier day first.
        QTest::mouseClick(days, Qt::LeftButton, Qt::NoModifier, dayCentre(*d.calendar(), 17));
        QTest::mouseClick(days, Qt::LeftButton, Qt::ShiftModifier, dayCentre(*d.calendar(), 10));
        EXPECT_EQ(d.focusWidget(), d.button(0)) << "a released day sends the focus to OK";
        d.button(0)->click();
    });
    EXPECT_EQ(answer.value, u"2010/11/10 - 2010/11/17");
    EXPECT_EQ(answer.name, answer.value);
    EXPECT_EQ(answer.op, u"~");

    // A plain click starts again from one day; Shift with the arrow keys stretches the run.
    dialog().fnSetDt(QStringLiteral("10/11/05"));
    const ConditionAnswer keyed = act([](s_Jkn &d) {
        auto *days = d.calendar()->findChild<QTableView *>();
        QTest::mouseClick(days->viewport(), Qt::LeftButton, Qt::NoModifier, dayCentre(*d.calendar(), 20));
        // The click just before has sent the focus to OK, so the day table is given it back before
        // the arrow keys are used.
        days->setFocus();
        // Two steps to the right from the 20th stretch the run to the 22nd.
        QTest::keyClick(days, Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClick(days, Qt::Key_Right, Qt::ShiftModifier);
        d.button(0)->click();
    });
    EXPECT_EQ(keyed.value, u"2010/11/20 - 2010/11/22");
    EXPECT_EQ(keyed.op, u"~");

    dialog().fnSetDt(QStringLiteral("10/11/05"));
    const ConditionAnswer doubled = act([](s_Jkn &d) {
        QWidget *days = d.calendar()->findChild<QTableView *>()->viewport();
        QTest::mouseClick(days, Qt::LeftButton, Qt::NoModifier, dayCentre(*d.calendar(), 12));
        // The double click answers by itself, without OK; a run of one day is written as that day
        // with =.
        QTest::mouseDClick(days, Qt::LeftButton, Qt::NoModifier, dayCentre(*d.calendar(), 12));
    });
    EXPECT_EQ(doubled.value, u"2010/11/12");
    EXPECT_EQ(doubled.op, u"=");
}

// Widths and rows --------------------------------------------------------------------------------

TEST_F(ValueDialog, storedWidthsAndRowsComeBackAndSaveAsTheyWereStored)
{
    // With a second argument MsWdCL stores a text for the named fields; with the names alone it
    // reads it. The text holds the widths, each followed by a comma, then a bar and the number of
    // rows: 12.5 and 8 wide, 15 rows.
    zClt::instance().MsWdCL(QStringLiteral("sk担当,sz担当"), QStringLiteral("12.5,8,|15"));
    ASSERT_TRUE(setUpStaff(s_Jkn::CodeList));
    EXPECT_DOUBLE_EQ(dialog().grid()->colWidth(1), 12.5);
    EXPECT_DOUBLE_EQ(dialog().grid()->colWidth(2), 8);
    EXPECT_EQ(dialog().nRwSv, 15);
    // Saving without a change stores the same text: one row height both ways.
    zClt::instance().MsWdCL(QStringLiteral("sk担当,sz担当"), QString());
    // The record was emptied just above while the dialog still shows the stored widths, so the
    // text read at the end can only come from this save.
    menus.next = 0;
    act([this](s_Jkn &d) {
        platform::spread::SpreadGrid &grid = *d.grid();
        const QPoint at = grid.view().viewport()->mapFrom(&grid, grid.cellRect(1, 2).center());
        QTest::mouseClick(grid.view().viewport(), Qt::RightButton, Qt::NoModifier, at);
        // Closed with Cancel: saving the widths is done by the menu and does not wait for OK.
        d.button(1)->click();
    });
    EXPECT_EQ(menus.shownGroups, std::vector<int>{services::PopupMenus::ConditionWidths});
    EXPECT_EQ(zClt::instance().MsWdCL(QStringLiteral("sk担当,sz担当")), u"12.5,8,|15");
}

// 巾設定を保存 that the local database refuses (a disk with no room) is said, never kept quietly.
TEST_F(ValueDialog, aSaveOfTheWidthsTheLocalDatabaseRefusesIsSaid)
{
    ASSERT_TRUE(setUpStaff(s_Jkn::CodeList));
    menus.next = 0;
    // Emptied so that the single message counted below is the one from this save.
    folder.ui.panel.clear();
    act([this](s_Jkn &d) {
        platform::spread::SpreadGrid &grid = *d.grid();
        const QPoint at = grid.view().viewport()->mapFrom(&grid, grid.cellRect(1, 2).center());
        {
            // The full disk lasts just for this block, around the right click that saves. Cancel
            // and the later read run with the disk back to normal.
            testing_support::FullDisk full(0);
            QTest::mouseClick(grid.view().viewport(), Qt::RightButton, Qt::NoModifier, at);
        }
        d.button(1)->click();
    });
    // The refused save has left no record behind, not even a partial one.
    EXPECT_EQ(zClt::instance().MsWdCL(QStringLiteral("sk担当,sz担当")), QString());
    ASSERT_EQ(folder.ui.panel.size(), 1u);
    EXPECT_TRUE(folder.ui.panel[0].first.startsWith(QStringLiteral("現在の画面設定を 保存できませんでした: ")))
        << folder.ui.panel[0].first.toStdString();
    EXPECT_EQ(folder.ui.panel[0].second, Sys::PanelWarning);
}

TEST_F(ValueDialog, aTallerListSavesMoreRowsAndRestoringBringsBackTheSetUpWidthsForThisShowingOnly)
{
    // Fixed measures of the main window, height first and then width, in place of the real ones,
    // so that the row count does not hang on the machine. They are set before StDfRw and
    // setUpStaff, which follow with the sizes.
    dialog().mainMetrics = [] { return s_Jkn::MainMetrics{6000, 60000}; };
    dialog().StDfRw();
    ASSERT_TRUE(setUpStaff(s_Jkn::CodeList));
    const int defaultRows = dialog().nRwDf;
    const double setUpWidth = dialog().grid()->colWidth(1);
    ASSERT_LT(defaultRows, 18) << "the fixture's window is too tall to show the growth";
    menus.next = 0;
    act([this, setUpWidth](s_Jkn &d) {
        d.grid()->setColWidth(1, setUpWidth + 3);
        // Three row heights more, which has to come back as three rows more in the stored text.
        d.resize(d.width(), d.height() + 3 * d.grid()->view().rowHeight(0));
        // Lets the resize reach the grid before the menu saves; otherwise the rows could still be
        // counted at the old height.
        QApplication::processEvents();
        d.grid()->setFocus();
        platform::spread::SpreadGrid &grid = *d.grid();
        QTest::mouseClick(grid.view().viewport(), Qt::RightButton, Qt::NoModifier,
                          grid.view().viewport()->mapFrom(&grid, grid.cellRect(1, 1).center()));
        d.button(1)->click();
    });
    const QString stored = zClt::instance().MsWdCL(QStringLiteral("sk担当,sz担当"));
    EXPECT_TRUE(stored.endsWith(QStringLiteral("|%1").arg(defaultRows + 3))) << stored.toStdString();

    ASSERT_TRUE(setUpStaff(s_Jkn::CodeList));
    EXPECT_EQ(dialog().nRwSv, defaultRows + 3);
    // The width went through text and back, so a small difference is allowed.
    EXPECT_NEAR(dialog().grid()->colWidth(1), setUpWidth + 3, 0.06);

    menus.next = 1;
    act([](s_Jkn &d) {
        platform::spread::SpreadGrid &grid = *d.grid();
        QTest::mouseClick(grid.view().viewport(), Qt::RightButton, Qt::NoModifier,
                          grid.view().viewport()->mapFrom(&grid, grid.cellRect(1, 1).center()));
        d.button(1)->click();
    });
    // 0 means that no saved row count is in force and the default applies. Restoring changes this
    // showing alone; the stored record is compared further down and has to be as it was.
    EXPECT_EQ(dialog().nRwSv, 0);
    EXPECT_DOUBLE_EQ(dialog().grid()->colWidth(1), setUpWidth);
    EXPECT_EQ(zClt::instance().MsWdCL(QStringLiteral("sk担当,sz担当")), stored) << "the record stays";
}

TEST_F(ValueDialog, storedWidthsAreCappedAndABadRowCountKeepsTheDefault)
{
    // A width over 100 is cut to 100 and one that is no number becomes 0. The row count is taken
    // from behind the bar, blanks around it allowed, so the last case gives 12 rows. A missing,
    // unreadable or negative count leaves nRwSv at 0, the default.
    const struct {
        const char *stored;
        double width1;
        double width2;
        bool defaultRows;
    } cases[] = {
        {"150,8,|12", 100, 8, false},
        {"10,x,", 10, 0, true},
        {"10,9,|abc", 10, 9, true},
        {"10,9,|-3", 10, 9, true},
        {"10,9, | 12 ", 10, 9, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        zClt::instance().MsWdCL(QStringLiteral("sk担当,sz担当"), QString::fromUtf8(c.stored));
        // The main window is given as 60000 wide so that no narrowing touches the widths compared
        // here.
        dialog().mainMetrics = [] { return s_Jkn::MainMetrics{12000, 60000}; };
        ASSERT_TRUE(setUpStaff(s_Jkn::CodeList));
        EXPECT_DOUBLE_EQ(dialog().grid()->colWidth(1), c.width1);
        EXPECT_DOUBLE_EQ(dialog().grid()->colWidth(2), c.width2);
        EXPECT_EQ(dialog().nRwSv == 0, c.defaultRows);
    }
}

TEST_F(ValueDialog, aListTooWideForTheMainWindowIsNarrowedInProportion)
{
    dialog().mainMetrics = [] { return s_Jkn::MainMetrics{12000, 2000}; };
    // Widths of 20 and 10, so the ratio of 2 has to survive the narrowing. The 5 rows and the
    // header row are the 6 in the height check below.
    zClt::instance().MsWdCL(QStringLiteral("sk担当,sz担当"), QStringLiteral("20,10,|5"));
    ASSERT_TRUE(setUpStaff(s_Jkn::CodeList));
    const double first = dialog().grid()->colWidth(1), second = dialog().grid()->colWidth(2);
    EXPECT_NEAR(first / second, 2.0, 1e-9);
    // Every column, the row headers' too, divided by the width over 80 % of the main window.
    const double rowHeaders = search::s_Jkn::instance().grid()->colWidth(0);
    // Works out the width in twips before narrowing. The row header column is read after it, so 20
    // / first scales it back to its old size; each unit of width counts 121.5 twips and 300 come
    // on top. If that column had been 5 wide, the list would take 35 * 121.5 + 300 = 4552.5 twips.
    // Against 1600, 80 % of 2000, that is 2.845 times too wide, and the first column would shrink
    // from 20 to about 7.03.
    const double wide = (30 + rowHeaders * 20 / first) * 121.5 + 300;
    EXPECT_NEAR(first, 20 / (wide / 1600), 1e-6);
    // The window holds the list, the answer line and the buttons, none cut.
    EXPECT_NEAR(dialog().grid()->height(),
                platform::win::twipsToPixels(dialog().grid()->rowHeight(1) * 20 * 6 + 220, dialog().grid()), 1);
    // Right edge of Cancel and bottom edge of OK: the window has to stay large enough for its
    // buttons even when the list is narrowed.
    EXPECT_LE(dialog().button(1)->geometry().right(), dialog().width());
    EXPECT_LE(dialog().button(0)->geometry().bottom(), dialog().height());
}

TEST_F(ValueDialog, valuesShowAndAnswerAsTheyStand)
{
    // The doubled quote is how SQL writes one quote inside a literal, so the stored name is
    // O'Brien; -- with a single one.
    rows(QStringLiteral("Insert Into tx値 Values ('<b>x</b>', 'O''Brien; --')"));
    bool ok = false, found = false;
    dialog().fnSetDB(QStringLiteral("Select sk値, sz値 From tx値"), QString(), found, false, s_Jkn::CodeList, true, ok);
    ASSERT_TRUE(ok);
    const ConditionAnswer answer = act([this](s_Jkn &d) {
        clickRow(1);
        // A QLabel left to itself guesses the format and would show this value as a bold x. Plain
        // text keeps the tags visible as they are stored.
        EXPECT_EQ(d.answerLine()->textFormat(), Qt::PlainText);
        EXPECT_EQ(d.answerLine()->text(), u"<b>x</b>");
        d.button(0)->click();
    });
    EXPECT_EQ(answer.value, u"<b>x</b>");
    EXPECT_EQ(answer.name, u"O'Brien; --");
}

// The grid and the dialog together ----------------------------------------------------------------

TEST_F(ValueDialog, theConditionGridReachesTheInstalledDialogAndTakesItsAnswer)
{
    search::uJkn view;
    // The last part names the name field and the code field of the staff, which is what leads the
    // grid to the list the dialog shows below.
    QString definition = QStringLiteral("担当,名･ｺｰﾄﾞ,K.sz担当-sk担当/");
    QString sql = QStringLiteral("Select * From ms個人 K");
    view.cOn(definition, sql);
    view.resize(600, 200);
    view.show();
    platform::spread::SpreadGrid *grid = nullptr;
    view.GtObject(grid);
    // Column 5 of row 1 is the value cell, the same one the right click names.
    grid->setActiveCell(5, 1);
    // Armed before the right click, which opens the dialog and comes back once it is closed. Rows
    // 1 and 3 leave out row 2, so the answer is a list with a comma and not a range.
    testing_support::whenShown([] { return s_Jkn::exists() ? &s_Jkn::instance() : nullptr; },
                               [this](QWidget &w) {
                                   clickRow(1);
                                   clickRow(3, Qt::ControlModifier);
                                   static_cast<s_Jkn &>(w).button(0)->click();
                               });
    // The right click on the value cell: an explicit request.
    grid->events()->RightClick(0, 5, 1, 0, 0);
    QString op, value, name;
    // Read from the grid and not from the dialog: this shows that operator, value and name were
    // all written into row 1.
    view.GetText(1, op, value, name);
    EXPECT_EQ(op, u",");
    EXPECT_EQ(value, u"a, c");
    EXPECT_EQ(name, u"A, C");
}

}  // namespace

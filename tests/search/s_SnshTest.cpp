// The pick list: which set-ups answer at once, show a list or nothing; what the list shows;
// what each way of closing it answers; how it sizes itself and keeps widths per list.
#include "search/LookupGeometry.h"
#include "search/s_Snsh.h"

#include "tests/search/LookupTestSupport.h"

#include "shell/TwipsGeometry.h"

#include "platform/win/Twips.h"
#include "platform/win/WorkArea.h"

#include "core/Convert.h"
#include "core/Messages.h"
#include "core/Sys.h"

#include <QCursor>
#include <numeric>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include "platform/spread/SpreadView.h"
#include "tests/support/FullDisk.h"
#include "tests/support/Waits.h"

using namespace lookup_test;
using search::s_Snsh;
namespace geometry = search::geometry;

namespace {

const QString kTwoPersons = QStringLiteral("Select no個人, sz個人 From ms個人 Where no個人 In (1001, 1002)");
const QString kOnePerson = QStringLiteral("Select no個人, sz個人 From ms個人 Where no個人 = 1001");

// Drives the single pick list dialog through its two stages: a set-up call (iSQSet or iRkSet)
// fills it and returns a code, then act shows it and collects the answer.
class PickList : public LookupTest {
protected:
    // Fetched anew on each call, since the close box destroys the instance; a reference kept
    // across that would dangle.
    s_Snsh &dialog() { return s_Snsh::instance(); }
    // Answers are addressed column first, then row. Row 0 holds the column names and the chosen
    // values start at row 1.
    QString answerText(const data::Array2D &answer, int col, int row) { return core::CStr(answer(col, row)); }

    // Shows the list and lets the action answer it.
    data::Array2D act(const std::function<void(s_Snsh &)> &action, std::int16_t *ok = nullptr, bool four = false)
    {
        // The action has to be registered before Act, whose answer is complete when it returns.
        // The exists() test keeps the polling from creating a dialog through instance().
        testing_support::whenShown([] { return s_Snsh::exists() ? &s_Snsh::instance() : nullptr; },
                                   [action](QWidget &w) { action(static_cast<s_Snsh &>(w)); });
        data::Array2D answer;
        // -1 is none of the expected results, so a code that Act failed to write would show up in
        // the caller's check.
        std::int16_t code = -1;
        dialog().Act(0, 0, 0, answer, code, QString(), four);
        if (ok)
            *ok = code;
        return answer;
    }
};

TEST_F(PickList, resultCodesSayWhetherTheEntryAnsweredOrThereIsAListOrNothing)
{
    // Code 0 takes a named key column, a non-empty entry other than "0", no forced list, and a
    // single row whose key equals the entry. Rows that miss one of these give 1, and a query
    // without rows gives 2. So 1001 against the one-person query gives 0, but against the query
    // for two persons it gives 1.
    const struct {
        const char *sql;
        const char *key;
        const char *entry;
        bool forceList;
        int code;
    } cases[] = {
        {"Select no個人, sz個人 From ms個人 Where no個人 = 1001", "no個人", "1001", false, 0},
        {"Select no個人, sz個人 From ms個人 Where no個人 = 1001", "no個人", "", false, 1},
        {"Select no個人, sz個人 From ms個人 Where no個人 = 1001", "no個人", "0", false, 1},
        {"Select no個人, sz個人 From ms個人 Where no個人 = 1001", "no個人", "1001", true, 1},
        {"Select no個人, sz個人 From ms個人 Where no個人 = 1001", "", "1001", false, 1},
        {"Select no個人, sz個人 From ms個人 Where no個人 = 1001", "no個人", "1002", false, 1},
        {"Select no個人, sz個人 From ms個人 Where no個人 In (1001, 1002)", "no個人", "1001", false, 1},
        {"Select K.no個人, K.sz個人 From ms個人 K Where K.no個人 = 1001", "no個人", "1001", false, 0},
        {"Select no個人 AS no個人, sz個人 From ms個人 Where no個人 = 1001", "no個人", "1001", false, 0},
        {"Select no個人 as 番号, sz個人 From ms個人 Where no個人 = 1001", "番号", "1001", false, 0},
        // The letters "as" inside a name cut the item there: no key column then.
        {"Select Base.no個人, Base.sz個人 From ms個人 Base Where Base.no個人 = 1001", "no個人", "1001", false, 1},
        {"Select no個人, sz個人 From ms個人 Where no個人 = -5", "no個人", "", false, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.sql) + " / " + c.entry);
        EXPECT_EQ(dialog().iSQSet(QString::fromUtf8(c.sql), QString::fromUtf8(c.key), QString::fromUtf8(c.entry),
                                  c.forceList),
                  c.code);
    }
    // After code 0 no dialog is shown: the answer is already complete and GetAns hands it over,
    // names in row 0 and values in row 1.
    ASSERT_EQ(dialog().iSQSet(kOnePerson, QStringLiteral("no個人"), QStringLiteral("1001"), false), 0);
    data::Array2D answer;
    dialog().GetAns(answer);
    ASSERT_EQ(answer.count1(), 2);
    EXPECT_EQ(answerText(answer, 0, 0), QStringLiteral("no個人"));
    EXPECT_EQ(answerText(answer, 1, 0), QStringLiteral("sz個人"));
    EXPECT_EQ(answerText(answer, 0, 1), QStringLiteral("1001"));
    EXPECT_EQ(answerText(answer, 1, 1), QStringLiteral("小林　奈々"));
}

TEST_F(PickList, aListWithoutRowsKeepsTheGridAndTheAnswer)
{
    // A filled list comes first, so that there are grid rows and an answer array which the empty
    // query could disturb.
    ASSERT_EQ(dialog().iSQSet(kTwoPersons, QString(), QString(), false), 1);
    ASSERT_EQ(dialog().grid()->maxRows(), 2);
    // Marks the answer array; if the empty query rebuilt it, this text would be gone.
    dialog().vAnsAry(0, 1) = QStringLiteral("kept");
    EXPECT_EQ(dialog().iSQSet(QStringLiteral("Select sk担当 From ms担当 Where sk担当 = 'none'"), QString(), QString(),
                              false),
              2);
    EXPECT_EQ(dialog().grid()->maxRows(), 2);
    EXPECT_EQ(dialog().grid()->text(2, 1), QStringLiteral("小林　奈々"));
    EXPECT_EQ(core::CStr(dialog().vAnsAry(0, 1)), QStringLiteral("kept"));
    // An automatic answer does not touch the grid either.
    EXPECT_EQ(dialog().iSQSet(kOnePerson, QStringLiteral("no個人"), QStringLiteral("1001"), false), 0);
    // Still the two rows of the first list, although the query just answered has one row.
    EXPECT_EQ(dialog().grid()->maxRows(), 2);
}

TEST_F(PickList, relatedColumnsShareOneCaptionAndAJoinedColumnIsNotJoinedAgain)
{
    // Gives the number of columns the caption cell spans, with its text. Only the span that
    // isCovered fills in is used; its return value is ignored.
    const auto spanAt = [this](int col) {
        platform::spread::GridCells::Span span;
        dialog().grid()->isCovered(col, 0, span);
        return std::make_pair(span.cols, dialog().grid()->headerText(col, 0));
    };
    ASSERT_EQ(dialog().iSQSet(QStringLiteral("Select sz個人, sa個人 From ms個人"), QString(), QString(), false), 1);
    EXPECT_EQ(spanAt(1), std::make_pair(2, QStringLiteral("個人名・かな")));
    ASSERT_EQ(dialog().iSQSet(QStringLiteral("CL:Select sk担当, sz担当 From ms担当"), QString(), QString(), false), 1);
    EXPECT_EQ(spanAt(1), std::make_pair(2, QStringLiteral("担当")));
    // With prefixes on, a number and its name join by their common rest; the name's reading
    // after them stays alone although it would join the name.
    ASSERT_EQ(dialog().iSQSet(QStringLiteral("Select no個人, sz個人, sa個人 From ms個人"), QString(), QString(), false),
              1);
    EXPECT_EQ(spanAt(1), std::make_pair(2, QStringLiteral("個人")));
    EXPECT_EQ(spanAt(3).first, 1);
    // Order matters for joining: the number before its name shares a caption, the name before its
    // number does not.
    ASSERT_EQ(dialog().iSQSet(QStringLiteral("Select sz個人, no個人 From ms個人"), QString(), QString(), false), 1);
    EXPECT_EQ(spanAt(1).first, 1);
}

TEST_F(PickList, theRowHoldingTheEntryIsPreselected)
{
    // Ordered by code, so the expected row numbers are fixed: code 03 stands in row 3.
    const QString sql = QStringLiteral("CL:Select sk担当, sz担当 From ms担当 Order By sk担当");
    // The entry may match the code or the name: "03" finds row 3 by the first column, the full
    // name finds row 4 by the second. With no match or an empty entry the cursor stands on row 1.
    const struct {
        const char *entry;
        int row;
    } cases[] = {{"03", 3}, {"片山　玲奈", 4}, {"nobody", 1}, {"", 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.entry);
        ASSERT_EQ(dialog().iSQSet(sql, QString(), QString::fromUtf8(c.entry), true), 1);
        EXPECT_EQ(dialog().grid()->activeRow(), c.row);
    }
}

TEST_F(PickList, fixedListsAnswerAKnownCodeAndShowTheRestUnderTheirCaptions)
{
    // A fixed list is written as a column name, the arrow, then items divided by commas, each a
    // code and its description divided by a semicolon.
    const QString categories = QStringLiteral("sb区分⇒1;個人,2;法人,3;その他");
    // 2 is one of the codes, so it is answered at once, in the same layout as a query's answer:
    // name in row 0, code in row 1.
    EXPECT_EQ(dialog().iRkSet(categories, QStringLiteral("2")), 0);
    EXPECT_EQ(core::CStr(dialog().vAnsAry(0, 0)), QStringLiteral("sb区分"));
    EXPECT_EQ(core::CStr(dialog().vAnsAry(0, 1)), QStringLiteral("2"));

    // 9 is not among the codes, so the list is shown with its three items.
    EXPECT_EQ(dialog().iRkSet(categories, QStringLiteral("9")), 1);
    auto *grid = dialog().grid();
    EXPECT_EQ(grid->maxRows(), 3);
    EXPECT_EQ(grid->headerText(1, 0), QStringLiteral("区分"));
    EXPECT_EQ(grid->headerText(2, 0), QStringLiteral("説明"));
    EXPECT_EQ(grid->text(2, 2), QStringLiteral("法人"));
    // Twice the longest code: one character gives 2 here, and the two characters of AB give 4
    // further down.
    EXPECT_EQ(grid->colWidth(1), 2);
    EXPECT_EQ(grid->colWidth(2), 5);  // 1.6 × 3 = 4.8

    // Bare values: one column, never answered by the entry.
    EXPECT_EQ(dialog().iRkSet(QStringLiteral("sa血液⇒A,B,O,AB"), QStringLiteral("A")), 1);
    EXPECT_EQ(grid->maxCols(), 1);
    EXPECT_EQ(grid->maxRows(), 4);
    EXPECT_EQ(grid->colWidth(1), 4);
    // Widths of a fixed list are kept under the name in front of the arrow, not under its values.
    EXPECT_EQ(dialog().widthKey(), QStringLiteral("sa血液"));
}

TEST_F(PickList, eachWayOfClosingAnswersItsButtonAndEmptiesTheGrid)
{
    // Three columns, so that an answer of the whole row can be told from one that carries the key
    // alone.
    const QString three = QStringLiteral("CL:Select sk担当, sz担当, gs並順 From ms担当 Order By sk担当");
    const struct {
        const char *name;
        std::function<void(s_Snsh &)> action;
        int ok;
        QStringList row1;  // the answer's first row
    } cases[] = {
        {"OK on row 2", [](s_Snsh &d) { d.grid()->setActiveCell(1, 2); d.button(1)->click(); }, 1,
         {"02", "大島　拓海", "20"}},
        {"Enter", [](s_Snsh &d) { d.grid()->setActiveCell(1, 3); QTest::keyClick(&d.grid()->view(), Qt::Key_Return); },
         1, {"03", "三宅　茂", "30"}},
        {"double click", [](s_Snsh &d) { d.grid()->setActiveCell(1, 4); d.grid()->clicked(1, 4, Qt::LeftButton, true, {}); },
         1, {"04", "片山　玲奈", "40"}},
        {"button 3 answers the key only", [](s_Snsh &d) { d.grid()->setActiveCell(2, 5); d.button(3)->click(); }, 3,
         {"05", "", ""}},
        {"Cancel", [](s_Snsh &d) { d.button(0)->click(); }, 0, {"", "", ""}},
        {"Escape", [](s_Snsh &d) { QTest::keyClick(&d.grid()->view(), Qt::Key_Escape); }, 0, {"", "", ""}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The list is set up again for each case because every way of closing empties the grid.
        ASSERT_EQ(dialog().iSQSet(three, QString(), QString(), false), 1);
        std::int16_t ok = -1;
        // The last argument is true for all cases, though only the one that clicks button 3
        // depends on it.
        const data::Array2D answer = act(c.action, &ok, true);
        EXPECT_EQ(ok, c.ok);
        // Two rows even after Cancel or Escape: the names stay in row 0 and row 1 is blank, so
        // callers must go by the code and not by the size of the answer.
        ASSERT_EQ(answer.count2(), 2);
        EXPECT_EQ(answerText(answer, 0, 0), QStringLiteral("sk担当"));
        QStringList row1;
        for (int col = 0; col < 3; ++col)
            row1 << answerText(answer, col, 1);
        EXPECT_EQ(row1, c.row1);
        EXPECT_EQ(dialog().grid()->maxRows(), 0);
        EXPECT_FALSE(dialog().isVisible());
    }
}

TEST_F(PickList, aDoubleClickOnTheCaptionsDoesNothing)
{
    ASSERT_EQ(dialog().iSQSet(kTwoPersons, QString(), QString(), false), 1);
    // Filled from inside the action: by the time act returns the dialog is closed in any case, so
    // visibility has to be taken while it is still up.
    bool stillShown = false;
    std::int16_t ok = -1;
    act(
        [&](s_Snsh &d) {
            // Row 0 is the caption row; the same double click on a data row answers and closes the
            // dialog.
            d.grid()->clicked(1, 0, Qt::LeftButton, true, {});
            stillShown = d.isVisible();
            // The dialog still has to be closed here, and button 0 makes the final code 0.
            d.button(0)->click();
        },
        &ok);
    EXPECT_TRUE(stillShown);
    EXPECT_EQ(ok, 0);
}

TEST_F(PickList, severalChosenRowsAnswerInGridOrderAndNoneChosenAnswersTheActiveRow)
{
    const QString sql = QStringLiteral("CL:Select sk担当, sz担当 From ms担当 Order By sk担当");
    ASSERT_EQ(dialog().iSQSet(sql, QString(), QString(), false, true), 1);
    std::int16_t ok = -1;
    data::Array2D answer = act(
        [](s_Snsh &d) {
            // Row 5 is chosen before row 2, and the second call adds to the selection. The answer
            // still lists 02 and then 05, so it follows the grid and not the order of choosing.
            d.grid()->selectBlock({platform::spread::kAll, 5, platform::spread::kAll, 5});
            d.grid()->selectBlock({platform::spread::kAll, 2, platform::spread::kAll, 2}, true);
            d.button(1)->click();
        },
        &ok);
    EXPECT_EQ(ok, 1);
    // The row of names plus the two chosen rows.
    ASSERT_EQ(answer.count2(), 3);
    EXPECT_EQ(answerText(answer, 0, 0), QStringLiteral("sk担当"));
    EXPECT_EQ(answerText(answer, 0, 1), QStringLiteral("02"));
    EXPECT_EQ(answerText(answer, 0, 2), QStringLiteral("05"));

    // The entry 04 puts the cursor on row 4. Clearing the selection leaves that active row, and it
    // alone is answered.
    ASSERT_EQ(dialog().iSQSet(sql, QString(), QStringLiteral("04"), true, true), 1);
    answer = act([](s_Snsh &d) {
        d.grid()->clearSelection();
        d.button(1)->click();
    });
    ASSERT_EQ(answer.count2(), 2);
    EXPECT_EQ(answerText(answer, 0, 1), QStringLiteral("04"));
}

TEST_F(PickList, theCloseBoxAnswersNothingAndUnloadsTheDialog)
{
    // The close box gives the same code 0 as Cancel, but it also destroys the dialog, where the
    // buttons only hide it.
    ASSERT_EQ(dialog().iSQSet(kTwoPersons, QString(), QString(), false), 1);
    std::int16_t ok = -1;
    const data::Array2D answer = act([](s_Snsh &d) { d.close(); }, &ok);
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(answerText(answer, 0, 0), QStringLiteral("no個人"));
    EXPECT_EQ(answerText(answer, 0, 1), QString());
    // Deferred deletion waits for the event loop, which does not run in the test body; sending the
    // posted events carries it out before exists() is asked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(s_Snsh::exists());
}

TEST_F(PickList, itOpensBelowTheCellInsideTheWorkAreaOrAtThePointer)
{
    ASSERT_EQ(dialog().iSQSet(kTwoPersons, QString(), QString(), false), 1);
    // Act takes its position in twips, so the work area is converted from pixels before the two
    // are compared.
    const QRect work = platform::win::pixelsToTwips(platform::win::workArea());
    QRect placed;
    testing_support::whenShown([] { return &s_Snsh::instance(); },
                               [&](QWidget &w) {
                                   // The frame is measured while the dialog is shown, before the
                                   // button closes it.
                                   placed = shell::frameGeometryTwips(w);
                                   static_cast<s_Snsh &>(w).button(0)->click();
                               });
    data::Array2D answer;
    std::int16_t ok = 0;
    // A cell whose top lies 300 above the lower edge and which is 300 high ends exactly at that
    // edge. There is no room below it, so the dialog moves up until its bottom meets the work
    // area's, and covers the cell.
    dialog().Act(work.bottom() - 300, 1500, 300, answer, ok);
    // The tolerance of 30 twips is two pixels at 96 dpi, which leaves room for rounding between
    // the units.
    EXPECT_NEAR(placed.bottom(), work.bottom(), 30);
    EXPECT_NEAR(placed.left(), 1500, 30);
    EXPECT_LT(placed.top(), work.bottom() - 300);

    // All 0: at the pointer.
    QCursor::setPos(200, 150);
    // Read back in twips, the unit in which the frame is measured, instead of using the pixel
    // values set above.
    const QPoint pointer = shell::cursorPosTwips();
    ASSERT_EQ(dialog().iSQSet(kTwoPersons, QString(), QString(), false), 1);
    act([&](s_Snsh &d) {
        placed = shell::frameGeometryTwips(d);
        d.button(0)->click();
    });
    EXPECT_NEAR(placed.left(), pointer.x(), 30);
    EXPECT_NEAR(placed.top(), pointer.y(), 30);
}

// Rows shown, widths narrowed or widened, and the stored widths of a list.
class PickListSizing : public PickList {
protected:
    void SetUp() override
    {
        PickList::SetUp();
        // The lambda captures the fixture and reads its two sizes at each call, so a test that
        // changes mainWidth sees the effect at its next set-up.
        dialog().mainMetrics = [this] { return s_Snsh::MainMetrics{mainHeight, mainWidth}; };
        // Has to follow the new metrics: the default row count is worked out from the main
        // window's height, and nRwDf would otherwise not match mainHeight.
        dialog().StDfRw();
        services::setPopupMenus(&menus);
    }
    // Derived from the grid's height on screen, not from maxRows, so it tells how many rows are
    // visible and not how many are loaded.
    int rowsShown() { return geometry::visibleRows(shell::geometryTwips(*dialog().grid()).height()); }
    double gridWidthTwips() { return shell::geometryTwips(*dialog().grid()).width(); }
    QString stored(const QString &key)
    {
        // Without a record the result is empty and value(0) gives an empty string, which the tests
        // read as nothing saved.
        const auto found = texts(QStringLiteral("Select sm巾設定 From ka参照巾 Where skFds = '") + key + u'\'', true);
        return found.value(0);
    }

    double mainHeight = 9000;
    double mainWidth = 15000;
    ScriptedMenus menus;
};

TEST_F(PickListSizing, theDefaultRowsFollowTheMainWindowAndAShortListShowsItsRows)
{
    // (9000 − 1800) / (12.272 × 23) = 25.5 → 26 rows fit, half of them by default.
    EXPECT_EQ(dialog().nRwDf, 13);
    // Two rows are fewer than the default 13, so the grid shrinks to them; the longer list below
    // stops at 13.
    ASSERT_EQ(dialog().iSQSet(kTwoPersons, QString(), QString(), false), 1);
    EXPECT_EQ(rowsShown(), 2);
    ASSERT_EQ(dialog().iSQSet(QStringLiteral("Select no個人 From ms個人"), QString(), QString(), false), 1);
    EXPECT_EQ(rowsShown(), 13);
}

TEST_F(PickListSizing, wideListsNarrowToTheMainWindowAndNarrowOnesWidenAllColumnsInProportion)
{
    // Starts at column 0, the row header, because it takes part in the grid's width and in the
    // scaling.
    const auto widths = [this] {
        std::vector<double> all;
        for (int col = 0; col <= dialog().grid()->maxCols(); ++col)
            all.push_back(dialog().grid()->colWidth(col));
        return all;
    };
    const auto sum = [](const std::vector<double> &all) { return std::accumulate(all.begin(), all.end(), 0.0); };
    const struct {
        const char *name;
        std::function<void()> setUp;
        double mainWidth;
        double limit;  // the grid width the factor aims at
    } cases[] = {
        {"narrowed",
         [this] {
             dialog().iSQSet(QStringLiteral("Select sz個人, sz住所1, sz住所2, sz勤務先 From ms個人"), QString(), QString(),
                             false);
         },
         6000, 4800},
        {"widened", [this] { dialog().iRkSet(QStringLiteral("sa血液⇒A,B"), QString()); }, 15000, 1200},
    };
    // Taken before any set-up of this test, while the row header has not been scaled yet.
    const double rowHeader = dialog().grid()->colWidth(0);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A very wide main window keeps the first set-up from narrowing the list, so its natural
        // widths can be read.
        mainWidth = 100000;
        c.setUp();
        // The fixed list's own widths: twice its longest code.
        const std::vector<double> natural = c.limit == 1200 ? std::vector<double>{rowHeader, 2} : widths();
        const double naturalWidth = geometry::gridWidth(sum(natural));
        // Checks the premise of the case: a list already on the right side of its limit would not
        // be scaled at all.
        ASSERT_TRUE(c.limit == 1200 ? naturalWidth < 1200 : naturalWidth > c.limit) << naturalWidth;
        // The second set-up runs under the real main width and yields the fitted widths.
        mainWidth = c.mainWidth;
        c.setUp();
        const std::vector<double> fitted = widths();
        ASSERT_EQ(fitted.size(), natural.size());
        // Above 1 the columns narrow, below 1 they widen. A list twice as wide as its limit has
        // factor 2, and each column ends at half its width.
        const double factor = naturalWidth / c.limit;
        for (size_t col = 0; col < fitted.size(); ++col)
            EXPECT_NEAR(fitted[col], natural[col] / factor, 1e-9) << col;
        EXPECT_NEAR(gridWidthTwips(), geometry::gridWidth(sum(fitted)), 15);
    }
}

// 巾設定を保存 that the local database refuses (a disk with no room) is said, never kept quietly.
TEST_F(PickListSizing, aSaveOfTheWidthsTheLocalDatabaseRefusesIsSaid)
{
    ASSERT_EQ(dialog().iSQSet(QStringLiteral("Select no個人, sz個人 From ms個人"), QString(), QString(), false), 1);
    menus.next = 0;
    // Drops earlier messages, so the single one counted below comes from the save.
    folder.ui.panel.clear();
    {
        // The disk is full only within this block; it ends before stored() queries the database.
        testing_support::FullDisk full(0);
        dialog().grid()->clicked(1, 1, Qt::RightButton, false, {});
    }
    EXPECT_EQ(stored(QStringLiteral("no個人,sz個人")), QString());
    ASSERT_EQ(folder.ui.panel.size(), 1u);
    EXPECT_TRUE(folder.ui.panel[0].first.startsWith(QStringLiteral("現在の画面設定を 保存できませんでした: ")))
        << folder.ui.panel[0].first.toStdString();
    EXPECT_EQ(folder.ui.panel[0].second, Sys::PanelWarning);
}

TEST_F(PickListSizing, savedWidthsAndRowsComeBackForTheSameListAndRestoreLastsOneShowing)
{
    const QString sql = QStringLiteral("Select no個人, sz個人 From ms個人");
    ASSERT_EQ(dialog().iSQSet(sql, QString(), QString(), false), 1);
    // The user widens the columns and makes the window taller, then saves.
    dialog().grid()->setColWidth(1, 6);
    dialog().grid()->setColWidth(2, 21.5);
    // The height for 20 rows; the save turns it back into the row count 20.
    dialog().StSize(geometry::gridHeight(20), 4000);
    menus.next = 0;
    dialog().grid()->clicked(1, 1, Qt::RightButton, false, {});
    EXPECT_EQ(menus.shownGroups, std::vector<int>{services::PopupMenus::ListWidths});
    // Each width is followed by a comma, then come a bar and the rows: 6 and 21.5 with 20 rows
    // give this text.
    EXPECT_EQ(stored(QStringLiteral("no個人,sz個人")), QStringLiteral("6,21.5,|20"));

    // Saving again without resizing stores the rows shown, not one more.
    dialog().grid()->clicked(1, 1, Qt::RightButton, false, {});
    EXPECT_EQ(stored(QStringLiteral("no個人,sz個人")), QStringLiteral("6,21.5,|20"));

    ASSERT_EQ(dialog().iSQSet(sql, QString(), QString(), false), 1);
    EXPECT_EQ(dialog().grid()->colWidth(2), 21.5);
    EXPECT_EQ(rowsShown(), 20);

    // Restore: the set-up's widths and the default rows for this showing; the record stays.
    menus.next = 1;
    dialog().grid()->clicked(1, 1, Qt::RightButton, false, {});
    // sDfWd holds the set-up's widths divided by commas, counted from 0, so value(1) belongs to
    // grid column 2.
    EXPECT_EQ(dialog().grid()->colWidth(2), dialog().sDfWd.split(u',').value(1).toDouble());
    EXPECT_EQ(rowsShown(), 13);
    EXPECT_EQ(stored(QStringLiteral("no個人,sz個人")), QStringLiteral("6,21.5,|20"));
    // A new set-up reads the untouched record again, so the restored layout is gone and 20 rows
    // are back.
    ASSERT_EQ(dialog().iSQSet(sql, QString(), QString(), false), 1);
    EXPECT_EQ(rowsShown(), 20);

    // Dismissed: laid out again, the cursor back on row 1.
    menus.next = -1;
    // Moves the cursor away first; otherwise its return to row 1 and column 1 could not be seen.
    dialog().grid()->setActiveCell(2, 7);
    dialog().grid()->clicked(1, 1, Qt::RightButton, false, {});
    EXPECT_EQ(dialog().grid()->activeRow(), 1);
    EXPECT_EQ(dialog().grid()->activeCol(), 1);
}

TEST_F(PickListSizing, theOperatorChooserKeepsWidthsOfItsOwn)
{
    const QString sql = QStringLiteral("Select no個人, sz個人 From ms個人");
    // An ordinary list is set up first, so the chooser runs on a dialog that already holds another
    // list's state.
    ASSERT_EQ(dialog().iSQSet(sql, QString(), QString(), false), 1);
    menus.next = 0;
    data::Array2D answer;
    std::int16_t ok = -1;
    testing_support::whenShown([] { return &s_Snsh::instance(); },
                               [](QWidget &w) {
                                   auto &d = static_cast<s_Snsh &>(w);
                                   // Saves the widths while the chooser is showing; they must land
                                   // under the chooser's own key.
                                   d.grid()->clicked(1, 1, Qt::RightButton, false, {});
                                   d.grid()->setActiveCell(1, 2);
                                   d.button(1)->click();
                               });
    // Items are divided by bars, and the part before the blank is what gets answered: row 2, ">=
    // 以上", answers ">=".
    dialog().JkSet(QStringLiteral("= 等しい|>= 以上|> より大きい|"), 0, 0, 0, answer, ok);
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(core::CStr(answer(0, 1)), QStringLiteral(">="));
    EXPECT_EQ(stored(QStringLiteral("記号")), QStringLiteral("3,7,|4"));
    EXPECT_EQ(stored(QStringLiteral("no個人,sz個人")), QString());
    // After the chooser the dialog holds the first list's columns, so a later save goes to that
    // list's key again.
    EXPECT_EQ(dialog().sFdLst, QStringLiteral("no個人,sz個人"));
}

TEST_F(PickListSizing, visibleRowsRoundHalvesToEvenAsPythonDoes)
{
    const double heights[] = {220, 500, 1000, 1781.28, 2345.6, 5000.5, 6142.652, 9000};
    QStringList values;
    // The rows that fit, less one for the caption row, left unrounded. Seventeen digits carry a
    // double through text without loss, so Python rounds the very same value.
    for (double h : heights)
        values << QString::number((h - geometry::kGridFrame) / geometry::kRowTwips - 1, 'g', 17);
    QProcess python;
    python.start(QStringLiteral("python3"),
                 QStringList{QStringLiteral("-c"), QStringLiteral("import sys\nfor v in sys.argv[1:]: print(round(float(v)))")} +
                     values);
    // Without python3 the rest of the test is skipped too, including the checks below that don't
    // need it.
    if (!python.waitForFinished(testing_support::waitCeilingMs()) || python.exitCode() != 0)
        GTEST_SKIP() << "python3 is not available";
    const QStringList expected = QString::fromUtf8(python.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    // Guards the indexing below: one output line is needed for each height.
    ASSERT_EQ(expected.size(), std::size(heights));
    for (size_t i = 0; i < std::size(heights); ++i)
        EXPECT_EQ(geometry::visibleRows(heights[i]), expected.at(qsizetype(i)).toInt()) << heights[i];
    // Halves go to the even neighbour: 0.5 and -0.5 to 0, 1.5 and 2.5 both to 2.
    for (double half : {0.5, 1.5, 2.5, -0.5})
        EXPECT_EQ(geometry::roundHalfEven(half), half == 1.5 ? 2 : half == 2.5 ? 2 : 0);
    // Every row count reads back as itself.
    for (int rows = 0; rows <= 60; ++rows)
        EXPECT_EQ(geometry::visibleRows(geometry::gridHeight(rows)), rows);
}

}  // namespace

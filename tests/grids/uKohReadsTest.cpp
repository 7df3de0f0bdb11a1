// The list table's reads on fixture databases: the direct fill with its keys, paging through
// the shared browse cursor, the array read's question, the month series and the column values.
#include "tests/grids/uKohTestSupport.h"
#include "tests/support/Waits.h"

#include "platform/db/SqlText.h"

#include "core/Sys.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace ukoh_test;

namespace {

// Runs the list's reads against small fixture databases and checks what comes out: grid rows,
// panel texts, recorded events and the text of the last statement. A test calls startWith to fill
// the tables, then cOn to set the select, and only then reads, because a read builds on the stored
// select. The expected rows rest on people numbered from 1, odd numbers under sk担当 A and even ones
// under B. Paging depends on a browse cursor shared between lists, and the page size nKmx and the
// Sys flags are shared state that tests set themselves.
class ListReads : public ListTest {
protected:
    // Common body of the two first-page tests near the middle; the argument becomes the list's
    // visibility before its first read, which decides whether a paint is needed before the result
    // is fixed.
    void firstPageIsFixedOnceShown(bool shown);
};

// Passes the number through fullWidthCount, so an expected panel text carries its count in the
// same form as the list's own texts.
QString fw(const char *digits)
{
    return grids::fullWidthCount(QString::fromLatin1(digits).toLongLong());
}

}  // namespace

TEST_F(ListReads, keysFillTheSelectInOrderAndAllMatchesAnything)
{
    // Keys are split at the comma and fill the places in order. "ALL" turns the quoted comparison
    // into Like '%', so only no個人>5 narrows the twelve rows: 6 to 12 are left, which makes 7.
    startWith(12);
    view.cOn(QStringLiteral("Select no個人, sz個人 From ms個人 Where sk担当='?' And no個人>?"));
    std::int32_t count = 0;
    view.dbSLC(QStringLiteral("ALL,5"), QString(), QString(), &count);
    EXPECT_TRUE(events.lastStatement.contains(QStringLiteral("sk担当 Like '%' And no個人>5")))
        << events.lastStatement.toStdString();
    EXPECT_EQ(count, 7);
    EXPECT_EQ(view.MaxRows(), 7);
    EXPECT_EQ(panelTexts().last(), QStringLiteral("0:") + fw("7") + QStringLiteral(" 件  抽出されました"));

    // A key other than "ALL" keeps the equality. B holds the even numbers, and those above 8 are
    // 10 and 12.
    view.dbSLC(QStringLiteral("B,8"), QString(), QString(), &count);
    EXPECT_EQ(firstColumn(view), (QStringList{QStringLiteral("10"), QStringLiteral("12")}));
}

TEST_F(ListReads, hostileKeysStayLiteralsAndABareKeyTakesOnlyANumber)
{
    // The select has one place inside quotes and one bare place. A quoted place can take any text
    // once its quotes are doubled, but a bare one has nothing to contain the text, so it has to be
    // a number or the read is dropped.
    startWith(6);
    view.cOn(QStringLiteral("Select no個人, sz個人 From ms個人 Where sk担当='?' Or no個人=?"));
    struct Case {
        QString keys;
        QString statementPart;  // empty: the statement is not run
        int rows;
    };
    // With six rows, "A,2" finds 1, 3 and 5 through A and row 2 through its number, hence 4. The
    // first case runs but finds nothing, as its whole text up to the comma is compared as one
    // value and no person is numbered 0.
    const Case cases[] = {
        {QStringLiteral("x' Or '1'='1,0"), QStringLiteral("sk担当='x'' Or ''1''=''1' Or no個人=0"), 0},
        {QStringLiteral("A,2"), QStringLiteral("sk担当='A' Or no個人=2"), 4},
        {QStringLiteral("A,1 Or 1=1"), QString(), 0},
        {QStringLiteral("A,0; Delete From ms個人"), QString(), 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.keys.toStdString());
        // Starting at -1 shows that dbSLC writes the count even when it refuses the keys and runs
        // no statement.
        std::int32_t count = -1;
        view.dbSLC(c.keys, QString(), QString(), &count);
        if (!c.statementPart.isEmpty()) {
            EXPECT_TRUE(events.lastStatement.contains(c.statementPart)) << events.lastStatement.toStdString();
        }
        EXPECT_EQ(count, c.rows);
        EXPECT_EQ(view.MaxRows(), c.rows);
    }
    EXPECT_EQ(rows(QStringLiteral("Select no個人 From ms個人")).rowCount(), 6) << "nothing was deleted";

    // "行抽出" fills the active row by the key condition, the key a literal too.
    view.cOn(QStringLiteral("Select no個人, sz個人 From ms個人"));
    // One blank active row is needed first, because "行抽出" writes into the active row instead of
    // building a new list. The key condition comes from the select's first item, here no個人.
    view.GtObject().setMaxRows(1);
    view.setActiveRow(1);
    QString key = QStringLiteral("3 Or 1=1");
    view.spAct(QStringLiteral("行抽出"), &key);
    // rowText joins the cells with "|", so a lone "|" is a row whose two cells are both still
    // empty.
    EXPECT_EQ(rowText(view, 1), QStringLiteral("|"));
    key = QStringLiteral("3");
    view.spAct(QStringLiteral("行抽出"), &key);
    EXPECT_EQ(rowText(view, 1), QStringLiteral("3|人3"));
    EXPECT_EQ(view.MaxRows(), 2) << "the last row filled, a blank row follows";
}

// A condition with places runs as the same statement dbSLC runs for the condition filled by hand,
// whether its merge was kept from the read before or made anew, and whatever the select holds.
TEST_F(ListReads, aConditionWithPlacesReadsAsTheSameConditionFilledByHand)
{
    startWith(12);
    // Names compare as text, not as numbers: from 人1 up to but not including 人2 come 人1, 人10, 人11
    // and 人12, which gives the 4 rows expected below.
    const QString range = QStringLiteral("sz個人 >= '?' And sz個人 < '?'");
    struct Case {
        QString select;
        QString condition;
        std::vector<platform::db::SqlArgument> values;
        int rows;
    };
    // The order of the cases matters, since the first three share one select and condition and so
    // exercise a repeated read and then a change of values. In the descending case the odd numbers
    // 1 to 11 are six rows, and 人9 falls outside the open upper end, which leaves 5.
    const Case cases[] = {
        {QStringLiteral("Select no個人, sz個人 From ms個人"), range,
         {core::Variant(QStringLiteral("人1")), core::Variant(QStringLiteral("人2"))}, 4},
        // The same condition again, then with other values: the kept merge takes them.
        {QStringLiteral("Select no個人, sz個人 From ms個人"), range,
         {core::Variant(QStringLiteral("人1")), core::Variant(QStringLiteral("人2"))}, 4},
        {QStringLiteral("Select no個人, sz個人 From ms個人"), range,
         {core::Variant(QStringLiteral("人5")), core::Variant(QStringLiteral("人7"))}, 2},
        // A value stays a literal.
        {QStringLiteral("Select no個人, sz個人 From ms個人"), range,
         {core::Variant(QStringLiteral("x' Or '1'='1")), core::Variant(QStringLiteral("y"))}, 0},
        // The select's own condition and order.
        {QStringLiteral("Select no個人, sz個人 From ms個人 Where sk担当='A' Order By no個人 Desc"), range,
         {core::Variant(QStringLiteral("人1")), core::Variant(QStringLiteral("人9"))}, 5},
        // A select with a place of its own takes the condition filled first.
        {QStringLiteral("Select no個人, sz個人, '?' As sz印 From ms個人"), range,
         {core::Variant(QStringLiteral("人1")), core::Variant(QStringLiteral("人2"))}, 4},
        // No values: the condition as it stands.
        {QStringLiteral("Select no個人, sz個人 From ms個人"), QStringLiteral("no個人 > 10"), {}, 2},
        {QStringLiteral("Select no個人, sz個人 From ms個人"), QString(), {}, 12},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.select + u'|' + c.condition).toStdString());
        // The expected side is made first: the values are filled into a copy of the condition,
        // which dbSLC then reads as plain text. Its statement and rows become the yardstick for
        // dbSLCFilled.
        QString byHand = c.condition;
        ASSERT_TRUE(platform::db::fillPlaceholders(byHand, c.values));
        view.cOn(c.select);
        view.dbSLC(QString(), byHand);
        const QString expected = events.lastStatement;
        const QStringList expectedRows = firstColumn(view);
        // Emptying the grid makes sure the rows compared next were put there by dbSLCFilled and
        // are not left over from the read by hand.
        view.setMaxRows(0);

        view.dbSLCFilled(c.condition, c.values);
        EXPECT_EQ(events.lastStatement, expected);
        EXPECT_EQ(view.MaxRows(), c.rows);
        EXPECT_EQ(firstColumn(view), expectedRows);
        QString shown;
        view.spAct(QStringLiteral("抽出条件"), &shown);
        // The condition reported back has its values filled in, not the "?" places it was passed
        // with.
        EXPECT_EQ(shown, byHand);
        // A condition read next without values is shown as it stands: its "?" is a character.
        const QString plain = QStringLiteral("sz個人 <> '?'");
        // This read follows one that had values, so it would show if those values were still
        // applied to a later condition that has none.
        view.dbSLC(QString(), plain);
        view.spAct(QStringLiteral("抽出条件"), &shown);
        EXPECT_EQ(shown, plain);
    }
}

TEST_F(ListReads, oneRowBecomesCurrentTwoRowsDoNotAndNothingFoundIsSaidUnlessQuiet)
{
    // The bound no個人<=? sets the number of rows found directly: key 1 gives one row, 2 gives two
    // and 0 gives none.
    startWith(4);
    view.cOn(QStringLiteral("Select no個人, sz個人 From ms個人 Where no個人<=?"));
    view.dbSLC(QStringLiteral("1"));
    EXPECT_EQ(events.taken(), QStringList{QStringLiteral("eSlct 1")});
    // Row 1 became current in the read before, and a row that is already current raises no event
    // on a click. Clearing it means the silence after the two-row read comes from the row count
    // alone.
    view.helper().nTmpRow = 0;
    view.dbSLC(QStringLiteral("2"));
    EXPECT_TRUE(events.taken().isEmpty());
    view.dbSLC(QStringLiteral("0"));
    EXPECT_EQ(view.MaxRows(), 0);
    EXPECT_EQ(panelTexts().last(), QStringLiteral("2:抽出されませんでした"));

    // The last argument makes the list quiet. The panel size is taken after this call, so only
    // texts from the two reads, one with rows and one without, could change it.
    view.cOn(QStringLiteral("Select no個人, sz個人 From ms個人 Where no個人<=?"), QString(), 0, true);
    const qsizetype before = folder.ui.panel.size();
    view.dbSLC(QStringLiteral("2"));
    view.dbSLC(QStringLiteral("0"));
    EXPECT_EQ(view.MaxRows(), 0);
    EXPECT_EQ(folder.ui.panel.size(), before) << "a quiet list shows no text";
}

TEST_F(ListReads, aDescendingListFillsFromItsOwnDatabaseLastRowFirst)
{
    // The order is written with "/DESC", which cOn turns into a descending Order By. The read
    // yields 3, 2, 1 and the grid is filled from the bottom, so the rows appear as 1, 2, 3.
    startWith(3);
    view.cOn(QStringLiteral("Select no個人, sz個人 From ms個人 Order By no個人/DESC"));
    view.dbSLC(QString());
    EXPECT_EQ(firstColumn(view), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}))
        << "ordered descending, shown last row first";

    // The local database has its own (empty) copy of ms担当: a local list reads there.
    data_test::run(*folder.open(QStringLiteral("Dbs/uLocal.mdb")),
                   {QStringLiteral("Insert Into ms担当 (sk担当, sz担当) Values ('L1', '局1')"),
                    QStringLiteral("Insert Into ms担当 (sk担当, sz担当) Values ('L2', '局2')")});
    // The "CL:" prefix sends the read to the local database, where only L1 and L2 were just
    // inserted; finding exactly these two shows that the main database was not read.
    view.cOn(QStringLiteral("CL:Select sk担当, sz担当 From ms担当 Order By sk担当/desc"));
    view.dbSLC(QString());
    EXPECT_EQ(firstColumn(view), (QStringList{QStringLiteral("L1"), QStringLiteral("L2")}));
    view.cOn(QStringLiteral("CL:Select sk担当, sz担当 From ms担当"));
    data::FieldRowArray all;
    // The array read has to follow the prefix as well, and it fills both the caller's array and
    // the grid.
    view.dbSlcAry(QString(), all);
    EXPECT_EQ(all.rowCount(), 2);
    EXPECT_EQ(firstColumn(view), (QStringList{QStringLiteral("L1"), QStringLiteral("L2")}));
}

TEST_F(ListReads, pagingRunsForwardAndBackWithItsFlagsAndTexts)
{
    // With 250 rows and a page size of 100 the pages start at 1, 101 and 201, and the last one
    // holds 50 rows.
    startWith(250);
    zClt::instance().nKmx = 100;
    view.cOn(QStringLiteral("Select no個人, sz個人 From ms個人"));
    std::int16_t next = -1;
    view.dbRtSLC(QString(), false, next);
    // The value works as two flags: 1 means a next page exists and 2 a previous one. The first
    // page therefore gives 1, the middle page 3 and the last page 2.
    EXPECT_EQ(next, 1);
    EXPECT_EQ(view.MaxRows(), 100);
    EXPECT_EQ(panelTexts().last(), QStringLiteral("2:") + fw("100") +
                                       QStringLiteral("件  抽出されました  対象が抽出最大件数を超えています"));
    struct Step {
        bool previous;
        int flags;
        int rows;
        QString first;
    };
    // The steps depend on each other, each moving from the page the one before left: forward twice
    // to the short last page, then back twice to the first.
    const Step steps[] = {
        {false, 3, 100, QStringLiteral("101")},
        {false, 2, 50, QStringLiteral("201")},
        {true, 3, 100, QStringLiteral("101")},
        {true, 1, 100, QStringLiteral("1")},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.first.toStdString());
        view.dbReSLC(s.previous, next);
        EXPECT_EQ(next, s.flags);
        EXPECT_EQ(view.MaxRows(), s.rows);
        EXPECT_EQ(view.GtObject().text(1, 1), s.first);
    }
    EXPECT_EQ(panelTexts().last(), QStringLiteral("2:") + fw("100") +
                                       QStringLiteral("件  抽出されました  対象が抽出最大件数を超えています"));

    // The previous page while only the first was read gives the next one.
    view.dbRtSLC(QString(), false, next);
    // Right after a first read there is no earlier page to go to, so even a request for the
    // previous one lands on the page that starts at 101.
    view.dbReSLC(true, next);
    EXPECT_EQ(view.GtObject().text(1, 1), QStringLiteral("101"));
    EXPECT_EQ(next, 3);
}

// The first page shows before its result is fixed; that follows once the page is painted (at
// once for a hidden list), a slice at a time. A save before then that moves the page shows it
// again; after then, no save shifts a page.
void ListReads::firstPageIsFixedOnceShown(bool shown)
{
    startWith(250);
    zClt::instance().nKmx = 100;
    view.cOn(QStringLiteral("Select no個人, sz個人 From ms個人 Order By no個人"));
    view.setVisible(shown);
    // A second connection to the same file plays the part of another program that saves while the
    // list is open. The short busy timeout makes an insert that the list's read blocks fail
    // quickly at its ASSERT_TRUE.
    std::unique_ptr<platform::db::Database> other = folder.open(QStringLiteral("Dbs/Zelta.mdb"));
    other->setBusyTimeout(1);
    std::int16_t next = -1;
    view.dbRtSLC(QString(), false, next);
    // The rows are already in the grid while the list still reports that it is settling, so the
    // insert that follows falls in the time before the result is fixed.
    EXPECT_TRUE(view.settling());
    EXPECT_EQ(view.GtObject().text(1, 1), QStringLiteral("1"));
    // Number 0 sorts before 1, so this save moves every row of the first page down by one and must
    // lead to the page being shown again.
    ASSERT_TRUE(other->execute(QStringLiteral("Insert Into ms個人 (no個人, sz個人) Values (0, '新')")));
    const qsizetype texts = panelTexts().size();
    // The result is fixed from the event loop, so the test has to let events run instead of
    // checking straight away.
    ASSERT_TRUE(testing_support::waitUntil([&] { return !view.settling(); }));
    EXPECT_EQ(view.GtObject().text(1, 1), QStringLiteral("0"));
    EXPECT_EQ(view.MaxRows(), 100);
    // Showing the page again adds exactly one panel text. The count was taken after the first
    // read, so that read's own text is not included.
    EXPECT_EQ(panelTexts().size(), texts + 1);

    view.dbRtSLC(QString(), false, next);
    ASSERT_TRUE(testing_support::waitUntil([&] { return !view.settling(); }));
    EXPECT_EQ(view.GtObject().text(1, 1), QStringLiteral("0")) << "nothing saved: the page stays";
    // This time the save comes after settling has ended. Number -1 would sort first, yet the page
    // still has to begin with 0.
    ASSERT_TRUE(other->execute(QStringLiteral("Insert Into ms個人 (no個人, sz個人) Values (-1, '新')")));
    QCoreApplication::processEvents();
    EXPECT_EQ(view.GtObject().text(1, 1), QStringLiteral("0"));
    view.dbReSLC(false, next);
    // The fixed result begins at 0, so page one is 0 to 99 and page two begins with 100. Had the
    // late -1 counted, page two would begin with 99.
    EXPECT_EQ(view.GtObject().text(1, 1), QStringLiteral("100"));
    EXPECT_EQ(next, 3);
}

TEST_F(ListReads, theFirstPageIsFixedOnceDrawnAndShownAgainWhenASaveMovedItBefore)
{
    firstPageIsFixedOnceShown(false);
}

TEST_F(ListReads, aShownListFixesItsFirstPageOnceItIsPainted)
{
    firstPageIsFixedOnceShown(true);
}

TEST_F(ListReads, aPageReadElsewhereEndsThisListsPaging)
{
    startWith(250);
    zClt::instance().nKmx = 100;
    grids::uKoh other;
    view.cOn(QStringLiteral("Select no個人, sz個人 From ms個人"));
    other.cOn(QStringLiteral("Select no個人 From ms個人 Where sk担当='A'"));
    std::int16_t next = 0;
    view.dbRtSLC(QString(), false, next);
    std::int16_t otherNext = 0;
    // The second list's read takes over the shared browse cursor, so the first list no longer has
    // a result to page through.
    other.dbRtSLC(QString(), false, otherNext);
    folder.ui.messages.clear();
    // Messages are cleared just before, so the one found here belongs to this paging attempt. The
    // list empties itself and sets its flags to 0, where keeping the old rows would suggest paging
    // could go on.
    view.dbReSLC(false, next);
    ASSERT_EQ(folder.ui.messages.size(), 1u);
    EXPECT_EQ(folder.ui.messages.at(0).message,
              QStringLiteral("前回の問い合わせが消去されています\r初期抽出から開始して下さい"));
    EXPECT_EQ(view.MaxRows(), 0);
    EXPECT_EQ(next, 0);
    EXPECT_EQ(panelTexts().last(), QStringLiteral("2:対象がありません"));
    other.cOff();
}

TEST_F(ListReads, recentRowsAreTheHundredLatestWithTheLatestLast)
{
    startWith(250);
    // Kind 11 keeps a blank row for entry below the data, which is why the latest rows come last,
    // next to it. Of 250 rows the hundred latest are 151 to 250, and the blank row 101 becomes
    // active.
    view.cOn(QStringLiteral("Select K.no個人, K.sz個人 From ms個人 K"), QString(), 11);
    // The odd starting value shows that the read itself writes 0: a list of recent rows offers no
    // paging in either direction.
    std::int16_t next = 5;
    view.dbRtSLC(QString(), true, next);
    EXPECT_EQ(next, 0);
    EXPECT_EQ(view.MaxRows(), 101) << "a hundred rows and the blank row";
    EXPECT_EQ(view.GtObject().text(1, 1), QStringLiteral("151"));
    EXPECT_EQ(view.GtObject().text(1, 100), QStringLiteral("250"));
    EXPECT_EQ(view.GtObject().text(1, 101), QString());
    EXPECT_EQ(view.ActiveRow(), 101);
}

TEST_F(ListReads, theArrayReadAsksBeforeMoreThanAPageAndNoShowsNothing)
{
    startWith(600);
    // 600 rows exceed the limit of 500, so the question is asked. It comes after the rows are
    // fetched, which is why a refusal leaves the grid empty while the caller's array holds all
    // 600.
    zClt::instance().nKmx = 500;
    view.cOn(QStringLiteral("Select no個人, sz個人 From ms個人"));
    data::FieldRowArray all;
    folder.ui.refuse = true;
    view.dbSlcAry(QString(), all);
    ASSERT_EQ(folder.ui.messages.size(), 1u);
    EXPECT_EQ(folder.ui.messages.at(0).message,
              QStringLiteral("対象が最大候補数を越えています(") + fw("600") + QStringLiteral("件) 続けますか"));
    EXPECT_TRUE(folder.ui.messages.at(0).question);
    EXPECT_EQ(view.MaxRows(), 0);
    EXPECT_TRUE(events.taken().isEmpty());
    EXPECT_EQ(all.rowCount(), 600) << "the rows stay with the caller";

    folder.ui.refuse = false;
    // Row 1 is made current on purpose: a click on it would raise nothing, but the array read
    // still has to announce it.
    view.helper().nTmpRow = 1;
    view.dbSlcAry(QStringLiteral("no個人<=3"), all);
    EXPECT_EQ(view.MaxRows(), 3);
    EXPECT_EQ(events.taken(), QStringList{QStringLiteral("eSlct 1")}) << "always raised for row 1";
    QString condition;
    view.spAct(QStringLiteral("抽出条件"), &condition);
    EXPECT_EQ(condition, QStringLiteral("no個人<=3"));
}

TEST_F(ListReads, anArrayTheHostHoldsIsShownAndAnEmptyOneLeavesNoRows)
{
    startWith(0);
    view.cOn(QStringLiteral("Select no個人, sz個人 From ms個人"));
    // The first index is the column and the second the row, both from 0, while grid rows count
    // from 1: values(0, 0) and values(1, 0) become grid row 1, "1|v1".
    data::Array2D values(2, 3);
    for (int r = 0; r < 3; ++r) {
        values(0, r) = r + 1;
        values(1, r) = QStringLiteral("v%1").arg(r + 1);
    }
    view.dtAryEnt(values);
    EXPECT_EQ(rowText(view, 1), QStringLiteral("1|v1"));
    // The second argument fills the grid from the bottom, so the array's last row, 3, comes out on
    // top.
    view.dtAryEnt(values, true);
    EXPECT_EQ(rowText(view, 1), QStringLiteral("3|v3"));
    EXPECT_EQ(rowText(view, 3), QStringLiteral("1|v1"));
    view.dtAryEnt(data::Array2D());
    EXPECT_EQ(view.MaxRows(), 0);
    EXPECT_TRUE(folder.ui.messages.empty());
}

TEST_F(ListReads, monthSeriesFillEveryMonthOfTheRangeOnce)
{
    // Group a leaves gaps between its months, b has the same month twice, and c, added below, has
    // every month from 08/04 to 09/03 exactly once.
    startWith(0, {QStringLiteral("Insert Into tm月 Values ('08/06', 3, 'a')"),
                  QStringLiteral("Insert Into tm月 Values ('08/09', 4, 'a')"),
                  QStringLiteral("Insert Into tm月 Values ('08/05', 1, 'b')"),
                  QStringLiteral("Insert Into tm月 Values ('08/05', 2, 'b')")});
    QStringList all;
    for (int m = 4; m <= 12; ++m)
        all << QStringLiteral("('08/%1', %2, 'c')").arg(m, 2, 10, QLatin1Char('0')).arg(m);
    for (int m = 1; m <= 3; ++m)
        all << QStringLiteral("('09/%1', %2, 'c')").arg(m, 2, 10, QLatin1Char('0')).arg(m);
    QStringList statements;
    for (const QString &values : all)
        statements << QStringLiteral("Insert Into tm月 Values ") + values;
    data_test::run(*folder.open(mainFile()), statements);

    view.cOn(QStringLiteral("Select sk月, no件 From tm月 Where sk群='?' Order By sk月, no件"));
    struct Case {
        QString group;
        QString range;
        QStringList months;
        int dataRows;
    };
    // Months without data get a line of their own and months with data keep all their rows. For b,
    // 08/04 to 08/09 is six months, and the doubled 08/05 makes seven lines. Without a range
    // nothing is filled in.
    const Case cases[] = {
        {QStringLiteral("a"), QStringLiteral("08/04-09/03"),
         QStringList{QStringLiteral("08/04"), QStringLiteral("08/05"), QStringLiteral("08/06"), QStringLiteral("08/07"),
                     QStringLiteral("08/08"), QStringLiteral("08/09"), QStringLiteral("08/10"), QStringLiteral("08/11"),
                     QStringLiteral("08/12"), QStringLiteral("09/01"), QStringLiteral("09/02"), QStringLiteral("09/03")},
         2},
        {QStringLiteral("c"), QStringLiteral("08/04-09/03"),
         QStringList{QStringLiteral("08/04"), QStringLiteral("08/05"), QStringLiteral("08/06"), QStringLiteral("08/07"),
                     QStringLiteral("08/08"), QStringLiteral("08/09"), QStringLiteral("08/10"), QStringLiteral("08/11"),
                     QStringLiteral("08/12"), QStringLiteral("09/01"), QStringLiteral("09/02"), QStringLiteral("09/03")},
         12},
        {QStringLiteral("b"), QStringLiteral("08/04-08/09"),
         QStringList{QStringLiteral("08/04"), QStringLiteral("08/05"), QStringLiteral("08/05"), QStringLiteral("08/06"),
                     QStringLiteral("08/07"), QStringLiteral("08/08"), QStringLiteral("08/09")},
         2},
        {QStringLiteral("b"), QString(), QStringList{QStringLiteral("08/05"), QStringLiteral("08/05")}, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.group + c.range).toStdString());
        std::int32_t lines = -1;
        view.dbSlcYm(c.group, lines, c.range);
        EXPECT_EQ(lines, c.months.size());
        EXPECT_EQ(firstColumn(view), c.months);
        // The panel text counts the rows that were found, not the lines shown: group a fills
        // twelve lines, but its text says 2.
        EXPECT_EQ(panelTexts().last(), QStringLiteral("0:") + grids::fullWidthCount(c.dataRows) +
                                           QStringLiteral(" 件  抽出されました"));
    }
    // These rows are what the last case left in the grid, so they depend on group b without a
    // range staying at the end of the table.
    EXPECT_EQ(rowText(view, 1), QStringLiteral("08/05|1"));
    EXPECT_EQ(rowText(view, 2), QStringLiteral("08/05|2"));

    // The range ends at its end month whatever the digits it is written in; an end that is
    // never reached stops after a hundred years of filled-in months.
    for (const QString &range : {QStringLiteral("08/04-2009/03"), QStringLiteral("０８/０４-０９/０３"),
                                 QStringLiteral("０８／０４-2009／03")}) {
        SCOPED_TRACE(range.toStdString());
        std::int32_t lines = -1;
        view.dbSlcYm(QStringLiteral("a"), lines, range);
        EXPECT_EQ(firstColumn(view), cases[0].months);
    }
    {
        std::int32_t lines = -1;
        // Month 99 never comes up, since months run from 01 to 12, so only the limit ends the
        // series. A hundred years make 100 × 12 = 1200 lines, and the upper bound leaves room for
        // group a's two data rows.
        view.dbSlcYm(QStringLiteral("a"), lines, QStringLiteral("08/04-99/99"));
        EXPECT_GE(lines, 1000);
        EXPECT_LE(lines, 1200 + 2);
    }

    std::int32_t lines = -1;
    // A group with no rows at all gets no filled-in months either, so an empty result is not
    // hidden behind twelve blank lines.
    view.dbSlcYm(QStringLiteral("z"), lines, QStringLiteral("08/04-09/03"));
    EXPECT_EQ(lines, 0);
    EXPECT_EQ(view.MaxRows(), 0);
    EXPECT_EQ(panelTexts().last(), QStringLiteral("2:抽出されませんでした"));
    // After 99/12 the year grows to three digits and does not wrap to 00, so a long series does
    // not come round to its own start again.
    EXPECT_EQ(grids::nextMonthKey(QStringLiteral("99/12")), QStringLiteral("100/01"));
}

TEST_F(ListReads, columnValuesComeAsACommaList)
{
    startWith(0);
    view.cOn(QStringLiteral("Select sz個人, sa個人 From ms個人"));
    struct Case {
        QStringList cells;
        QString list;
    };
    // Cells are trimmed, so "y " gives "y", and the empty last cell adds neither an item nor a
    // trailing comma.
    const Case cases[] = {
        {{QStringLiteral("a"), QStringLiteral("b"), QString()}, QStringLiteral("a,b")},
        {{QStringLiteral("x"), QStringLiteral("y "), QStringLiteral("z")}, QStringLiteral("x,y,z")},
        {{}, QString()},
    };
    for (const Case &c : cases) {
        view.GtObject().setMaxRows(int(c.cells.size()));
        for (int i = 0; i < c.cells.size(); ++i)
            view.GtObject().setText(2, i + 1, c.cells.at(i));
        EXPECT_EQ(view.GetKeyS(QStringLiteral("sa個人")), c.list);
    }
    EXPECT_EQ(view.GetKeyS(QStringLiteral("unknown")), QString());
}

TEST_F(ListReads, frozenColumnsAreKeptWhileBusyAndReadZeroBeforeStartUp)
{
    startWith(0);
    view.cOn(QStringLiteral("Select no個人, sz個人, sa個人 From ms個人"));
    view.setColsFrzn(2);
    EXPECT_EQ(view.ColsFrzn(), 2);
    // While the flag is set the change to 0 is ignored, so 2 is still read afterwards. The flag is
    // shared by the whole program and is put back before the value is checked.
    Sys::bBusy = true;
    view.setColsFrzn(0);
    Sys::bBusy = false;
    EXPECT_EQ(view.ColsFrzn(), 2);
    // Before start-up the getter answers 0 although two columns were frozen just above.
    Sys::bRun = false;
    EXPECT_EQ(view.ColsFrzn(), 0);
    Sys::bRun = true;
    view.setColsFrzn(0);
    EXPECT_EQ(view.ColsFrzn(), 0);
}

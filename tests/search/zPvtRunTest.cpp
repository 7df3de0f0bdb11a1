// Every cell, total and "その他" cell of a run equals what hand-written SQL gives on SQLite.
#include "tests/search/PivotFixture.h"

#include "platform/db/JetFunctions.h"

#include "core/Convert.h"
#include "core/TextCompare.h"

#include <QStringList>

#include <cmath>
#include <string>

#include <sqlite3.h>

namespace pivot_test {
namespace {

using search::zPvt;

const QString kRunSql = QStringLiteral("Select saR, saC, Sum(nkV) As 金額 From tPv");
const QString kPairSql = QStringLiteral("Select saR, saC, Sum(nkV), Sum(nkW) From tPv");
// Null and "" are one key, grouped by the program's text comparison.
const QString kRowKey = QStringLiteral("coalesce(saR,'') COLLATE JETTEXT");

class PivotRunTest : public PivotTest {
protected:
    bool run(const QString &where = QString(), const QString &period = QString())
    {
        bool ok = false;
        pvt->cDat(where, ok, period);
        return ok;
    }
    // Each oracle row (row key, column key, value...) is the cell of those keys, value column
    // `first` on; rows whose keys are not on the axes are left to the "その他" checks.
    void expectCells(const QString &sql, int valueColumns = 1, int firstColumn = 0)
    {
        for (const auto &row : oracle(sql)) {
            const int r = rowOf(core::CStr(row[0])), c = colOf(core::CStr(row[1]));
            if (r < 0 || c < 0)
                continue;
            for (int v = 0; v < valueColumns; ++v)
                EXPECT_NEAR(cell(r, c + firstColumn + v), core::CDbl(row[size_t(2 + v)]), 1e-9)
                    << core::CStr(row[0]).toStdString() << "/" << core::CStr(row[1]).toStdString();
        }
    }
};

TEST_F(PivotRunTest, everyCellAndTotalOfAnAllByAllTableEqualsGroupBy)
{
    define(kRunSql, QStringLiteral("ALL"), QStringLiteral("ALL"));
    ASSERT_TRUE(run());
    const zPvt &p = *pvt;
    // Keys: "", a, b, c, d, e by rows ("A" joins "a"); w, x, y, z by columns ("X" joins "x").
    EXPECT_EQ(p.vDtG.count1(), p.X.iHd + 6 + 1);
    EXPECT_EQ(p.vDtG.count2(), 1 + 4 + 1);
    expectCells("Select " + kRowKey + ", saC, Sum(nkV) From tPv Group By " + kRowKey + ", saC");
    const int R = p.vDtG.count1() - 1, K = p.vDtG.count2() - 1;
    for (const auto &row : oracle("Select " + kRowKey + ", Sum(nkV) From tPv Group By " + kRowKey))
        EXPECT_DOUBLE_EQ(cell(rowOf(core::CStr(row[0])), K), core::CDbl(row[1]));
    for (const auto &row : oracle("Select saC, Sum(nkV) From tPv Group By saC"))
        EXPECT_DOUBLE_EQ(cell(R, colOf(core::CStr(row[0]))), core::CDbl(row[1]));
    EXPECT_DOUBLE_EQ(cell(R, K), core::CDbl(oracle("Select Sum(nkV) From tPv")[0][0]));
    EXPECT_EQ(core::CStr(p.vDtG(R, 0)), QStringLiteral("合計"));
    EXPECT_EQ(core::CStr(p.vDtG(rowOf(QString()), 0)), QStringLiteral(" "));
    EXPECT_EQ(p.Y.sKyIx.position(QString()), rowOf(QString()));
    EXPECT_EQ(p.Y.sKyIx.position(QStringLiteral("ALL")), R);
}

TEST_F(PivotRunTest, topRowsAndAKeyListWithOtherLeaveTheRestToOtherBuckets)
{
    define(kRunSql, QStringLiteral("TOP 3"), QStringLiteral("x,y,その他"));
    ASSERT_TRUE(run());
    const zPvt &p = *pvt;
    const int R = p.vDtG.count1() - 1, K = p.vDtG.count2() - 1;
    // The three largest row totals: a 17.5, b 15, c 8 (d and e tie below).
    EXPECT_EQ(core::CStr(p.vDtG(p.X.iHd, 0)), QStringLiteral("a"));
    EXPECT_EQ(core::CStr(p.vDtG(p.X.iHd + 1, 0)), QStringLiteral("b"));
    EXPECT_EQ(core::CStr(p.vDtG(p.X.iHd + 2, 0)), QStringLiteral("c"));
    EXPECT_EQ(core::CStr(p.vDtG(R - 1, 0)), QStringLiteral("その他"));
    EXPECT_EQ(core::CStr(p.vDtG(0, K - 1)), QStringLiteral("その他"));
    expectCells("Select saR, saC, Sum(nkV) From tPv Group By saR, saC");
    const QString top = QStringLiteral("'a','b','c'");
    for (const auto &row :
         oracle("Select saC, Sum(nkV) From tPv Where " + kRowKey + " Not In (" + top + ") Group By saC")) {
        const int c = colOf(core::CStr(row[0]));
        if (c >= 0 && c < K - 1) {
            EXPECT_DOUBLE_EQ(cell(R - 1, c), core::CDbl(row[1])) << core::CStr(row[0]).toStdString();
        }
    }
    for (const auto &row : oracle("Select saR, Sum(nkV) From tPv Where saC Not In ('x','y') And saR In (" + top +
                                  ") Group By saR"))
        EXPECT_DOUBLE_EQ(cell(rowOf(core::CStr(row[0])), K - 1), core::CDbl(row[1]));
    // The other row's total and the corner: the whole less the listed keys.
    EXPECT_DOUBLE_EQ(cell(R - 1, K),
                     core::CDbl(oracle("Select Sum(nkV) From tPv Where " + kRowKey + " Not In (" + top + ")")[0][0]));
    EXPECT_DOUBLE_EQ(cell(R - 1, K - 1),
                     core::CDbl(oracle("Select Sum(nkV) From tPv Where " + kRowKey + " Not In (" + top +
                                       ") And saC Not In ('x','y')")[0][0]));
}

TEST_F(PivotRunTest, otherBucketsSumExactlyAndStayEmptyForAggregatesThatDoNotAdd)
{
    // Row a: 10 (x) + 5 + 2.5 (y) of 17.5; the other column of a is 0 and stays empty.
    define(kRunSql, QStringLiteral("a,b,その他"), QStringLiteral("x,y,その他"));
    ASSERT_TRUE(run());
    const int R = pvt->vDtG.count1() - 1, K = pvt->vDtG.count2() - 1;
    EXPECT_DOUBLE_EQ(cell(rowOf("a"), colOf("y")), 7.5);
    EXPECT_TRUE(empty(rowOf("a"), K - 1));
    EXPECT_DOUBLE_EQ(cell(rowOf("b"), K - 1), 7);
    // The other row under y: 5 + 2.5 + 3 + 1 = 11.5 in all, less a's 7.5: 4, exactly.
    EXPECT_DOUBLE_EQ(cell(R - 1, colOf("y")), 4);

    define("Select saR, saC, Max(nkV) From tPv", QStringLiteral("a,b,その他"), QStringLiteral("ALL"));
    ASSERT_TRUE(run());
    const int R2 = pvt->vDtG.count1() - 1;
    for (int c = 1; c < pvt->vDtG.count2(); ++c)
        EXPECT_TRUE(empty(R2 - 1, c)) << c;
}

TEST_F(PivotRunTest, sharesAndRatiosFollowTheirDividendAndDivisor)
{
    struct Case {
        const char *calc;
        QString dividend, divisor;  // SQL of the cell's parts, per row key and column key
    };
    const QString v = QStringLiteral("(Select Sum(nkV) From tPv t2 Where t2.saR = t.saR And t2.saC = t.saC)");
    const QString w = QStringLiteral("(Select Sum(nkW) From tPv t2 Where t2.saR = t.saR And t2.saC = t.saC)");
    const QString rowTotal = QStringLiteral("(Select Sum(nkV) From tPv t2 Where t2.saR = t.saR)");
    const QString colTotal = QStringLiteral("(Select Sum(nkV) From tPv t2 Where t2.saC = t.saC)");
    for (const Case &c : {Case{"1:0.00", v, w}, Case{"2:0.0%", w, v}, Case{"3:0.0%", v, rowTotal},
                          Case{"4:0.0%", v, colTotal}}) {
        SCOPED_TRACE(c.calc);
        const bool share = c.calc[0] >= '3';
        define(share ? kPairSql : kPairSql, QStringLiteral("a,b,c,d,e"), QStringLiteral("w,x,y,z"),
               QString::fromLatin1(c.calc), QStringLiteral("比,金額"));
        ASSERT_TRUE(run());
        for (const auto &row : oracle("Select Distinct t.saR, t.saC, Case When " + c.divisor + " > 0 And " +
                                      c.dividend + " <> 0 Then 1.0 * " + c.dividend + " / " + c.divisor +
                                      " End From tPv t Where t.saR <> ''")) {
            const int r = rowOf(core::CStr(row[0])), col = colOf(core::CStr(row[1]));
            ASSERT_GE(r, 0);
            ASSERT_GE(col, 0);
            if (row[2].isNull())
                EXPECT_TRUE(empty(r, col)) << core::CStr(row[0]).toStdString() << core::CStr(row[1]).toStdString();
            else
                EXPECT_NEAR(cell(r, col), core::CDbl(row[2]), 1e-12);
        }
    }
    // Mode 3: the total group's share is 1 where the row total is above 0.
    const int K = pvt->vDtG.count2() - 1, R = pvt->vDtG.count1() - 1;
    define(kPairSql, QStringLiteral("ALL"), QStringLiteral("ALL"), QStringLiteral("3:0.0%"), QStringLiteral("金額"));
    ASSERT_TRUE(run());
    EXPECT_DOUBLE_EQ(cell(rowOf("a"), K - 1), 1);
    EXPECT_DOUBLE_EQ(cell(R, K - 1), 1);
    EXPECT_EQ(pvt->sLb1, QStringLiteral("ｼｪｱ →"));
}

// Numbers order as numbers (0.5, 1, 2, ... 10, not "10" after "1"), texts by the program's
// comparison, and counts stay whole numbers in every total, as the database gives them.
TEST_F(PivotRunTest, keysComeInTheDatabasesOrderAndCountsTotalAsWholeNumbers)
{
    define("Select nkV, saC, Count(nkW) From tPv", QStringLiteral("ALL"), QStringLiteral("ALL"));
    ASSERT_TRUE(run());
    const zPvt &p = *pvt;
    const auto rowKeys = oracle("Select nkV, Count(nkW) From tPv Group By nkV Order By nkV");
    const auto colKeys = oracle("Select saC, Count(nkW) From tPv Group By saC Order By saC");
    const int R = p.vDtG.count1() - 1, K = p.vDtG.count2() - 1;
    ASSERT_EQ(R - p.X.iHd, int(rowKeys.size()));
    ASSERT_EQ(K - p.Y.iHd, int(colKeys.size()));
    for (size_t i = 0; i < rowKeys.size(); ++i) {
        const int r = p.X.iHd + int(i);
        EXPECT_DOUBLE_EQ(core::CDbl(p.vDtG(r, 0)), core::CDbl(rowKeys[i][0]));
        EXPECT_EQ(p.vDtG(r, K), core::Variant(std::int32_t(core::CDbl(rowKeys[i][1]))));
    }
    for (size_t j = 0; j < colKeys.size(); ++j) {
        const int c = p.Y.iHd + int(j);
        EXPECT_EQ(core::compareText(core::CStr(p.vDtG(0, c)), core::CStr(colKeys[j][0])), 0);
        EXPECT_EQ(p.vDtG(R, c), core::Variant(std::int32_t(core::CDbl(colKeys[j][1]))));
    }
    EXPECT_EQ(p.vDtG(R, K), core::Variant(std::int32_t(14)));
    expectCells("Select nkV, saC, Count(nkW) From tPv Group By nkV, saC");
}

// Keys stored with trailing blanks (an emptied text is stored as one blank) join the key the
// database groups them with: whether the keys and totals are summed from the cells (every key)
// or read on their own (the top keys), where a cell's key may keep blanks its axis key lacks.
TEST_F(PivotRunTest, keysWithTrailingBlanksJoinTheKeyTheDatabaseGroupsThemWith)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(folder.path(mainFile()).toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    platform::db::registerJetFunctions(db);
    // Each in a group of its own, so that the group's key keeps its blanks.
    const char *insert =
        "Insert Into tPv (saR, saC, nkV, nkW) Values ('a ', 'w', 1, 1), (' ', 'z', 2, 1), ('c', 'y  ', 4, 1)";
    EXPECT_EQ(sqlite3_exec(db, insert, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
    for (const QString &rowAxis : {QStringLiteral("ALL"), QStringLiteral("TOP 10")}) {
        SCOPED_TRACE(rowAxis.toStdString());
        define(kRunSql, rowAxis, QStringLiteral("ALL"));
        ASSERT_TRUE(run());
        const zPvt &p = *pvt;
        const int other = p.Y.bOth ? 1 : 0;
        EXPECT_EQ(p.vDtG.count1(), p.X.iHd + 6 + other + 1);
        EXPECT_EQ(p.vDtG.count2(), 1 + 4 + 1);
        const int R = p.vDtG.count1() - 1, K = p.vDtG.count2() - 1;
        for (const auto &row : oracle("Select " + kRowKey + ", Sum(nkV) From tPv Group By " + kRowKey))
            EXPECT_DOUBLE_EQ(cell(rowOf(core::CStr(row[0]).trimmed()), K), core::CDbl(row[1]));
        for (const auto &row : oracle("Select saC, Sum(nkV) From tPv Group By saC"))
            EXPECT_DOUBLE_EQ(cell(R, colOf(core::CStr(row[0]).trimmed())), core::CDbl(row[1]));
        // Every cell of a stored key, those with blanks too.
        for (const auto &row : oracle("Select saR, saC, Sum(nkV) From tPv Where saR Is Not Null Group By saR, saC"))
            EXPECT_DOUBLE_EQ(cell(rowOf(core::CStr(row[0]).trimmed()), colOf(core::CStr(row[1]).trimmed())),
                             core::CDbl(row[2]))
                << core::CStr(row[0]).toStdString() << "/" << core::CStr(row[1]).toStdString();
    }
}

TEST_F(PivotRunTest, twoPlainValuesFillBothColumnsOfEveryGroup)
{
    define(kPairSql, QStringLiteral("ALL"), QStringLiteral("ALL"));
    ASSERT_TRUE(run());
    EXPECT_EQ(pvt->X.iHd, 1);  // no name row with two values
    expectCells("Select " + kRowKey + ", saC, Sum(nkV), Sum(nkW) From tPv Group By " + kRowKey + ", saC", 2);
    // Both totals of every row and column, and both grand totals.
    const zPvt &p = *pvt;
    const int R = p.vDtG.count1() - 1, K = p.vDtG.count2() - 1;
    for (const auto &row : oracle("Select " + kRowKey + ", Sum(nkV), Sum(nkW) From tPv Group By " + kRowKey)) {
        EXPECT_DOUBLE_EQ(cell(rowOf(core::CStr(row[0])), K - 1), core::CDbl(row[1]));
        EXPECT_DOUBLE_EQ(cell(rowOf(core::CStr(row[0])), K), core::CDbl(row[2]));
    }
    for (const auto &row : oracle("Select saC, Sum(nkV), Sum(nkW) From tPv Group By saC")) {
        EXPECT_DOUBLE_EQ(cell(R, colOf(core::CStr(row[0]))), core::CDbl(row[1]));
        EXPECT_DOUBLE_EQ(cell(R, colOf(core::CStr(row[0])) + 1), core::CDbl(row[2]));
    }
    const auto grand = oracle("Select Sum(nkV), Sum(nkW) From tPv")[0];
    EXPECT_DOUBLE_EQ(cell(R, K - 1), core::CDbl(grand[0]));
    EXPECT_DOUBLE_EQ(cell(R, K), core::CDbl(grand[1]));
}

TEST_F(PivotRunTest, bandsEqualACaseGroupBy)
{
    define(kRunSql.left(kRunSql.indexOf(" As")) + " From tPv", QStringLiteral("ALL"), QStringLiteral("LNK 2,7"));
    // The key item of the banded axis is the value itself here: bands over nkV.
    define("Select saR, nkV, Sum(nkW) From tPv", QStringLiteral("ALL"), QStringLiteral("LNK 2,7"));
    ASSERT_TRUE(run());
    ASSERT_EQ(pvt->vLnk.size(), 3u);
    EXPECT_EQ(pvt->vLnk[0].label, QStringLiteral("0-2"));
    EXPECT_EQ(pvt->vLnk[2].condition, QStringLiteral("( nkV>=7 )"));
    expectCells("Select " + kRowKey +
                ", Case When nkV < 2 Then '0-2' When nkV < 7 Then '2-7' Else '7-' End As band, Sum(nkW) From tPv"
                " Group By 1, 2");
}

TEST_F(PivotRunTest, periodColumnsRunFromTheLeadInWithZeroForMonthsWithoutData)
{
    define("Select saR, saYm, Sum(nkV) From tPv", QStringLiteral("ALL"), QStringLiteral("YMN2010/01:2010/04-3"));
    ASSERT_TRUE(run());
    const zPvt &p = *pvt;
    // Periods 2010/01 .. 2010/06; the totals cover 2010/04 on.
    QStringList periods;
    for (int c = 1; c <= 6; ++c)
        periods << core::CStr(p.vDtG(0, c));
    EXPECT_EQ(periods.join(u','), QStringLiteral("2010/01,2010/02,2010/03,2010/04,2010/05,2010/06"));
    EXPECT_EQ(core::CStr(p.vDtG(0, 7)), QStringLiteral("2010/04- 計"));
    const auto calendar = oracle(
        "With Recursive months(n, ym) As (Select 0, '2010/01' Union All Select n + 1, printf('%04d/%02d', 2010 + (n + 1) / 12,"
        " (n + 1) % 12 + 1) From months Where n < 5) Select ym, (Select Sum(nkV) From tPv Where saYm = ym) From months");
    ASSERT_EQ(calendar.size(), 6u);
    const int R = p.vDtG.count1() - 1;
    for (const auto &row : calendar)
        EXPECT_DOUBLE_EQ(cell(R, colOf(core::CStr(row[0]))), row[1].isNull() ? 0 : core::CDbl(row[1]));
    EXPECT_DOUBLE_EQ(cell(R, 7), core::CDbl(oracle("Select Sum(nkV) From tPv Where saYm Between '2010/04' And '2010/06'")[0][0]));
    // 2009/12 lies before the periods: it counts nowhere.
    EXPECT_EQ(colOf(QStringLiteral("2009/12")), -1);
}

TEST_F(PivotRunTest, yearByMonthAddsEveryRowOfAMonth)
{
    define("Select saYm, Sum(nkV) From tPv", QStringLiteral("Y-M:09,10,"), QString());
    // Keys are "yyyy/MM" here: a two-digit-year key item.
    define("Select saDy, Sum(nkV) From tPv", QStringLiteral("Y-M:09,10,"), QString());
    ASSERT_TRUE(run()) << (ui.messages.empty() ? std::string() : ui.messages.back().message.toStdString())
                       << pvt->sSQ.toStdString();
    const zPvt &p = *pvt;
    ASSERT_EQ(p.vDtG.count1(), 3);
    ASSERT_EQ(p.vDtG.count2(), 14);
    EXPECT_EQ(core::CStr(p.vDtG(0, 12)), QStringLiteral("１２ 月"));
    EXPECT_EQ(core::CStr(p.vDtG(2, 0)), QStringLiteral("１０ 年"));
    for (const auto &row : oracle("Select substr(saYm, 3, 2), substr(saYm, 6, 2), Sum(nkV) From tPv Group By 1, 2")) {
        const int r = core::CStr(row[0]) == u"09" ? 1 : 2;
        EXPECT_DOUBLE_EQ(cell(r, core::CStr(row[1]).toInt()), core::CDbl(row[2]));
    }
    EXPECT_DOUBLE_EQ(cell(2, 13), core::CDbl(oracle("Select Sum(nkV) From tPv Where saYm Like '2010%'")[0][0]));
}

TEST_F(PivotRunTest, aConditionWithoutRecordsOrAFailingQueryShowsNoTable)
{
    define(kRunSql, QStringLiteral("ALL"), QStringLiteral("ALL"));
    EXPECT_FALSE(run(QStringLiteral("saR = 'nobody'")));
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_EQ(ui.messages.back().message, QStringLiteral("対象がありません"));
    EXPECT_TRUE(pvt->vDtG.isEmpty());

    define("Select saR, saC, Sum(nkMissing) From tPv", QStringLiteral("ALL"), QStringLiteral("ALL"));
    EXPECT_FALSE(run());
    EXPECT_TRUE(pvt->vDtG.isEmpty());
}

TEST_F(PivotRunTest, hostileKeysAndPeriodsChangeNoStatement)
{
    const QString evil = QStringLiteral("x' Or 'a'='a");
    EXPECT_NO_FATAL_FAILURE(
        oracle("Select 1"));  // the file is there
    folder.open(mainFile())->execute(QStringLiteral("Insert Into tPv Values (?, 'q?', 4, 1, '2010/04', '10/04/15')"),
                                     {core::Variant(evil)});
    folder.open(mainFile())->execute(QStringLiteral("Insert Into tCol (saC, saColName) Values ('q?', 'Cue')"));
    define(kRunSql, QStringLiteral("TOP 1"), QStringLiteral("ALL"));
    ASSERT_TRUE(run(QStringLiteral("saC = 'q?'")));
    // The key with an apostrophe is the top row; its In list kept it a literal.
    EXPECT_EQ(core::CStr(pvt->vDtG(pvt->X.iHd, 0)), evil);
    EXPECT_EQ(core::CStr(pvt->vDtG(1, 1)), QStringLiteral("Cue"));  // name of "q?" by its quoted placeholder
    EXPECT_DOUBLE_EQ(cell(pvt->X.iHd, 1), 4);

    define("Select saR, saYm, Sum(nkV) From tPv", QStringLiteral("ALL"), QStringLiteral("YMN2010/04-3"));
    bool ok = false;
    pvt->cDat(QString(), ok, QStringLiteral("YMN2010/04' Or '1'='1-3"));
    EXPECT_EQ(ui.messages.back().message, QStringLiteral("期間指定が無効です"));
    ASSERT_TRUE(ok);  // the definition's period stays in force
    EXPECT_EQ(pvt->sYmnSt, QStringLiteral("2010/04"));
}

TEST_F(PivotRunTest, namesComeFromTheNameTableOfTheColumnKey)
{
    define(kRunSql, QStringLiteral("ALL"), QStringLiteral("ALL"));
    ASSERT_EQ(pvt->X.iHd, 2);
    EXPECT_EQ(pvt->X.sNmSq, QStringLiteral("Select saColName From tCol Where saC = '?'"));
    ASSERT_TRUE(run());
    EXPECT_EQ(core::CStr(pvt->vDtG(1, colOf("y"))), QStringLiteral("Why"));
}

// Names are read for many keys at a time: the name table whole where it holds about as many rows
// as there are keys, by lists of a few hundred keys where it holds many more. Either way every
// key gets its own name, a key stored in another letter case finds its name, so does a key with
// trailing blanks in the name table or in the cells (the database's "=" ignores them), a key
// with two names gets the first, and a key without one none.
class PivotNamesTest : public PivotRunTest, public testing::WithParamInterface<int> {};

TEST_P(PivotNamesTest, namesOfManyKeysAreEachKeysOwn)
{
    auto database = folder.open(mainFile());
    ASSERT_TRUE(database->beginTransaction());
    platform::db::Statement cellRow = database->prepare(QStringLiteral("Insert Into tPv (saR, saC, nkV) Values ('m', ?, 1)"));
    platform::db::Statement nameRow = database->prepare(QStringLiteral("Insert Into tCol (saC, saColName) Values (?, ?)"));
    const auto key = [](int i) { return QStringLiteral("k%1").arg(i, 4, 10, QChar(u'0')); };
    constexpr int kKeys = 1200;
    for (int i = 0; i < kKeys; ++i) {
        ASSERT_TRUE(cellRow.execute({i == 4 ? key(i) + QStringLiteral("  ") : key(i)}));
        if (i == 11)
            continue;  // no name
        const QString stored = i == 7 ? key(i).toUpper() : i == 3 ? key(i) + QStringLiteral(" ") : key(i);
        ASSERT_TRUE(nameRow.execute({stored, i == 10 ? QStringLiteral("First") : QStringLiteral("Name %1").arg(i)}));
    }
    ASSERT_TRUE(nameRow.execute({key(10), QStringLiteral("Second")}));
    for (int i = 0; i < GetParam(); ++i)
        ASSERT_TRUE(nameRow.execute({QStringLiteral("other %1").arg(i), QStringLiteral("Other")}));
    cellRow = platform::db::Statement();
    nameRow = platform::db::Statement();
    ASSERT_TRUE(database->commitTransaction());

    define(kRunSql, QStringLiteral("ALL"), QStringLiteral("ALL"));
    ASSERT_TRUE(run(QStringLiteral("saR = 'm'")));
    for (const int i : {0, 3, 4, 7, 499, 500, 501, 1199})
        EXPECT_EQ(core::CStr(pvt->vDtG(1, colOf(key(i)))), QStringLiteral("Name %1").arg(i)) << i;
    EXPECT_EQ(core::CStr(pvt->vDtG(1, colOf(key(10)))), QStringLiteral("First"));
    EXPECT_TRUE(pvt->vDtG(1, colOf(key(11))).isEmpty());
}

// No other names: the table read whole; 3,000 other names: by lists of keys.
INSTANTIATE_TEST_SUITE_P(NameTables, PivotNamesTest, testing::Values(0, 3000),
                         [](const testing::TestParamInfo<int> &tables) {
                             return tables.param == 0 ? std::string("ReadWhole") : std::string("ReadByKeyLists");
                         });

}  // namespace
}  // namespace pivot_test

namespace pivot_test {
namespace {

class PivotAxisTest : public PivotTest {
protected:
    bool run(QString *calcField = nullptr)
    {
        bool ok = false;
        pvt->cDat(QString(), ok, QString(), calcField);
        return ok;
    }
    QStringList rowKeys() const
    {
        QStringList keys;
        for (int r = pvt->X.iHd; r < pvt->vDtG.count1() - 1; ++r)
            keys << core::CStr(pvt->vDtG(r, 0));
        return keys;
    }
};

TEST_F(PivotAxisTest, fixedTopCountsPadWithEmptyKeysAndBandsListTheHighestFirstOnRows)
{
    define("Select saR, saC, Sum(nkV) From tPv Where saR In ('a','b','c')", "TOP 5F", "ALL");
    ASSERT_TRUE(run());
    EXPECT_EQ(rowKeys().join(u','), QStringLiteral("a,b,c, , ,その他"));

    define("Select nkV, saC, Sum(nkW) From tPv", "LNK -2,7", "ALL");
    ASSERT_TRUE(run());
    EXPECT_EQ(rowKeys().join(u','), QStringLiteral("7-,2-7,-2"));
    QString keyC, keyR;
    pvt->cSpr();
    pvt->GetCellKey(2, 1, keyC, keyR);
    EXPECT_EQ(keyR, QStringLiteral("( nkV>=7 )"));
}

TEST_F(PivotAxisTest, aCalculationFieldTakesThePlaceholderWithOneValueOnly)
{
    define("Select saR, saC, [@] From tPv", "ALL", "ALL");
    QString field = QStringLiteral("Sum(nkW)");
    ASSERT_TRUE(run(&field));
    EXPECT_EQ(pvt->sVl1, QStringLiteral("Sum(nkW)"));
    EXPECT_DOUBLE_EQ(cell(pvt->vDtG.count1() - 1, pvt->vDtG.count2() - 1), core::CDbl(oracle("Select Sum(nkW) From tPv")[0][0]));

    define("Select saR, saC, Sum(nkV), Sum(nkW) From tPv", "ALL", "ALL");
    field = QStringLiteral("Sum(nkW)");
    ASSERT_TRUE(run(&field));
    EXPECT_TRUE(field.isEmpty());
}

TEST_F(PivotAxisTest, aNameFieldCopiedLocallyIsReadFromTheLocalDatabase)
{
    zClt::instance().D_ExeSq(QStringLiteral("Update dbTable Set sFlds = 'saColName' Where sKey = 'saC'"));
    zClt::instance().D_ExeSq(QStringLiteral("Create Table tCol (saC Text(10), saColName Text(20))"));
    zClt::instance().D_ExeSq(QStringLiteral("Insert Into tCol (saC, saColName) Values ('x', 'Local x')"));
    define("Select saR, saC, Sum(nkV) From tPv", "ALL", "ALL");
    EXPECT_TRUE(pvt->X.sNmSq.startsWith(QStringLiteral("CL:")));
    ASSERT_TRUE(run());
    EXPECT_EQ(core::CStr(pvt->vDtG(1, colOf("x"))), QStringLiteral("Local x"));
}

TEST_F(PivotAxisTest, periodsOnRowsShadeTheShownPeriodsAndScrollToThem)
{
    define("Select saYm, saR, Sum(nkV) From tPv", "YMN2010/01:2010/04-3", "ALL");
    ASSERT_TRUE(run());
    pvt->cSpr();
    // Rows 2010/01 .. 2010/06, the shown ones from row 4; total row caption "2010/04- 計".
    EXPECT_EQ(grid->text(1, 4), QStringLiteral("2010/04"));
    EXPECT_EQ(grid->text(1, grid->maxRows()), QStringLiteral("2010/04- 計"));
    EXPECT_EQ(grid->backColor(2, 4), 245u | 240u << 8 | 240u << 16);
    EXPECT_EQ(grid->backColor(2, 3), 255u | 255u << 8 | 255u << 16);
    EXPECT_EQ(grid->style(1, 4).border->sides & platform::spread::BorderTop, platform::spread::BorderTop);
}

}  // namespace
}  // namespace pivot_test

// Rankings of the main database: the best N groups with the others and the total, and the ABC
// classes by cumulative share (a class still open when the rows run out keeps its own rows).
#include "tests/data/DataTestSupport.h"

#include "data/zSvr.h"

#include "core/Convert.h"

#include <gtest/gtest.h>

using namespace data_test;

namespace {

// Sets up two small tables that each add up to 100, so a sum is also its percentage. Grouped, ta
// gives a 50 in two rows, b 30 in one, c 20 in three and d 0 in one. The store is a shared
// instance; the folder with its database is what is new for each test.
class Rankings : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder.openMain();
        svr.D_ExeSq(QStringLiteral("Create Table ta (sk群 Text(10), ns値 Long)"));
        svr.D_ExeSq(QStringLiteral("Create Table tv (no番号 Long, ns値 Long)"));
        ASSERT_TRUE(svr.D_Tran(0));
        for (const auto &[group, value] : std::vector<std::pair<const char *, int>>{
                 {"a", 40}, {"a", 10}, {"b", 30}, {"c", 10}, {"c", 5}, {"c", 5}, {"d", 0}})
            svr.D_ExeSq(QStringLiteral("Insert Into ta (sk群, ns値) Values ('%1', %2)")
                            .arg(QString::fromUtf8(group))
                            .arg(value));
        // Numbers the rows 1 to 5 in falling order of value, so ordering by no番号 gives the same
        // sequence as ordering by value.
        int number = 0;
        for (const int value : {50, 30, 10, 5, 5})
            svr.D_ExeSq(QStringLiteral("Insert Into tv (no番号, ns値) Values (%1, %2)").arg(++number).arg(value));
        ASSERT_TRUE(svr.D_Tran(1));
    }
    // One row of the ranking table as "name|v1|v2".
    QString rankRow(const data::Array2D &table, int row)
    {
        QStringList cells;
        for (int c = 0; c < table.count2(); ++c)
            cells << core::CStr(table(row, c));
        return cells.join(u'|');
    }

    DataFolder folder;
    zSvr &svr = zSvr::instance();
};

// Asks for six places with four groups. The table still has 6 + 2 rows: unused places have an
// empty name and zeros, and the others and the total keep their fixed position at the end.
TEST_F(Rankings, TheBestGroupsFillTheirRowsAndTheOthersAndTotalFollow)
{
    QString sql = QStringLiteral("Select sk群, Sum(ns値), Count(*) From ta Group By sk群 Order By Sum(ns値) Desc");
    data::Array2D table;
    std::int32_t found = -1;
    svr.R_AryBest(sql, 6, table, found);
    EXPECT_EQ(found, 4);
    // The statement is changed in the caller's string, so it has to be written anew before it is
    // used for another ranking.
    EXPECT_TRUE(sql.startsWith(QStringLiteral("Select Top 6 sk群")));
    ASSERT_EQ(table.count1(), 8);
    ASSERT_EQ(table.count2(), 3);
    const QStringList expected = {QStringLiteral("a|50|2"), QStringLiteral("b|30|1"), QStringLiteral("c|20|3"),
                                  QStringLiteral("d|0|1"),  QStringLiteral("|0|0"),   QStringLiteral("|0|0"),
                                  QStringLiteral("その他|0|0"), QStringLiteral("合計|100|7")};
    for (int row = 0; row < 8; ++row)
        EXPECT_EQ(rankRow(table, row), expected[row]) << row;
}

TEST_F(Rankings, GroupsPastTheLimitGoToTheOthersRow)
{
    QString sql = QStringLiteral("Select sk群, Sum(ns値) From ta Group By sk群 Order By Sum(ns値) Desc");
    data::Array2D table;
    std::int32_t found = -1;
    svr.R_AryBest(sql, 2, table, found);
    EXPECT_EQ(found, 2);
    EXPECT_EQ(rankRow(table, 0), QStringLiteral("a|50"));
    EXPECT_EQ(rankRow(table, 1), QStringLiteral("b|30"));
    // c with 20 and d with 0 fall outside the two places, so the others get 20 and the total stays
    // 50 + 30 + 20 = 100.
    EXPECT_EQ(rankRow(table, 2), QStringLiteral("その他|20"));
    EXPECT_EQ(rankRow(table, 3), QStringLiteral("合計|100"));

    // Two groups tie for the last place: still only N rows, and the others take the rest.
    svr.D_ExeSq(QStringLiteral("Insert Into ta (sk群, ns値) Values ('e', 30)"));
    sql = QStringLiteral("Select sk群, Sum(ns値) From ta Group By sk群 Order By Sum(ns値) Desc");
    svr.R_AryBest(sql, 2, table, found);
    EXPECT_EQ(found, 2);
    // The total is now 130 and the two places take 50 + 30, whether b or e wins the tie, which
    // leaves 50. If both were let in, only 20 would remain.
    EXPECT_EQ(core::CDbl(table(2, 1)), 50);
}

TEST_F(Rankings, NoMatchingRowsGiveEmptyRowsAndZeroTotals)
{
    QString sql = QStringLiteral("Select sk群, Sum(ns値) From ta Where ns値 > 99 Group By sk群");
    data::Array2D table;
    std::int32_t found = -1;
    svr.R_AryBest(sql, 2, table, found);
    EXPECT_EQ(found, 0);
    EXPECT_EQ(rankRow(table, 0), QStringLiteral("|0"));
    EXPECT_EQ(rankRow(table, 2), QStringLiteral("その他|0"));
    EXPECT_EQ(rankRow(table, 3), QStringLiteral("合計|0"));
}

// Each line of the answer gives a class's highest value, lowest value, number of rows and sum.
// With limits 70, 90 and 100 the running share goes 50, 80 and closes the first class at 30; then
// 90, which only equals its limit, and 95, which closes the second at 5. The last 5 reaches 100
// without passing it, so that class stays open and adds no cut.
TEST_F(Rankings, ABCClassesCutWhereTheRunningShareFirstPassesTheirLimit)
{
    struct Case {
        QString sql;
        QString classes;
        QString answer;
        QString cuts;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("Select ns値 From tv Order By ns値 Desc"), QStringLiteral("1:2:70|90|100|100"),
         QStringLiteral("50\t30\t2\t80\r10\t5\t2\t15\r5\t5\t1\t5\r0\t0\t0\t0\r"), QStringLiteral("30,5")},
        {QStringLiteral("Select ns値 From tv Order By ns値 Desc"), QStringLiteral("0:0:10|20|30|100"),
         QStringLiteral("50\t50\t1\t50\r30\t30\t1\t30\r10\t10\t1\t10\r5\t5\t2\t10\r"), QStringLiteral("50,30,10")},
        {QStringLiteral("Select Sum(ns値) From ta Group By sk群 Order By Sum(ns値) Desc"), QStringLiteral("0:0:50|80|100|100"),
         QStringLiteral("50\t30\t2\t80\r20\t20\t1\t20\r0\t0\t1\t0\r0\t0\t0\t0\r"), QStringLiteral("30,20")},
    };
    for (const Case &c : cases) {
        // cuts goes in as a lone comma and must come back as just the list of closing values, with
        // no comma left over at either end.
        QString answer, cuts = QStringLiteral(",");
        std::int16_t first = -1, second = -1;
        bool failed = true;
        svr.R_GtABC(c.sql, c.classes, answer, first, second, failed, cuts);
        EXPECT_FALSE(failed) << c.sql.toStdString();
        EXPECT_EQ(answer, c.answer) << c.sql.toStdString() << " " << c.classes.toStdString();
        EXPECT_EQ(cuts, c.cuts) << c.sql.toStdString();
    }
    // The leading 1 and 2 of the class text are returned through first and second; both start at 0
    // here so that the values seen are new.
    QString answer, cuts;
    std::int16_t first = 0, second = 0;
    bool failed = true;
    svr.R_GtABC(cases[0].sql, cases[0].classes, answer, first, second, failed, cuts);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
}

// The Null row comes last by number and joins the open third class, which then has two rows,
// lowest value 0 and sum 5. With no rows at all there is nothing to divide into classes, and
// failed is set.
TEST_F(Rankings, NullValuesCountAsZeroAndNoRowsIsAFailure)
{
    svr.D_ExeSq(QStringLiteral("Insert Into tv (no番号, ns値) Values (6, Null)"));
    QString answer, cuts;
    std::int16_t first = 0, second = 0;
    bool failed = true;
    svr.R_GtABC(QStringLiteral("Select ns値 From tv Order By no番号"), QStringLiteral("0:0:70|90|100|100"), answer, first,
                second, failed, cuts);
    EXPECT_FALSE(failed);
    EXPECT_EQ(answer, QStringLiteral("50\t30\t2\t80\r10\t5\t2\t15\r5\t0\t2\t5\r0\t0\t0\t0\r"));

    failed = false;
    svr.R_GtABC(QStringLiteral("Select ns値 From tv Where ns値 > 99"), QStringLiteral("0:0:70|90|100|100"), answer, first,
                second, failed, cuts);
    EXPECT_TRUE(failed);
}

}  // namespace

// Jet compares every text without regard to letter case and width, whatever stands on either
// side: function results, joined texts, literals and placeholders, in conditions, In, Between,
// Like, grouping, ordering, Distinct, Min and Max. Numbers keep comparing as numbers.
#include "tests/platform/db/DbTestSupport.h"

#include <gtest/gtest.h>

namespace {

using platform::db::Route;

// Runs a list of queries against one small table and compares the rows they return, in order, with
// those expected. GoogleTest makes a test of each case in the list at the end; SetUp creates and
// fills a fresh ms会社 for it, and the one test body runs the case's statement with its values and
// compares the result as text. A new rule therefore needs only a new case, as long as the five
// rows can show it.
struct ComparisonCase {
    // Becomes part of the test's name, so it has to be unique in the list and made of letters and
    // digits only.
    const char *name;
    const char16_t *sql;
    // One value for each question mark in the statement, in their order; empty where it has none.
    std::vector<core::Variant> values;
    // One string per row with the columns joined by "|", as in "5|e". The order counts, so a
    // statement that returns several rows needs an Order By.
    QStringList rows;
};

// GoogleTest finds this by the argument's type and shows the case by its name; it has to stay in
// the namespace of ComparisonCase.
void PrintTo(const ComparisonCase &c, std::ostream *os)
{
    *os << c.name;
}

class TextComparison : public testing::TestWithParam<ComparisonCase> {
protected:
    void SetUp() override
    {
        database = temp.create(QStringLiteral("t.mdb"),
                               QStringLiteral("Create Table ms会社 (no会社 Long, sz勤務先 Text(50), sz支店 Text(10), "
                                              "ns金額 Long);\n"),
                               Route::Local);
        // The first four names begin with one word in different case or width, the fifth does not.
        // The branch letters mix cases so that plain code order (A, D, b, c, e) differs from the
        // order wanted (A, b, c, D, e), and the amounts would sort as texts to 1, 10, 100, 2, 9.
        const std::vector<std::vector<core::Variant>> rows{
            {1, QStringLiteral("ACME本社"), QStringLiteral("b"), 10},
            {2, QStringLiteral("Acme支社"), QStringLiteral("A"), 9},
            {3, QStringLiteral("acme工場"), QStringLiteral("c"), 100},
            {4, QStringLiteral("ＡＣＭＥ倉庫"), QStringLiteral("D"), 2},
            {5, QStringLiteral("Other"), QStringLiteral("e"), 1},
        };
        for (const auto &row : rows)
            ASSERT_TRUE(database->execute(QStringLiteral("Insert Into ms会社 Values (?, ?, ?, ?)"), row));
    }

    // Stands before the database so that it outlives it, as members are destroyed in reverse
    // order.
    db_test::TempDatabases temp;
    std::unique_ptr<platform::db::Database> database;
};

TEST_P(TextComparison, FindsTheRowsJetFinds)
{
    const ComparisonCase &c = GetParam();
    const std::optional<platform::db::ResultSet> result = database->query(QString::fromUtf16(c.sql), c.values);
    // Stops here when the statement fails, since the next line reads the result.
    ASSERT_TRUE(result) << database->lastError().message.toStdString();
    EXPECT_EQ(db_test::rowsText(*result), c.rows);
}

const QStringList kAllRows{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                           QStringLiteral("5")};
const QStringList kAcmeRows{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")};

// Adding '' or calling Left makes an expression of a column, so these cases do not rest on how the
// column itself was declared. Min over rows 3 and 4 shows the difference: "c" comes before "D"
// without regard to case, but "D" would win by code. In Between, "acme" lies between "acma" and
// "acmz" in all four spellings. With the bound 10, "? > 9" finds its row only as a number, because
// the text "10" sorts below "9".
INSTANTIATE_TEST_SUITE_P(
    Jet, TextComparison,
    testing::Values(
        ComparisonCase{"FunctionResultEqualsLiteral",
                       u"Select no会社 From ms会社 Where Left(sz勤務先,4) = 'ACME' Order By no会社", {}, kAcmeRows},
        ComparisonCase{"LiteralEqualsFunctionResult",
                       u"Select no会社 From ms会社 Where 'acme' = Left(sz勤務先,4) Order By no会社", {}, kAcmeRows},
        ComparisonCase{"TwoLiterals", u"Select no会社 From ms会社 Where 'abc' = 'ABC' Order By no会社", {}, kAllRows},
        ComparisonCase{"PlaceholderAndLiteral", u"Select no会社 From ms会社 Where ? = 'ABC' Order By no会社",
                       {QStringLiteral("ａｂｃ")}, kAllRows},
        ComparisonCase{"JoinedTexts",
                       u"Select no会社 From ms会社 Where sz勤務先 + sz支店 = 'acme支社a' Order By no会社", {},
                       {QStringLiteral("2")}},
        ComparisonCase{"NotEqual",
                       u"Select no会社 From ms会社 Where Left(sz勤務先,4) <> 'acme' Order By no会社", {},
                       {QStringLiteral("5")}},
        ComparisonCase{"In",
                       u"Select no会社 From ms会社 Where Left(sz勤務先,4) In ('acme', 'x') Order By no会社", {},
                       kAcmeRows},
        ComparisonCase{"NotIn",
                       u"Select no会社 From ms会社 Where Left(sz勤務先,4) Not In ('ACME') Order By no会社", {},
                       {QStringLiteral("5")}},
        ComparisonCase{"Between",
                       u"Select no会社 From ms会社 Where Left(sz勤務先,4) Between 'acma' And 'ACMZ' Order By no会社",
                       {}, kAcmeRows},
        ComparisonCase{"Like", u"Select no会社 From ms会社 Where Left(sz勤務先,4) Like 'acm*' Order By no会社", {},
                       kAcmeRows},
        ComparisonCase{"GroupBy",
                       u"Select Count(*) From ms会社 Group By Left(sz勤務先,4) Order By Count(*)", {},
                       {QStringLiteral("1"), QStringLiteral("4")}},
        ComparisonCase{"Distinct", u"Select Distinct Left(sz勤務先,4) + '' From ms会社 Order By 1", {},
                       {QStringLiteral("ACME"), QStringLiteral("Othe")}},
        ComparisonCase{"OrderByJoinedText", u"Select no会社 From ms会社 Order By sz支店 + ''", {},
                       {QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("4"),
                        QStringLiteral("5")}},
        ComparisonCase{"OrderByResultName",
                       u"Select no会社, sz支店 + '' As sK From ms会社 Order By sK Desc", {},
                       {QStringLiteral("5|e"), QStringLiteral("4|D"), QStringLiteral("3|c"), QStringLiteral("1|b"),
                        QStringLiteral("2|A")}},
        ComparisonCase{"Max", u"Select Max(Left(sz勤務先,4)) From ms会社", {}, {QStringLiteral("Othe")}},
        ComparisonCase{"Min", u"Select Min(sz支店 + '') From ms会社 Where no会社 In (3, 4)", {},
                       {QStringLiteral("c")}},
        ComparisonCase{"DerivedTableColumn",
                       u"Select no会社 From (Select no会社, Left(sz勤務先,4) As s4 From ms会社) As q "
                       u"Where q.s4 = 'acme' Order By no会社",
                       {}, kAcmeRows},
        // Numbers stay numbers: 10 is more than 9, not less as the text "10" would be.
        ComparisonCase{"NumbersStayNumeric", u"Select no会社 From ms会社 Where ns金額 * 1 > 9 Order By no会社", {},
                       {QStringLiteral("1"), QStringLiteral("3")}},
        ComparisonCase{"NumericPlaceholderStaysNumeric",
                       u"Select no会社 From ms会社 Where ? > 9 And no会社 = 1", {10}, {QStringLiteral("1")}},
        ComparisonCase{"NumbersSortAsNumbers", u"Select ns金額 From ms会社 Order By ns金額 + 0", {},
                       {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("9"), QStringLiteral("10"),
                        QStringLiteral("100")}}),
    [](const testing::TestParamInfo<ComparisonCase> &test) { return std::string(test.param.name); });

}  // namespace

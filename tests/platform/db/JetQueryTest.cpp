// Jet texts the program writes, run on the roster fixture through both routes: what counts is
// the rows that come back, not the SQLite text they became.
#include "tests/platform/db/DbTestSupport.h"

#include <gtest/gtest.h>

namespace {

using platform::db::Route;

enum Routes { Both, LocalOnly, MainOnly };

struct QueryCase {
    const char *name;
    Routes routes;
    const char16_t *sql;
    QStringList rows;
};

class JetQuery : public testing::TestWithParam<QueryCase> {
protected:
    static void SetUpTestSuite()
    {
        temp = new db_test::TempDatabases;
        local = temp->roster(Route::Local, QStringLiteral("local.mdb")).release();
        main = temp->roster(Route::Main, QStringLiteral("main.mdb")).release();
    }
    static void TearDownTestSuite()
    {
        delete local;
        delete main;
        delete temp;
    }

    static inline db_test::TempDatabases *temp = nullptr;
    static inline platform::db::Database *local = nullptr;
    static inline platform::db::Database *main = nullptr;
};

TEST_P(JetQuery, GivesJetsRows)
{
    const QueryCase &c = GetParam();
    const QString sql = QString::fromUtf16(c.sql);
    if (c.routes != MainOnly) {
        EXPECT_EQ(db_test::queryRows(*local, sql), c.rows) << "local route: " << sql.toStdString();
    }
    if (c.routes != LocalOnly) {
        EXPECT_EQ(db_test::queryRows(*main, sql), c.rows) << "main route: " << sql.toStdString();
    }
}

QStringList rows(std::initializer_list<const char16_t *> texts)
{
    QStringList list;
    for (const char16_t *text : texts)
        list.append(QString::fromUtf16(text));
    return list;
}

INSTANTIATE_TEST_SUITE_P(
    Jet, JetQuery,
    testing::Values(
        // Row limits, also with Distinct; the limit applies after the order.
        QueryCase{"TopAfterOrder", Both, u"Select Top 2 no個人 From ms個人 Order By no個人 Desc",
                  rows({u"1005", u"1004"})},
        QueryCase{"DistinctTop", Both,
                  u"Select Distinct Top 2 bo年賀 From ms個人 Order By bo年賀", rows({u"-1", u"0"})},
        QueryCase{"TopInsideSubquery", Both,
                  u"Select Count(*) From ms個人 Where no個人 In (Select Top 2 no個人 From ms個人 Order By no個人)",
                  rows({u"2"})},
        // Date literals: month first with a two- or four-digit year, or year first.
        QueryCase{"DateTwoDigitYear", Both,
                  u"Select no個人 From ms個人 Where dy更新 = #11/15/10#", rows({u"1001"})},
        QueryCase{"DateFourDigitYear", Both,
                  u"Select no個人 From ms個人 Where dy更新 = #11/15/2010#", rows({u"1001"})},
        QueryCase{"DateYearFirst", Both,
                  u"Select no個人 From ms個人 Where dy更新 = #2010/11/15#", rows({u"1001"})},
        QueryCase{"TwoDigitYearWindow", Both,
                  u"Select no個人 From ms個人 Where dy更新 Between #1/1/29# And #12/31/29 23:59:59# "
                  u"Or dy更新 = #12/31/30# Order By no個人",
                  rows({u"1002", u"1003"})},
        QueryCase{"DateWithTime", Both,
                  u"Select no個人 From ms個人 Where dy更新 = #1/5/2029 21:05:03#", rows({u"1002"})},
        QueryCase{"QuotedTextAsDate", Both,
                  u"Select no個人 From ms個人 Where dy更新 >= '2010/11/15' And dy更新 < '2029/1/1' "
                  u"Order By no個人",
                  rows({u"1001"})},
        QueryCase{"DatesReadBackAsDates", Both,
                  u"Select dy更新, Max(dy更新) As dyMax From ms個人 Where no個人 = 1001 Group By dy更新",
                  rows({u"#2010-11-15 00:00:00#|#2010-11-15 00:00:00#"})},
        QueryCase{"NowIsLocalTime", Both,
                  u"Select Count(*) From ms個人 Where dy更新 < Now And dy更新 < Now()", rows({u"3"})},
        // Flags as written, True as -1.
        QueryCase{"FlagsExactlyAsWritten", Both,
                  u"Select bo年賀 From ms個人 Order By no個人", rows({u"1", u"2", u"0", u"-1", u"0"})},
        QueryCase{"TrueIsMinusOne", Both,
                  u"Select no個人 From ms個人 Where bo年賀 = True Or bo年賀 = False Order By no個人",
                  rows({u"1003", u"1004", u"1005"})},
        // "+" joins texts and passes Null on; on numbers it adds.
        QueryCase{"PlusJoinsTexts", Both,
                  u"Select K.sz個人 + ' ' + K.sa個人 From ms個人 K Where K.no個人 In (1001, 1005) "
                  u"Order By K.no個人",
                  rows({u"山田 太郎 ﾔﾏﾀﾞ", u"Null"})},
        QueryCase{"PlusAddsNumbers", Both,
                  u"Select ns金額 + 1, ns金額 + '2', 1 + 2 From ms個人 Where no個人 = 1001",
                  rows({u"1201|1202|3"})},
        // A sum of a number and a text holding one goes on adding: it is no text to join.
        QueryCase{"PlusGoesOnAddingToASum", Both,
                  u"Select ns金額 + '2' + '3', '1' + '2' + ns金額 From ms個人 Where no個人 = 1001",
                  rows({u"1205|1212"})},
        QueryCase{"DivisionIsFloating", Both,
                  u"Select ns金額 / 8 From ms個人 Where no個人 = 1002", rows({u"37.5"})},
        // Like: the route's wildcards, without regard to case and width.
        QueryCase{"LikeLocalStar", LocalOnly,
                  u"Select no個人 From ms個人 Where sz個人 Like '山田*' Order By no個人",
                  rows({u"1001", u"1002"})},
        QueryCase{"LikeMainStarIsText", MainOnly,
                  u"Select no個人 From ms個人 Where sz個人 Like '山田*%' Order By no個人",
                  rows({u"1002"})},
        QueryCase{"LikeMainPercent", MainOnly,
                  u"Select no個人 From ms個人 Where sz個人 Like '山田%' Order By no個人",
                  rows({u"1001", u"1002"})},
        QueryCase{"LikeLocalPercentIsText", LocalOnly,
                  u"Select no個人 From ms個人 Where sz個人 Like '100%*'", rows({u"1004"})},
        QueryCase{"LikeLocalQuestionMarkAndDigit", LocalOnly,
                  u"Select no個人 From ms個人 Where sz個人 Like '#0?% *'", rows({u"1004"})},
        QueryCase{"LikeMainUnderscore", MainOnly,
                  u"Select no個人 From ms個人 Where sa個人 Like 'x_y'", rows({u"1004"})},
        QueryCase{"LikeBracketedWildcard", LocalOnly,
                  u"Select no個人 From ms個人 Where sz個人 Like '*[*]*'", rows({u"1002"})},
        QueryCase{"LikeExcludedSetLocal", LocalOnly,
                  u"Select no個人 From ms個人 Where sk担当 Like '[!a-b]?" u"?' Order By no個人",
                  rows({u"1004", u"1005"})},
        QueryCase{"LikeExcludedSetMain", MainOnly,
                  u"Select no個人 From ms個人 Where sk担当 Like '[!a-b]__' Order By no個人",
                  rows({u"1004", u"1005"})},
        QueryCase{"LikeFoldsCaseAndWidth", LocalOnly,
                  u"Select no個人 From ms個人 Where sa個人 Like 'abc' Order By no個人",
                  rows({u"1002", u"1003"})},
        QueryCase{"NotLike", MainOnly,
                  u"Select no個人 From ms個人 Where sz個人 Not Like '%田%' Order By no個人",
                  rows({u"1003", u"1004"})},
        // Text columns compare and sort without regard to case and width.
        QueryCase{"EqualsIgnoresCase", Both,
                  u"Select no個人 From ms個人 Where sk担当 = 'a01' Order By no個人",
                  rows({u"1001", u"1003"})},
        QueryCase{"EqualsIgnoresWidth", Both,
                  u"Select no個人 From ms個人 Where sa個人 = 'ａｂｃ' Order By no個人",
                  rows({u"1002", u"1003"})},
        QueryCase{"OrderIgnoresCase", Both,
                  u"Select sk担当 From ms担当 Order By sk担当 Desc", rows({u"C03", u"b02", u"A01"})},
        QueryCase{"GroupIgnoresCase", Both,
                  u"Select Count(*) From ms個人 Group By sk担当 Having Count(*) > 1", rows({u"2"})},
        // Functions.
        QueryCase{"FormatDate", Both,
                  u"Select Format(A.dy更新,'yy/MM/dd') As 日更新 From ms個人 A Where A.no個人 = 1002",
                  rows({u"29/01/05"})},
        QueryCase{"FormatNumber", Both,
                  u"Select Format(ns金額, '#,##0') From ms個人 Where no個人 = 1001", rows({u"1,200"})},
        QueryCase{"ValReadsLeadingNumber", Both,
                  u"Select Val('12.5kg'), Val(sk担当) From ms担当 Where sk担当 = 'C03'",
                  rows({u"12.5|0"})},
        QueryCase{"LeftOfTextAndNumber", Both,
                  u"Select Left(sz個人, 2), Left(ns金額, 1) From ms個人 Where no個人 = 1001",
                  rows({u"山田|1"})},
        QueryCase{"LeftOfKeyPrefix", Both,
                  u"Select sk担当 From ms担当 Where Left(sk担当,1) = 'b'", rows({u"b02"})},
        QueryCase{"NzGivesTheSecondValueForNull", Both,
                  u"Select no個人, Nz(ns金額, 0), Nz(sa個人, '') From ms個人 Where no個人 In (1002, 1003, 1005) "
                  u"Order By no個人",
                  rows({u"1002|300|ＡＢＣ", u"1003|0|abc", u"1005|450|"})},
        QueryCase{"IIfChoosesByItsCondition", Both,
                  u"Select no個人, IIf(bo年賀 = 2, 1, Nz(ns金額, -5)) From ms個人 Order By no個人",
                  rows({u"1001|1200", u"1002|1", u"1003|-5", u"1004|50", u"1005|450"})},
        QueryCase{"IIfTextComparesAsText", Both,
                  u"Select no個人 From ms個人 Where IIf(no個人 > 1003, sk担当, sa個人) = 'abc' Order By no個人",
                  rows({u"1002", u"1003"})},
        QueryCase{"Aggregates", Both,
                  u"Select Count(*), Count(ns金額), Sum(ns金額), Min(ns金額), Max(ns金額), Avg(ns金額) "
                  u"From ms個人",
                  rows({u"5|4|2000|50|1200|500"})},
        QueryCase{"StatisticalAggregates", Both,
                  u"Select VarP(gs並順), Var(gs並順), StDevP(ns金額), StDev(ns金額) From ms担当, ms個人 "
                  u"Where ms個人.no個人 = 1001",
                  rows({u"0.666666666666667|1|0|0"})},
        QueryCase{"SampleSpreadOfOneValueIsNull", Both,
                  u"Select StDev(ns金額), Var(ns金額) From ms個人 Where no個人 = 1001",
                  rows({u"Null|Null"})},
        // Joins, subqueries, Null tests, brackets.
        QueryCase{"CommaJoinWithAliases", Both,
                  u"Select K.no個人, T.sz担当 From ms個人 K, ms担当 T Where K.sk担当 = T.sk担当 "
                  u"Order By K.no個人",
                  rows({u"1001|佐藤", u"1002|O'Brien", u"1003|佐藤", u"1004|１００%?"})},
        QueryCase{"LeftJoin", Both,
                  u"Select K.no個人, T.sz担当 From ms個人 As K Left Join ms担当 As T On K.sk担当 = T.sk担当 "
                  u"Where K.no個人 > 1003 Order By K.no個人",
                  rows({u"1004|１００%?", u"1005|Null"})},
        QueryCase{"InnerJoinInParentheses", Both,
                  u"Select Count(*) From (ms個人 K Inner Join ms担当 T On K.sk担当 = T.sk担当)",
                  rows({u"4"})},
        QueryCase{"InSubquery", Both,
                  u"Select no個人 From ms個人 Where sk担当 Not In (Select sk担当 From ms担当)",
                  rows({u"1005"})},
        QueryCase{"ExistsSubquery", Both,
                  u"Select T.sk担当 From ms担当 T Where Not Exists (Select * From ms個人 K Where "
                  u"K.sk担当 = T.sk担当 And K.bo年賀 = 0) Order By T.sk担当",
                  rows({u"b02", u"C03"})},
        QueryCase{"IsNull", Both,
                  u"Select no個人 From ms個人 Where sa個人 Is Null Or st備考 Is Not Null And st備考 = '' "
                  u"Order By no個人",
                  rows({u"1003", u"1005"})},
        QueryCase{"BracketedNames", Both,
                  u"Select [no個人] As [番号 (No)] From [ms個人] Where [sk担当] = 'Z99'", rows({u"1005"})},
        QueryCase{"LongTextKeepsStoredBreaks", Both,
                  u"Select st備考 From ms個人 Where no個人 = 1001", rows({u"a∥b"})},
        QueryCase{"GroupedAndOrderedDescending", Both,
                  u"Select Sum(ns金額), Count(*) From ms個人 Group By sk担当 Order By Sum(ns金額) Desc",
                  rows({u"1200|2", u"450|1", u"300|1", u"50|1"})}),
    [](const testing::TestParamInfo<QueryCase> &test) { return std::string(test.param.name); });

}  // namespace

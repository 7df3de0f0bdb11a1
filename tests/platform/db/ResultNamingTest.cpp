// Readers key rows by column name, so the names must be Jet's.
#include "tests/platform/db/DbTestSupport.h"

#include <gtest/gtest.h>

namespace {

using platform::db::Route;

QStringList columnNames(platform::db::Database &database, const QString &sql)
{
    platform::db::Statement statement = database.prepare(sql);
    EXPECT_TRUE(statement.isValid()) << database.lastError().message.toStdString();
    QStringList names;
    for (const platform::db::ResultColumn &column : statement.columns())
        names.append(column.name);
    return names;
}

struct NamingCase {
    const char *name;
    const char16_t *sql;
    std::vector<const char16_t *> columns;
};

class JetNaming : public testing::TestWithParam<NamingCase> {
protected:
    db_test::TempDatabases temp;
};

TEST_P(JetNaming, NamesResultColumnsAsJetDoes)
{
    auto database = temp.roster(Route::Main);
    QStringList expected;
    for (const char16_t *name : GetParam().columns)
        expected.append(QString::fromUtf16(name));
    EXPECT_EQ(columnNames(*database, QString::fromUtf16(GetParam().sql)), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Jet, JetNaming,
    testing::Values(
        NamingCase{"ColumnsByTheirOwnName", u"Select K.no個人, sz個人 From ms個人 K", {u"no個人", u"sz個人"}},
        NamingCase{"AliasAsWritten", u"Select Max(no個人) As nMax, no個人 As [番号] From ms個人",
                   {u"nMax", u"番号"}},
        NamingCase{"UnnamedExpressionsCounted",
                   u"Select Count(*), sz個人, no個人 + 1, Format(dy更新,'yy') From ms個人",
                   {u"Expr1000", u"sz個人", u"Expr1001", u"Expr1002"}},
        NamingCase{"TwinColumnsQualified",
                   u"Select K.sk担当, T.sk担当, T.sz担当 From ms個人 K, ms担当 T",
                   {u"K.sk担当", u"T.sk担当", u"sz担当"}},
        NamingCase{"TwinsDifferingInCase", u"Select K.sk担当, T.SK担当 From ms個人 K, ms担当 T",
                   {u"K.sk担当", u"T.SK担当"}},
        NamingCase{"StarTakesTheTableColumns", u"Select *, 1 From ms担当",
                   {u"sk担当", u"sz担当", u"gs並順", u"Expr1000"}},
        NamingCase{"PercentSignsInNamesStayAsWritten",
                   u"Select sz個人 As [%1 %4], Count(*) As [%2] From ms個人 Where sz個人 Like '%4%' Group By sz個人",
                   {u"%1 %4", u"%2"}},
        NamingCase{"StarTwinsQualifiedByTable",
                   u"Select T.*, K.sk担当 From ms担当 T, ms個人 K",
                   {u"T.sk担当", u"sz担当", u"gs並順", u"K.sk担当"}}),
    [](const testing::TestParamInfo<NamingCase> &test) { return std::string(test.param.name); });

TEST(JetNaming, StatedTypeDecidesWhetherAColumnReadsAsADate)
{
    db_test::TempDatabases temp;
    auto database = temp.roster(Route::Main);
    // A date formatted as text stays text even under a "dy" alias; a plain date column or its
    // maximum reads as a date.
    EXPECT_EQ(db_test::queryRows(*database, QStringLiteral(
                  "Select Format(dy更新,'yy/MM/dd') As dy日, dy更新, Max(dy更新) As 最新 From ms個人 "
                  "Where no個人 = 1001 Group By dy更新")),
              QStringList{QStringLiteral("10/11/15|#2010-11-15 00:00:00#|#2010-11-15 00:00:00#")});
}

}  // namespace

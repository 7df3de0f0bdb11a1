// Statements of one shape share a translation and a compiled statement; the values written in
// each text must still be the ones used, and a statement in use is never taken over.
#include "tests/platform/db/DbTestSupport.h"

#include <gtest/gtest.h>

namespace {

using platform::db::Route;
using platform::db::Statement;

class Cache : public testing::Test {
protected:
    void SetUp() override { database = temp.roster(Route::Local); }

    db_test::TempDatabases temp;
    std::unique_ptr<platform::db::Database> database;
};

TEST_F(Cache, EachTextKeepsItsOwnValues)
{
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(db_test::queryRows(*database, QStringLiteral("Select sz個人 From ms個人 Where no個人 = 1003")),
                  QStringList{QStringLiteral("O'Neil")});
        EXPECT_EQ(db_test::queryRows(*database, QStringLiteral("Select sz個人 From ms個人 Where no個人 = 1005")),
                  QStringList{QStringLiteral("田中")});
        EXPECT_EQ(db_test::queryRows(*database, QStringLiteral("Select Top 1 no個人 From ms個人 Where sz個人 Like '山田*' Order By no個人")),
                  QStringList{QStringLiteral("1001")});
        EXPECT_EQ(db_test::queryRows(*database, QStringLiteral("Select Top 2 no個人 From ms個人 Where sz個人 Like '*田*' Order By no個人")),
                  (QStringList{QStringLiteral("1001"), QStringLiteral("1002")}));
        EXPECT_EQ(db_test::queryRows(*database, QStringLiteral("Select no個人 From ms個人 Where dy更新 = #11/15/2010#")),
                  QStringList{QStringLiteral("1001")});
        EXPECT_EQ(db_test::queryRows(*database, QStringLiteral("Select no個人 From ms個人 Where dy更新 = #12/31/1930#")),
                  QStringList{QStringLiteral("1003")});
    }
}

// A number in ORDER BY names a column, so it is part of the statement, not a value.
TEST_F(Cache, NumbersThatNameColumnsAreNotShared)
{
    EXPECT_EQ(db_test::queryRows(*database, QStringLiteral("Select no個人, ns金額 From ms個人 Where ns金額 > 100 Order By 1")),
              (QStringList{QStringLiteral("1001|1200"), QStringLiteral("1002|300"), QStringLiteral("1005|450")}));
    EXPECT_EQ(db_test::queryRows(*database, QStringLiteral("Select no個人, ns金額 From ms個人 Where ns金額 > 100 Order By 2")),
              (QStringList{QStringLiteral("1002|300"), QStringLiteral("1005|450"), QStringLiteral("1001|1200")}));
}

TEST_F(Cache, AStatementBeingReadIsNotTakenOver)
{
    const QString sql = QStringLiteral("Select no個人 From ms個人 Where no個人 > ? Order By no個人");
    Statement outer = database->prepare(sql);
    ASSERT_TRUE(outer.bind({1002}));
    ASSERT_EQ(outer.step(), Statement::Step::Row);
    EXPECT_EQ(outer.value(0), core::Variant(1003));
    // The same text again while the first is between rows.
    const auto inner = database->query(sql, {1000});
    ASSERT_TRUE(inner);
    EXPECT_EQ(inner->rowCount(), 5);
    ASSERT_EQ(outer.step(), Statement::Step::Row);
    EXPECT_EQ(outer.value(0), core::Variant(1004));
}

TEST_F(Cache, AChangedTableIsReadWithItsNewColumns)
{
    const QString sql = QStringLiteral("Select * From ms担当 Where sk担当 = 'A01'");
    EXPECT_EQ(db_test::queryRows(*database, sql), QStringList{QStringLiteral("A01|佐藤|1")});
    ASSERT_TRUE(database->execute(QStringLiteral("Alter Table ms担当 Add sz補足 Text(50)")));
    EXPECT_EQ(db_test::queryRows(*database, sql), QStringList{QStringLiteral("A01|佐藤|1|Null")});
    // Also when another connection changed it.
    auto other = temp.open(QStringLiteral("roster.mdb"), Route::Main);
    ASSERT_TRUE(other->execute(QStringLiteral("Alter Table ms担当 Add dy登録 DateTime")));
    const auto rows = database->query(sql);
    ASSERT_TRUE(rows);
    EXPECT_EQ(db_test::rowsText(*rows), QStringList{QStringLiteral("A01|佐藤|1|Null|Null")});
    EXPECT_EQ(rows->columns().back().name, QStringLiteral("dy登録"));
    EXPECT_TRUE(rows->columns().back().date);
}

}  // namespace

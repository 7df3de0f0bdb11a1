// Texts that must never run: the server dialect, a second statement, and what is not Jet.
// Each is refused with its reason, and the database is untouched.
#include "tests/platform/db/DbTestSupport.h"

#include <gtest/gtest.h>

namespace {

using platform::db::DbError;
using platform::db::Route;

struct RefusalCase {
    const char *name;
    const char16_t *sql;
    DbError::Code code;
};

class Refusal : public testing::TestWithParam<RefusalCase> {
protected:
    db_test::TempDatabases temp;
};

TEST_P(Refusal, IsRefusedWithItsReasonAndChangesNothing)
{
    auto database = temp.roster(Route::Main);
    const RefusalCase &c = GetParam();
    const QString sql = QString::fromUtf16(c.sql);
    EXPECT_FALSE(database->execute(sql));
    EXPECT_EQ(database->lastError().code, c.code) << database->lastError().message.toStdString();
    EXPECT_FALSE(database->lastError().message.isEmpty());
    EXPECT_EQ(database->lastError().statement, sql);
    EXPECT_EQ(db_test::queryRows(*database, QStringLiteral("Select Count(*) From ms個人")),
              QStringList{QStringLiteral("5")});
    EXPECT_TRUE(database->hasTable(QStringLiteral("ms担当")));
}

INSTANTIATE_TEST_SUITE_P(
    Jet, Refusal,
    testing::Values(
        RefusalCase{"ServerNow", u"Insert Into ms担当 (sk担当, gs並順) Values ('X', Getdate())",
                    DbError::Code::ServerDialect},
        RefusalCase{"ServerConvert", u"Select Convert(char(8),dy更新,11) As 日更新 From ms個人",
                    DbError::Code::ServerDialect},
        RefusalCase{"ServerDayStamp",
                    u"Delete From ms個人 Where sa個人 = convert(char(6),Getdate(),12)",
                    DbError::Code::ServerDialect},
        RefusalCase{"ServerProcedure", u"Drop Proc syDnNo", DbError::Code::ServerDialect},
        RefusalCase{"ServerProcedureCreation",
                    u"Create Procedure syDnNo (@sTb varchar(20), @nSu int, @nNo int Output) As Set @nNo=0",
                    DbError::Code::ServerDialect},
        RefusalCase{"ServerVariable", u"Delete From ms個人 Where no個人 = @nNo",
                    DbError::Code::ServerDialect},
        RefusalCase{"ServerTypes",
                    u"Create Table msMbx( noMbx int Constraint PrimaryKey Primary Key, sa文書 nvarchar(1))",
                    DbError::Code::ServerDialect},
        RefusalCase{"ServerUnicodeText", u"Delete From ms個人 Where sz個人 = N'田中'",
                    DbError::Code::ServerDialect},
        RefusalCase{"ServerExec", u"Exec syDnNo 'ms個人', 1", DbError::Code::ServerDialect},
        RefusalCase{"SecondStatement", u"Delete From ms個人 Where no個人 = 1; Drop Table ms担当",
                    DbError::Code::MultipleStatements},
        RefusalCase{"SecondStatementInjected",
                    u"Select * From ms個人 Where sz個人 = 'x'; Delete From ms個人",
                    DbError::Code::MultipleStatements},
        RefusalCase{"SqliteOnlyStatement", u"Attach Database 'x.db' As x", DbError::Code::Unsupported},
        RefusalCase{"Pragma", u"Pragma writable_schema = 1", DbError::Code::Unsupported},
        RefusalCase{"SqliteOnlyFunction", u"Delete From ms個人 Where no個人 = abs(1)",
                    DbError::Code::Unsupported},
        RefusalCase{"UnclosedText", u"Delete From ms個人 Where sz個人 = 'x", DbError::Code::Syntax},
        RefusalCase{"UnclosedDate", u"Delete From ms個人 Where dy更新 = #1/1/2010", DbError::Code::Syntax},
        RefusalCase{"NotADate", u"Delete From ms個人 Where dy更新 = #13/45/2010#", DbError::Code::Syntax},
        RefusalCase{"TrailingWords", u"Delete From ms個人 Where no個人 = 1 Drop", DbError::Code::Syntax},
        RefusalCase{"Union", u"Select no個人 From ms個人 Union Select 1 From ms担当",
                    DbError::Code::Unsupported}),
    [](const testing::TestParamInfo<RefusalCase> &test) { return std::string(test.param.name); });

TEST(Refusal, AClosingSemicolonIsOneStatement)
{
    db_test::TempDatabases temp;
    auto database = temp.roster(Route::Main);
    qint64 changed = 0;
    EXPECT_TRUE(database->execute(QStringLiteral("Delete From ms個人 Where no個人 = 1005;"), {}, &changed));
    EXPECT_EQ(changed, 1);
}

TEST(Refusal, PlaceholdersMustAllBeGiven)
{
    db_test::TempDatabases temp;
    auto database = temp.roster(Route::Main);
    EXPECT_FALSE(database->execute(QStringLiteral("Delete From ms個人 Where no個人 = ? Or no個人 = ?"), {1001}));
    EXPECT_EQ(database->lastError().code, DbError::Code::Parameters);
    EXPECT_EQ(db_test::queryRows(*database, QStringLiteral("Select Count(*) From ms個人")),
              QStringList{QStringLiteral("5")});
}

// A stored select list reaches the translator from a saved filter: thousands of brackets, unary
// signs, Nots or subqueries are refused as too deep instead of running the stack out; a nesting
// within the bound still runs.
TEST(Refusal, NestingBeyondTheBoundIsRefusedAndWithinItRuns)
{
    db_test::TempDatabases temp;
    auto database = temp.roster(Route::Main);
    struct Nesting {
        const char *name;
        QString open;
        QString close;
    };
    const Nesting nestings[] = {
        {"brackets", QStringLiteral("("), QStringLiteral(")")},
        {"signs", QStringLiteral("- "), QString()},
        {"nots", QStringLiteral("Not "), QString()},
        {"subqueries", QStringLiteral("(Select "), QStringLiteral(" From ms担当)")},
    };
    for (const Nesting &n : nestings) {
        SCOPED_TRACE(n.name);
        const auto nested = [&](int levels) {
            return QStringLiteral("Select Count(*) From ms個人 Where ") + n.open.repeated(levels) +
                   QStringLiteral("0") + n.close.repeated(levels) + QStringLiteral(" = 0");
        };
        const QStringList deep = db_test::queryRows(*database, nested(5000));
        ASSERT_EQ(deep.size(), 1);
        EXPECT_TRUE(deep.front().startsWith(u"error:")) << deep.front().toStdString();
        EXPECT_EQ(database->lastError().code, DbError::Code::Syntax);
        EXPECT_TRUE(database->lastError().message.contains(u"nested")) << database->lastError().message.toStdString();
        const QStringList within = db_test::queryRows(*database, nested(10));
        EXPECT_FALSE(within.front().startsWith(u"error:")) << within.front().toStdString();
    }
}

}  // namespace

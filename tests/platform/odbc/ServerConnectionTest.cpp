// What the ODBC connection does only for SQL Server (its dialect, nested transactions as its
// savepoints), against a real one when the environment names it (ZELTA_TEST_MSSQL, an ODBC
// connection string such as "Server=host;Port=1433;Database=test;UID=user;PWD=secret");
// without one those tests report themselves as skipped. The layer's shared work runs against
// PostgreSQL in every run (OnPostgres.h). A server that cannot be reached is tested always.
#include "platform/odbc/Connection.h"

#include "core/Convert.h"
#include "core/DateTime.h"

#include <gtest/gtest.h>

using platform::odbc::Connection;

namespace {

// The connection string for the tests, empty when the variable isn't set. A string that names its
// own driver is used unchanged; "Server=host;Database=test" becomes
// "Driver=FreeTDS;ClientCharset=UTF-8;Server=host;Database=test".
QString testServer()
{
    const QString named = qEnvironmentVariable("ZELTA_TEST_MSSQL");
    if (named.isEmpty() || named.contains(QStringLiteral("Driver="), Qt::CaseInsensitive))
        return named;
    return QStringLiteral("Driver=FreeTDS;ClientCharset=UTF-8;") + named;
}

TEST(UnreachableServer, FailsWithTheDriversReasonAndNotThePassword)
{
    Connection connection;
    // The address is the machine itself, on a port where no server is expected, and the limit of 2
    // seconds keeps the test short.
    EXPECT_FALSE(connection.open(QStringLiteral("Driver=FreeTDS;Server=127.0.0.1;Port=1;UID=sa;PWD=Pw-0815-x"), 2));
    EXPECT_FALSE(connection.isOpen());
    EXPECT_FALSE(connection.lastError().isEmpty());
    EXPECT_FALSE(connection.lastError().contains(QStringLiteral("0815")));
    // Without an open connection execute returns false and query returns no object, so callers
    // must check the pointer before they use it.
    EXPECT_FALSE(connection.execute(QStringLiteral("Select 1")));
    EXPECT_FALSE(connection.query(QStringLiteral("Select 1")));
}

// The table #t is temporary and belongs to the session that made it. Tests therefore don't see
// each other's rows, and the server drops it when the connection closes.
class SqlServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The skip returns from SetUp, and GoogleTest then leaves out the test's body, so no test
        // runs on an unopened connection.
        if (testServer().isEmpty())
            GTEST_SKIP() << "no test server: set ZELTA_TEST_MSSQL to run the server tests";
        ASSERT_TRUE(connection.open(testServer(), 15)) << connection.lastError().toStdString();
        ASSERT_TRUE(connection.execute(QStringLiteral("Create Table #t (no int Primary Key, sz nvarchar(50) Null, "
                                                      "ws float Null, dy datetime Null, ob varbinary(max) Null)")))
            << connection.lastError().toStdString();
    }
    // Returns -1 when the query fails, which no real count can be.
    std::int32_t count()
    {
        std::unique_ptr<platform::odbc::Query> query = connection.query(QStringLiteral("Select Count(*) From #t"));
        return query && query->next() ? core::CLng(query->value(0)) : -1;
    }
    Connection connection;
};

TEST_F(SqlServer, ValuesTravelAsParametersAndComeBackAsWritten)
{
    // A date serial is whole days plus a fraction for the time, so the two parts are simply added.
    const core::Variant date = core::Variant::date(*core::DateSerial(2010, 11, 15) + core::TimeSerial(9, 5, 3));
    qint64 changed = 0;
    // The byte string is given its length because it starts with a zero byte, where a plain C
    // string would end. The count of changed rows comes back through the last argument.
    ASSERT_TRUE(connection.execute(QStringLiteral("Insert Into #t (no, sz, ws, dy, ob) Values (?, ?, ?, ?, ?)"),
                                   {1, QStringLiteral("髙橋 ①'?"), 1.5, date, QByteArray("\x00\x01", 2)}, &changed))
        << connection.lastError().toStdString();
    EXPECT_EQ(changed, 1);
    // The second row names only its key, so its other columns hold Null.
    ASSERT_TRUE(connection.execute(QStringLiteral("Insert Into #t (no) Values (?)"), {2}));

    std::unique_ptr<platform::odbc::Query> query =
        connection.query(QStringLiteral("Select no, sz, ws, dy, ob From #t Order By no"));
    ASSERT_TRUE(query);
    ASSERT_EQ(query->columns().size(), 5u);
    EXPECT_EQ(query->columns()[1].name, QStringLiteral("sz"));
    ASSERT_TRUE(query->next());
    EXPECT_EQ(query->value(0), core::Variant(1));
    EXPECT_EQ(query->value(1), core::Variant(QStringLiteral("髙橋 ①'?")));
    EXPECT_EQ(query->value(2), core::Variant(1.5));
    EXPECT_EQ(query->value(3), date);
    EXPECT_EQ(query->value(4), core::Variant(QByteArray("\x00\x01", 2)));
    ASSERT_TRUE(query->next());
    EXPECT_TRUE(query->value(1).isNull());
    EXPECT_FALSE(query->next());
    // next() returns false both at the end and on a failure; the empty error tells that this was
    // the end.
    EXPECT_TRUE(query->error().isEmpty());
}

TEST_F(SqlServer, TransactionsNestWithSavepoints)
{
    ASSERT_TRUE(connection.beginTransaction());
    ASSERT_TRUE(connection.execute(QStringLiteral("Insert Into #t (no) Values (1)")));
    // The inner begin sets a savepoint inside the open transaction. The rollback undoes row 2 and
    // returns to that point, and the commit then keeps row 1, so the count is 1.
    ASSERT_TRUE(connection.beginTransaction());
    ASSERT_TRUE(connection.execute(QStringLiteral("Insert Into #t (no) Values (2)")));
    ASSERT_TRUE(connection.rollbackTransaction());
    ASSERT_TRUE(connection.commitTransaction());
    EXPECT_EQ(count(), 1);
    // Both levels are closed by now, so a further commit has nothing to end and is refused.
    EXPECT_FALSE(connection.commitTransaction());
}

TEST_F(SqlServer, AFailingStatementSaysWhy)
{
    // The missing table has a name outside ASCII, so the statement text itself carries such
    // characters to the server.
    EXPECT_FALSE(connection.execute(QStringLiteral("Insert Into #無い (no) Values (1)")));
    EXPECT_FALSE(connection.lastError().isEmpty());
}

}  // namespace

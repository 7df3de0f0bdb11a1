// A transaction leaves all of its changes or none, as another connection sees them; a statement
// that waits on another connection's lock gives up with a time-out instead of hanging.
#include "tests/platform/odbc/OnPostgres.h"

#include "tests/support/Waits.h"

#include "core/Convert.h"

using odbc_test::OnPostgres;
using platform::odbc::Connection;

namespace {

class Transactions : public OnPostgres {
protected:
    Transactions()
        : OnPostgres(QStringLiteral("Create Table t (no int Primary Key, sz varchar(20)); Insert Into t Values (1, 'kept')"))
    {
    }
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(OnPostgres::SetUp());
        ASSERT_NO_FATAL_FAILURE(open(other));
    }
    // The rows as the other connection sees them: "1 kept, 2 new".
    QString rowsSeenByOther()
    {
        std::unique_ptr<platform::odbc::Query> query = other.query(QStringLiteral("Select no, sz From t Order By no"));
        EXPECT_TRUE(query) << other.lastError().toStdString();
        QStringList rows;
        while (query && query->next())
            rows << core::CStr(query->value(0)) + u' ' + core::CStr(query->value(1));
        return rows.join(QStringLiteral(", "));
    }
    void changeInsideATransaction()
    {
        ASSERT_TRUE(connection.beginTransaction()) << connection.lastError().toStdString();
        ASSERT_TRUE(connection.execute(QStringLiteral("Insert Into t Values (?, ?)"), {2, QStringLiteral("new")}));
        ASSERT_TRUE(connection.execute(QStringLiteral("Update t Set sz = ? Where no = ?"), {QStringLiteral("changed"), 1}));
        EXPECT_EQ(connection.transactionDepth(), 1);
        EXPECT_EQ(rowsSeenByOther(), QStringLiteral("1 kept"));
    }

    Connection other;
};

TEST_F(Transactions, RolledBackLeavesNothing)
{
    ASSERT_NO_FATAL_FAILURE(changeInsideATransaction());
    ASSERT_TRUE(connection.rollbackTransaction()) << connection.lastError().toStdString();
    EXPECT_EQ(connection.transactionDepth(), 0);
    EXPECT_EQ(rowsSeenByOther(), QStringLiteral("1 kept"));
    EXPECT_EQ(single(QStringLiteral("Select Count(*) From t")), core::Variant(1));
}

TEST_F(Transactions, CommittedLeavesAll)
{
    ASSERT_NO_FATAL_FAILURE(changeInsideATransaction());
    ASSERT_TRUE(connection.commitTransaction()) << connection.lastError().toStdString();
    EXPECT_EQ(connection.transactionDepth(), 0);
    EXPECT_EQ(rowsSeenByOther(), QStringLiteral("1 changed, 2 new"));
}

TEST_F(Transactions, AfterTheTransactionEveryStatementCommitsAgain)
{
    ASSERT_NO_FATAL_FAILURE(changeInsideATransaction());
    ASSERT_TRUE(connection.rollbackTransaction());
    ASSERT_TRUE(connection.execute(QStringLiteral("Insert Into t Values (3, 'alone')")));
    EXPECT_EQ(rowsSeenByOther(), QStringLiteral("1 kept, 3 alone"));
}

TEST_F(Transactions, EndingATransactionThatIsNotOpenFails)
{
    EXPECT_FALSE(connection.commitTransaction());
    EXPECT_EQ(connection.lastError(), QStringLiteral("no transaction is open"));
    EXPECT_FALSE(connection.rollbackTransaction());
    EXPECT_EQ(connection.lastError(), QStringLiteral("no transaction is open"));
}

TEST_F(Transactions, AStatementWaitingOnAnotherConnectionsLockTimesOut)
{
    ASSERT_TRUE(connection.beginTransaction());
    ASSERT_TRUE(connection.execute(QStringLiteral("Update t Set sz = 'mine' Where no = 1")));

    Connection waiting;
    ASSERT_NO_FATAL_FAILURE(open(waiting, 1));
    // The server gives up at the ceiling too, so that a layer whose time-out does not work fails
    // the test (with the lock's message) instead of hanging it.
    ASSERT_TRUE(waiting.execute(QStringLiteral("Set lock_timeout = %1")
                                    .arg(std::chrono::milliseconds(testing_support::waitCeiling()).count())));
    qint64 changed = -1;
    EXPECT_FALSE(waiting.execute(QStringLiteral("Update t Set sz = 'yours' Where no = 1"), {}, &changed));
    EXPECT_EQ(changed, 0);
    EXPECT_TRUE(waiting.lastError().contains(QStringLiteral("canceling statement due to statement timeout")))
        << waiting.lastError().toStdString();

    // Once the lock is gone the same connection changes the row.
    ASSERT_TRUE(connection.rollbackTransaction());
    ASSERT_TRUE(waiting.execute(QStringLiteral("Update t Set sz = 'yours' Where no = 1"), {}, &changed))
        << waiting.lastError().toStdString();
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(rowsSeenByOther(), QStringLiteral("1 yours"));
}

}  // namespace

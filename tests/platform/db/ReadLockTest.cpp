// A connection's held read lock: many reads take it once, its own writes still land, another
// connection waits to write until the hold goes, and a hold may outlive the connection's close.
#include "tests/platform/db/DbTestSupport.h"

#include <gtest/gtest.h>

namespace {

using platform::db::Database;
using platform::db::DbError;
using platform::db::Route;

class ReadLock : public testing::Test {
protected:
    void SetUp() override
    {
        database = temp.roster(Route::Main);
        other = temp.open(QStringLiteral("roster.mdb"), Route::Main);
        other->setBusyTimeout(0);
    }

    QStringList names(Database &connection)
    {
        return db_test::queryRows(connection, QStringLiteral("Select sz個人 From ms個人 Where no個人 = 1005"));
    }

    db_test::TempDatabases temp;
    std::unique_ptr<Database> database;
    std::unique_ptr<Database> other;
};

TEST_F(ReadLock, OthersWaitToWriteWhileItIsHeldAndTheHoldersWritesLand)
{
    {
        const std::shared_ptr<const void> hold = database->holdReadLock();
        ASSERT_TRUE(hold) << database->lastError().message.toStdString();
        EXPECT_FALSE(other->execute(QStringLiteral("Update ms個人 Set sz個人 = 'elsewhere' Where no個人 = 1005")));
        EXPECT_EQ(other->lastError().code, DbError::Code::Busy);
        EXPECT_EQ(names(*other), QStringList{QStringLiteral("田中")}) << "others still read";

        ASSERT_TRUE(database->execute(QStringLiteral("Update ms個人 Set sz個人 = 'held' Where no個人 = 1005")));
        EXPECT_EQ(names(*database), QStringList{QStringLiteral("held")});
        ASSERT_TRUE(database->beginTransaction());
        ASSERT_TRUE(database->execute(QStringLiteral("Update ms個人 Set sz個人 = 'in a transaction' Where no個人 = 1005")));
        ASSERT_TRUE(database->commitTransaction());
    }
    EXPECT_EQ(names(*other), QStringList{QStringLiteral("in a transaction")});
    EXPECT_TRUE(other->execute(QStringLiteral("Update ms個人 Set sz個人 = 'elsewhere' Where no個人 = 1005")))
        << "the lock went with the hold: " << other->lastError().message.toStdString();
    EXPECT_EQ(names(*database), QStringList{QStringLiteral("elsewhere")});
}

TEST_F(ReadLock, AHoldOutlivingTheConnectionLetsTheFileGoWhenDropped)
{
    std::shared_ptr<const void> hold = database->holdReadLock();
    ASSERT_TRUE(hold);
    database->close();
    EXPECT_EQ(database->holdReadLock(), nullptr) << "no file to hold";
    hold.reset();
    EXPECT_TRUE(other->execute(QStringLiteral("Update ms個人 Set sz個人 = 'elsewhere' Where no個人 = 1005")))
        << other->lastError().message.toStdString();
}

}  // namespace

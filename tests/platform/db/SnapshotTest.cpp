// A snapshot keeps a query's result as it stood: rows in the query's order, read by place, dates
// as dates, untouched by later changes; its table goes with it, and it outlives a closed
// connection without harm.
#include "tests/platform/db/DbTestSupport.h"

#include <gtest/gtest.h>

namespace {

using platform::db::Route;

class SnapshotTest : public testing::Test {
protected:
    void SetUp() override
    {
        database = temp.create(QStringLiteral("s.mdb"),
                               QStringLiteral("Create Table t (no Long, sz Text(20), dy更新 DateTime);\n"));
        for (int i = 1; i <= 5; ++i)
            ASSERT_TRUE(database->execute(QStringLiteral("Insert Into t Values (?, ?, #1/%1/2024#)").arg(i),
                                          {i, QStringLiteral("v%1").arg(i)}));
    }

    QStringList rows(platform::db::Snapshot &snapshot, qint64 first, qint64 count)
    {
        platform::db::ResultSet result(snapshot.columns());
        EXPECT_TRUE(snapshot.read(first, count, result)) << snapshot.error().message.toStdString();
        return db_test::rowsText(result);
    }

    qint64 temporaryTables()
    {
        return db_test::queryRows(*database, QStringLiteral("Select Count(*) From sqlite_temp_schema")).front().toLongLong();
    }

    db_test::TempDatabases temp;
    std::unique_ptr<platform::db::Database> database;
};

TEST_F(SnapshotTest, ReadsRowsByPlaceInTheQuerysOrderAsTheyStoodWhenTaken)
{
    std::unique_ptr<platform::db::Snapshot> snapshot =
        database->snapshot(QStringLiteral("Select no, sz, dy更新 From t Where no > ? Order By no Desc"), {1});
    ASSERT_TRUE(snapshot) << database->lastError().message.toStdString();
    EXPECT_EQ(snapshot->rowCount(), 4);
    EXPECT_EQ(snapshot->columns()[2].name, QStringLiteral("dy更新"));
    ASSERT_TRUE(database->execute(QStringLiteral("Delete From t Where no = 4")));
    ASSERT_TRUE(database->execute(QStringLiteral("Insert Into t Values (9, 'new', Null)")));
    EXPECT_EQ(rows(*snapshot, 1, 2), (QStringList{QStringLiteral("4|v4|#2024-01-04 00:00:00#"),
                                                  QStringLiteral("3|v3|#2024-01-03 00:00:00#")}));
    EXPECT_EQ(rows(*snapshot, 3, 10), QStringList{QStringLiteral("2|v2|#2024-01-02 00:00:00#")});
    EXPECT_EQ(rows(*snapshot, 4, 10), QStringList{});
}

TEST_F(SnapshotTest, ItsTableGoesWithItAndAClosedConnectionDoesNoHarm)
{
    {
        auto snapshot = database->snapshot(QStringLiteral("Select no From t"));
        ASSERT_TRUE(snapshot);
        EXPECT_EQ(temporaryTables(), 1);
    }
    EXPECT_EQ(temporaryTables(), 0);

    auto snapshot = database->snapshot(QStringLiteral("Select no From t"));
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(rows(*snapshot, 0, 1), QStringList{QStringLiteral("1")});
    database->close();
    platform::db::ResultSet result;
    EXPECT_FALSE(snapshot->read(0, 1, result));
    EXPECT_FALSE(snapshot->error().message.isEmpty());
}

TEST_F(SnapshotTest, OnlyAQueryIsKept)
{
    EXPECT_FALSE(database->snapshot(QStringLiteral("Delete From t")));
    EXPECT_FALSE(database->snapshot(QStringLiteral("Select nothing From t")));
    EXPECT_FALSE(database->lastError().message.isEmpty());
}

}  // namespace

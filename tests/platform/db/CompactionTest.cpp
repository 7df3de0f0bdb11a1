// Compaction rewrites the file in place: every other connection keeps working on the same file,
// and while one of them reads or writes the compaction fails and changes nothing.
#include "tests/platform/db/DbTestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using platform::db::Database;
using platform::db::Route;

// Gives each test a fresh database with 1000 rows and the space of 1000 deleted ones, so that
// there is something to compact.
class Compact : public testing::Test {
protected:
    void SetUp() override
    {
        database = temp.create(QStringLiteral("uLocal.mdb"),
                               QStringLiteral("Create Table zLOG (noMsg Counter, sMsg Memo);\n"), Route::Local);
        // One transaction around the inserts means one commit instead of 2000, which keeps the
        // set-up quick.
        ASSERT_TRUE(database->beginTransaction());
        for (int i = 0; i < 2000; ++i)
            ASSERT_TRUE(database->execute(QStringLiteral("Insert Into zLOG (sMsg) Values (?)"),
                                          {core::Variant(QStringLiteral("行 %1 ").arg(i).repeated(20))}));
        ASSERT_TRUE(database->commitTransaction());
        // Numbers 1 to 1000 stay. The highest number given out is still 2000, which the later
        // check of the counter depends on.
        ASSERT_TRUE(database->execute(QStringLiteral("Delete From zLOG Where noMsg > 1000")));
    }

    // Reads through a connection of its own, so the answer shows what the file holds and not what
    // an already open connection remembers.
    QStringList rowsAt(const QString &name)
    {
        Database reader;
        EXPECT_TRUE(reader.open(temp.path(name), {Route::Local, false, 30}))
            << reader.lastError().message.toStdString();
        return db_test::queryRows(reader, QStringLiteral("Select Count(*), Min(noMsg), Max(noMsg) From zLOG"));
    }

    // Count, lowest and highest number, joined by bars.
    const QStringList allRows{QStringLiteral("1000|1|1000")};
    // Declared before the connection, so the connection is closed before the temporary files are
    // cleaned up.
    db_test::TempDatabases temp;
    std::unique_ptr<Database> database;
};

TEST_F(Compact, ShrinksTheFileAndKeepsEveryRow)
{
    const qint64 before = database->fileSize();
    ASSERT_TRUE(database->compact()) << database->lastError().message.toStdString();
    EXPECT_TRUE(database->isOpen());
    EXPECT_LT(database->fileSize(), before);
    EXPECT_EQ(db_test::queryRows(*database, QStringLiteral("Select Count(*), Min(noMsg), Max(noMsg) From zLOG")),
              allRows);
    // The automatic number goes on after the highest number it ever gave.
    ASSERT_TRUE(database->execute(QStringLiteral("Insert Into zLOG (sMsg) Values ('x')")));
    // 2001 and not 1001: the counter's state must survive the rewrite even though the rows that
    // used the high numbers are gone.
    EXPECT_EQ(db_test::queryRows(*database, QStringLiteral("Select Max(noMsg) From zLOG")),
              QStringList{QStringLiteral("2001")});
}

TEST_F(Compact, ALeftoverThatCannotBeRemovedStopsItBeforeAnyChange)
{
    // A directory where earlier versions wrote their temporary copy cannot be removed.
    ASSERT_TRUE(QDir().mkpath(temp.path(QStringLiteral("uLocal$$.mdb/x"))));
    EXPECT_FALSE(database->compact());
    EXPECT_FALSE(database->lastError().message.isEmpty());
    EXPECT_TRUE(database->isOpen());
    EXPECT_EQ(db_test::queryRows(*database, QStringLiteral("Select Count(*), Min(noMsg), Max(noMsg) From zLOG")),
              allRows);
}

// In both cases compact() is refused, first by a half-read query and then by a transaction on its
// own connection. Once these have ended it succeeds.
TEST_F(Compact, WaitsForOpenQueriesAndTransactions)
{
    {
        // One step with rows still to come keeps the query open; it ends when the statement leaves
        // this block.
        platform::db::Statement reading = database->prepare(QStringLiteral("Select noMsg From zLOG"));
        ASSERT_EQ(reading.step(), platform::db::Statement::Step::Row);
        EXPECT_FALSE(database->compact());
        EXPECT_EQ(database->lastError().code, platform::db::DbError::Code::Busy);
    }
    ASSERT_TRUE(database->beginTransaction());
    EXPECT_FALSE(database->compact());
    ASSERT_TRUE(database->rollbackTransaction());
    EXPECT_TRUE(database->compact());
}

TEST_F(Compact, RemovesALeftoverTemporaryFile)
{
    QFile leftover(temp.path(QStringLiteral("uLocal$$.mdb")));
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.close();
    ASSERT_TRUE(database->compact()) << database->lastError().message.toStdString();
    EXPECT_FALSE(leftover.exists());
}

// The other connection stands for another terminal with the same file open.
class CompactShared : public Compact {
protected:
    void SetUp() override
    {
        // The base set-up creates the file that the second connection opens, so it has to come
        // first. The size is taken after the delete and serves as the mark to compare with.
        Compact::SetUp();
        other = temp.open(QStringLiteral("uLocal.mdb"), Route::Local);
        size = database->fileSize();
    }

    std::unique_ptr<Database> other;
    qint64 size = 0;
};

TEST_F(CompactShared, FailsAtOnceWhileAnotherConnectionSavesAndTheSaveLands)
{
    ASSERT_TRUE(other->beginTransaction());
    // An explicit number, far above the others, makes the saved row easy to spot: 1000 + 1 rows
    // and a maximum of 5000.
    ASSERT_TRUE(other->execute(QStringLiteral("Insert Into zLOG (noMsg, sMsg) Values (5000, 'saved elsewhere')")));
    // A busy time-out of ten minutes: a compaction that waited for it would not end well before.
    database->setBusyTimeout(600);
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(database->compact());
    // Five minutes, half of the 600 seconds set above: wide enough for a slow machine, yet short
    // of a full wait.
    EXPECT_LT(timer.elapsed(), 300'000) << "no wait for the busy time-out";
    EXPECT_EQ(database->lastError().code, platform::db::DbError::Code::Busy);
    EXPECT_TRUE(database->lastError().message.contains(u"in use")) << database->lastError().message.toStdString();
    ASSERT_TRUE(other->commitTransaction());
    EXPECT_EQ(db_test::queryRows(*database, QStringLiteral("Select Count(*), Max(noMsg) From zLOG")),
              QStringList{QStringLiteral("1001|5000")});
    // Checked once more from a new connection, to show that the save reached the file itself.
    EXPECT_EQ(rowsAt(QStringLiteral("uLocal.mdb")), QStringList{QStringLiteral("1001|1|5000")});
}

TEST_F(CompactShared, FailsWhileAnotherConnectionReadsAndChangesNothing)
{
    {
        platform::db::Statement reading = other->prepare(QStringLiteral("Select noMsg From zLOG"));
        ASSERT_EQ(reading.step(), platform::db::Statement::Step::Row);
        EXPECT_FALSE(database->compact());
        EXPECT_EQ(database->lastError().code, platform::db::DbError::Code::Busy);
        // An unchanged size shows that the refused compaction did not shrink the file.
        EXPECT_EQ(database->fileSize(), size);
    }
    EXPECT_EQ(rowsAt(QStringLiteral("uLocal.mdb")), allRows);
}

TEST_F(CompactShared, AfterAnIdleTimeCompactionTheOtherConnectionReadsAndWritesTheCompactedFile)
{
    // Lets the other connection read the old file first, so that the queries after the compaction
    // show it noticing the change.
    EXPECT_EQ(db_test::queryRows(*other, QStringLiteral("Select Count(*) From zLOG")), QStringList{QStringLiteral("1000")});
    ASSERT_TRUE(database->compact()) << database->lastError().message.toStdString();
    EXPECT_LT(database->fileSize(), size);
    EXPECT_EQ(db_test::queryRows(*other, QStringLiteral("Select Count(*), Min(noMsg), Max(noMsg) From zLOG")), allRows);
    ASSERT_TRUE(other->execute(QStringLiteral("Insert Into zLOG (sMsg) Values ('after')")));
    EXPECT_EQ(db_test::queryRows(*database, QStringLiteral("Select Count(*) From zLOG")),
              QStringList{QStringLiteral("1001")});
    // Both connections are closed first, so the last check sees only what is in the file: 1000
    // rows plus the new one, numbered 2001.
    other.reset();
    database.reset();
    EXPECT_EQ(rowsAt(QStringLiteral("uLocal.mdb")), QStringList{QStringLiteral("1001|1|2001")});
}

}  // namespace

// Compaction replaces the file by a compacted copy: whatever happens on the way, the
// database's own path holds every row, and the old file goes only after the new one opened.
#include "tests/platform/db/DbTestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using platform::db::Compaction;
using platform::db::Database;
using platform::db::Route;

class Compact : public testing::Test {
protected:
    void SetUp() override
    {
        database = temp.create(QStringLiteral("uLocal.mdb"),
                               QStringLiteral("Create Table zLOG (noMsg Counter, sMsg Memo);\n"), Route::Local);
        ASSERT_TRUE(database->beginTransaction());
        for (int i = 0; i < 2000; ++i)
            ASSERT_TRUE(database->execute(QStringLiteral("Insert Into zLOG (sMsg) Values (?)"),
                                          {core::Variant(QStringLiteral("行 %1 ").arg(i).repeated(20))}));
        ASSERT_TRUE(database->commitTransaction());
        ASSERT_TRUE(database->execute(QStringLiteral("Delete From zLOG Where noMsg > 1000")));
    }

    QStringList rowsAt(const QString &name)
    {
        Database reader;
        EXPECT_TRUE(reader.open(temp.path(name), {Route::Local, false, 30}))
            << reader.lastError().message.toStdString();
        return db_test::queryRows(reader, QStringLiteral("Select Count(*), Min(noMsg), Max(noMsg) From zLOG"));
    }

    const QStringList allRows{QStringLiteral("1000|1|1000")};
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
    EXPECT_FALSE(QFile::exists(temp.path(QStringLiteral("uLocal$$.mdb"))));
    EXPECT_FALSE(QFile::exists(temp.path(QStringLiteral("uLocal$$.bak"))));
    // The automatic number goes on after the highest number it ever gave.
    ASSERT_TRUE(database->execute(QStringLiteral("Insert Into zLOG (sMsg) Values ('x')")));
    EXPECT_EQ(db_test::queryRows(*database, QStringLiteral("Select Max(noMsg) From zLOG")),
              QStringList{QStringLiteral("2001")});
}

class CompactInterrupted : public Compact, public testing::WithParamInterface<Compaction::Step> {};

TEST_P(CompactInterrupted, KeepsEveryRowAndTheNextRunCleansUp)
{
    const Compaction::Step stopAt = GetParam();
    EXPECT_FALSE(database->compact([&](Compaction::Step step) { return step == stopAt; }));
    database.reset();  // the program died here
    EXPECT_EQ(rowsAt(QStringLiteral("uLocal.mdb")), allRows);

    database = temp.open(QStringLiteral("uLocal.mdb"), Route::Local);
    ASSERT_TRUE(database->compact()) << database->lastError().message.toStdString();
    EXPECT_EQ(rowsAt(QStringLiteral("uLocal.mdb")), allRows);
    EXPECT_FALSE(QFile::exists(temp.path(QStringLiteral("uLocal$$.mdb"))));
    EXPECT_FALSE(QFile::exists(temp.path(QStringLiteral("uLocal$$.bak"))));
}

INSTANTIATE_TEST_SUITE_P(Steps, CompactInterrupted,
                         testing::Values(Compaction::Step::CopyWritten, Compaction::Step::OldKept,
                                         Compaction::Step::CopyInPlace));

TEST_F(Compact, AnUnusableCopyLeavesTheOldFileInPlace)
{
    // A directory where the copy should go makes the compaction fail before the swap.
    ASSERT_TRUE(QDir().mkpath(temp.path(QStringLiteral("uLocal$$.mdb/x"))));
    EXPECT_FALSE(database->compact());
    EXPECT_FALSE(database->lastError().message.isEmpty());
    EXPECT_TRUE(database->isOpen());
    EXPECT_EQ(db_test::queryRows(*database, QStringLiteral("Select Count(*), Min(noMsg), Max(noMsg) From zLOG")),
              allRows);
}

TEST_F(Compact, WaitsForOpenQueriesAndTransactions)
{
    {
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

}  // namespace

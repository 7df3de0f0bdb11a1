// A snapshot keeps a query's result as it stood: rows in the query's order, read by place, dates
// as dates, untouched by later changes; its table goes with it, and it outlives a closed
// connection without harm. Taken in two steps, it reads its first rows at once, copies the rest
// only when asked or read past them, and tells whether the copy still begins with those rows.
// Copied in slices, it holds the result as it stood when the copy began, and no statement of
// the process waits for it.
#include "tests/platform/db/DbTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

namespace {

using platform::db::Route;

class SnapshotTest : public testing::Test {
protected:
    // Every test starts from five rows: no from 1 to 5, sz from v1 to v5 and dates from 1 to 5
    // January 2024. Number and text are bound, but the day is written into the statement's text by
    // arg, as a date literal with the month first.
    void SetUp() override
    {
        database = temp.create(QStringLiteral("s.mdb"),
                               QStringLiteral("Create Table t (no Long, sz Text(20), dy更新 DateTime);\n"));
        for (int i = 1; i <= 5; ++i)
            ASSERT_TRUE(database->execute(QStringLiteral("Insert Into t Values (?, ?, #1/%1/2024#)").arg(i),
                                          {i, QStringLiteral("v%1").arg(i)}));
    }

    // Places count from zero, and a count of -1 reads to the end. The result is built with the
    // snapshot's own columns before the read fills it. A failed read is reported here with its
    // message, and the caller still gets the text of whatever was read.
    QStringList rows(platform::db::Snapshot &snapshot, qint64 first, qint64 count)
    {
        platform::db::ResultSet result(snapshot.columns());
        EXPECT_TRUE(snapshot.read(first, count, result)) << snapshot.error().message.toStdString();
        return db_test::rowsText(result);
    }

    // Counts what this connection's temporary schema holds. SQLite gives each connection its own,
    // so nothing another connection keeps there is counted. A snapshot copied to a table adds one;
    // rows held in memory add none.
    qint64 temporaryTables()
    {
        return db_test::queryRows(*database, QStringLiteral("Select Count(*) From sqlite_temp_schema")).front().toLongLong();
    }

    db_test::TempDatabases temp;
    // Declared after temp, so it is destroyed first: the connection closes before the object that
    // made its file goes.
    std::unique_ptr<platform::db::Database> database;
};

TEST_F(SnapshotTest, ReadsRowsByPlaceInTheQuerysOrderAsTheyStoodWhenTaken)
{
    // The bound 1 leaves the rows 5, 4, 3 and 2 in that order, so place 0 is row 5 and place 1 is
    // row 4.
    std::unique_ptr<platform::db::Snapshot> snapshot =
        database->snapshot(QStringLiteral("Select no, sz, dy更新 From t Where no > ? Order By no Desc"), {1});
    ASSERT_TRUE(snapshot) << database->lastError().message.toStdString();
    EXPECT_EQ(snapshot->rowCount(), 4);
    EXPECT_EQ(snapshot->columns()[2].name, QStringLiteral("dy更新"));
    // Row 4 is in the snapshot and is deleted; row 9 would come first if the query ran again.
    // Reading place 1 below must still give row 4, so neither change may shift the places.
    ASSERT_TRUE(database->execute(QStringLiteral("Delete From t Where no = 4")));
    ASSERT_TRUE(database->execute(QStringLiteral("Insert Into t Values (9, 'new', Null)")));
    EXPECT_EQ(rows(*snapshot, 1, 2), (QStringList{QStringLiteral("4|v4|#2024-01-04 00:00:00#"),
                                                  QStringLiteral("3|v3|#2024-01-03 00:00:00#")}));
    // Ten rows are asked for but only one is left from place 3: a read is cut at the end and does
    // not fail. From place 4, just past the last row, it succeeds with no rows.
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
    // The snapshot is still alive here. Its read must fail with a message, and its destructor
    // later runs with the connection already closed, so it can't count on dropping its table then.
    database->close();
    platform::db::ResultSet result;
    EXPECT_FALSE(snapshot->read(0, 1, result));
    EXPECT_FALSE(snapshot->error().message.isEmpty());
}

TEST_F(SnapshotTest, OnlyAQueryIsKept)
{
    EXPECT_FALSE(database->snapshot(QStringLiteral("Delete From t")));
    // A query that names an unknown column can't be prepared: the snapshot is null and the reason
    // is in the database's last error, as there is no snapshot to ask.
    EXPECT_FALSE(database->snapshot(QStringLiteral("Select nothing From t")));
    EXPECT_FALSE(database->lastError().message.isEmpty());
}

TEST_F(SnapshotTest, AResultNoLongerThanTheFirstRowsIsHeldWholeAndNeverCopied)
{
    // The condition leaves exactly three rows and three are asked for first. This is the limit
    // case: the result is complete only because it is known that no fourth row follows.
    std::unique_ptr<platform::db::Snapshot> snapshot = database->deferredSnapshot(
        QStringLiteral("Select no, dy更新 From t Where no >= ? Order By no Desc"), 3, {3});
    ASSERT_TRUE(snapshot) << database->lastError().message.toStdString();
    EXPECT_TRUE(snapshot->isComplete());
    EXPECT_EQ(snapshot->rowCount(), 3);
    EXPECT_EQ(rows(*snapshot, 1, 5), (QStringList{QStringLiteral("4|#2024-01-04 00:00:00#"),
                                                  QStringLiteral("3|#2024-01-03 00:00:00#")}));
    EXPECT_TRUE(snapshot->hasRowAt(2));
    EXPECT_FALSE(snapshot->hasRowAt(3));
    // With the table emptied and no temporary table made, the three rows can come only from
    // memory.
    ASSERT_TRUE(database->execute(QStringLiteral("Delete From t")));
    EXPECT_EQ(rows(*snapshot, 0, -1).size(), 3);
    EXPECT_EQ(temporaryTables(), 0);
}

TEST_F(SnapshotTest, TheRestIsCopiedOnlyWhenAskedOrReadPast)
{
    const QString sql = QStringLiteral("Select no, sz From t Order By no");
    {
        std::unique_ptr<platform::db::Snapshot> snapshot = database->deferredSnapshot(sql, 2);
        ASSERT_TRUE(snapshot);
        EXPECT_FALSE(snapshot->isComplete());
        EXPECT_EQ(rows(*snapshot, 0, 2), (QStringList{QStringLiteral("1|v1"), QStringLiteral("2|v2")}));
        EXPECT_TRUE(snapshot->hasRowAt(2)) << "the row after the first ones is read with them";
        EXPECT_EQ(temporaryTables(), 0);
        // Places 0 and 1 were held from the start. This read begins just past them, so it makes
        // the copy first, which then shows as one temporary table and a known row count.
        EXPECT_EQ(rows(*snapshot, 2, 2), (QStringList{QStringLiteral("3|v3"), QStringLiteral("4|v4")}));
        EXPECT_TRUE(snapshot->isComplete());
        EXPECT_TRUE(snapshot->firstRowsKept());
        EXPECT_EQ(snapshot->rowCount(), 5);
        EXPECT_EQ(temporaryTables(), 1);
    }
    EXPECT_EQ(temporaryTables(), 0);

    std::unique_ptr<platform::db::Snapshot> snapshot = database->deferredSnapshot(sql, 2);
    ASSERT_TRUE(snapshot);
    // Five rows have places 0 to 4, so place 5 is the first that does not exist. The first rows
    // can't tell that, as they reach only one row further than place 1.
    EXPECT_FALSE(snapshot->hasRowAt(5)) << "asking past the first rows copies the rest";
    EXPECT_TRUE(snapshot->isComplete());
    // The row is deleted after the copy was made by the question above, so it must still be read
    // from the copy.
    ASSERT_TRUE(database->execute(QStringLiteral("Delete From t Where no = 5")));
    EXPECT_EQ(rows(*snapshot, 4, 1), QStringList{QStringLiteral("5|v5")});
}

// A save between the first rows and the copy: the copy holds the result as it is then, and
// says whether it still begins with the rows read first.
TEST_F(SnapshotTest, TheCopyTellsWhetherASaveInBetweenMovedTheFirstRows)
{
    struct Case {
        const char *name;
        QStringList changes;
        bool kept;
        QString third;  // the copy's third row
    };
    // The first rows are 1|v1 and 2|v2, and they must be compared value by value and in order: a
    // swap keeps the same set of texts, and a trailing space is easily lost in a loose comparison.
    // Writing the same values again counts as kept, so it is the content that decides, not whether
    // a write took place. Deleting row 3 keeps the first rows but moves 4|v4 to the third place.
    const Case cases[] = {
        {"a row inserted before them", {QStringLiteral("Insert Into t Values (0, 'v0', Null)")}, false,
         QStringLiteral("2|v2")},
        {"one of them changed", {QStringLiteral("Update t Set sz = 'x' Where no = 2")}, false, QStringLiteral("3|v3")},
        {"their texts swapped",
         {QStringLiteral("Update t Set sz = 'v2' Where no = 1"), QStringLiteral("Update t Set sz = 'v1' Where no = 2")},
         false, QStringLiteral("3|v3")},
        {"one of them made Null", {QStringLiteral("Update t Set sz = Null Where no = 1")}, false,
         QStringLiteral("3|v3")},
        {"one of them a space longer", {QStringLiteral("Update t Set sz = 'v2 ' Where no = 2")}, false,
         QStringLiteral("3|v3")},
        {"the row after them deleted", {QStringLiteral("Delete From t Where no = 3")}, true, QStringLiteral("4|v4")},
        {"the second of them deleted", {QStringLiteral("Delete From t Where no = 2")}, false, QStringLiteral("4|v4")},
        {"a row past them changed", {QStringLiteral("Update t Set sz = 'x' Where no = 5")}, true,
         QStringLiteral("3|v3")},
        {"the same values written again",
         {QStringLiteral("Update t Set sz = 'v1' Where no = 1"), QStringLiteral("Update t Set sz = 'v2' Where no = 2")},
         true, QStringLiteral("3|v3")},
        {"nothing saved", {}, true, QStringLiteral("3|v3")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<platform::db::Database> other = temp.open(QStringLiteral("s.mdb"), Route::Main);
        ASSERT_TRUE(other);
        // With so short a wait, a lock still held by the snapshot makes the commit below fail
        // instead of stalling the test.
        other->setBusyTimeout(1);
        // The transaction is opened before the first rows are read, and its changes are made and
        // committed after. The snapshot is thus taken next to an open transaction, and the commit
        // succeeds only if its reading is truly over.
        ASSERT_TRUE(other->beginTransaction());
        std::unique_ptr<platform::db::Snapshot> snapshot =
            database->deferredSnapshot(QStringLiteral("Select no, sz From t Order By no"), 2);
        ASSERT_TRUE(snapshot);
        for (const QString &change : c.changes)
            ASSERT_TRUE(other->execute(change)) << other->lastError().message.toStdString();
        ASSERT_TRUE(other->commitTransaction()) << "the first rows hold no lock";
        ASSERT_TRUE(snapshot->complete()) << snapshot->error().message.toStdString();
        EXPECT_EQ(snapshot->firstRowsKept(), c.kept);
        EXPECT_EQ(rows(*snapshot, 2, 1), QStringList{c.third});
        // Puts the five starting rows back for the next case, whatever this one did to them. One
        // transaction covers the delete and the inserts, so the table is never seen half filled.
        ASSERT_TRUE(other->beginTransaction());
        ASSERT_TRUE(other->execute(QStringLiteral("Delete From t")));
        for (int i = 1; i <= 5; ++i)
            ASSERT_TRUE(other->execute(QStringLiteral("Insert Into t Values (?, ?, #1/%1/2024#)").arg(i),
                                       {i, QStringLiteral("v%1").arg(i)}));
        ASSERT_TRUE(other->commitTransaction());
    }
}

// The first rows of a statement read again (a grid's next first page) come from the statement
// prepared the first time, with the values and rows as they are now.
TEST_F(SnapshotTest, FirstRowsReadAgainReuseTheirStatementAndSeeChanges)
{
    const QString sql = QStringLiteral("Select no, sz From t Where no >= ? Order By no");
    // How often each kept statement that reads the first rows has run.
    const auto runs = [this] {
        QStringList limited;
        for (const QString &row : db_test::queryRows(*database, QStringLiteral("Select sql, run From sqlite_stmt")))
            if (row.contains(QStringLiteral(" LIMIT ")))
                limited.append(row.section(u'|', 1));
        return limited;
    };
    std::unique_ptr<platform::db::Snapshot> snapshot = database->deferredSnapshot(sql, 2, {1});
    ASSERT_TRUE(snapshot) << database->lastError().message.toStdString();
    EXPECT_EQ(rows(*snapshot, 0, 2), (QStringList{QStringLiteral("1|v1"), QStringLiteral("2|v2")}));
    EXPECT_EQ(runs(), QStringList{QStringLiteral("1")});

    ASSERT_TRUE(database->execute(QStringLiteral("Update t Set sz = 'new' Where no = 3")));
    // The new snapshot is made before the assignment destroys the old one. The count of 2 below
    // therefore also shows that a living snapshot does not keep the statement to itself.
    snapshot = database->deferredSnapshot(sql, 2, {3});
    ASSERT_TRUE(snapshot) << database->lastError().message.toStdString();
    EXPECT_EQ(rows(*snapshot, 0, 2), (QStringList{QStringLiteral("3|new"), QStringLiteral("4|v4")}));
    EXPECT_TRUE(snapshot->hasRowAt(2));
    EXPECT_EQ(runs(), QStringList{QStringLiteral("2")}) << "one statement, run twice";

    // Another number of first rows is another statement; the first is still kept.
    snapshot = database->deferredSnapshot(sql, 1, {5});
    ASSERT_TRUE(snapshot);
    // The condition no >= 5 leaves a single row, so even a limit of one row holds the whole
    // result.
    EXPECT_TRUE(snapshot->isComplete());
    EXPECT_EQ(rows(*snapshot, 0, 1), QStringList{QStringLiteral("5|v5")});
    QStringList counts = runs();
    // The order in which SQLite lists its statements is not fixed, so the counts are sorted: 1 for
    // the new statement and 2 for the reused one.
    counts.sort();
    EXPECT_EQ(counts, (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
}

// Between two slices of a copy the program goes on: whatever it does to the file completes the
// copy first, so the copy holds the result as it stood when it began and nothing waits on it.
TEST_F(SnapshotTest, ACopyInSlicesHoldsTheResultAsItStoodWhenItBegan)
{
    // Brings the table to 300 rows, enough that a slice whose time is already up can't finish the
    // copy. One transaction saves a commit for each of the 295 inserts.
    ASSERT_TRUE(database->beginTransaction());
    for (int i = 6; i <= 300; ++i)
        ASSERT_TRUE(database->execute(QStringLiteral("Insert Into t (no, sz) Values (?, ?)"), {i, QStringLiteral("v%1").arg(i)}));
    ASSERT_TRUE(database->commitTransaction());
    std::unique_ptr<platform::db::Database> other = temp.open(QStringLiteral("s.mdb"), Route::Main);
    ASSERT_TRUE(other);
    other->setBusyTimeout(1);
    struct Case {
        const char *name;
        std::function<bool()> between;  // run between two slices
        bool changes;                   // it changes the rows
    };
    // The new row sorts before all the others. If a copy let it in, the result would have 301 rows
    // and begin with 0|new, so the checks below would notice at once.
    const QString change = QStringLiteral("Insert Into t (no, sz) Values (0, 'new')");
    const QString undo = QStringLiteral("Delete From t Where no = 0");
    // A write by either connection, a transaction and a mere read must all complete the copy. The
    // read is here because another connection's query can also meet the unfinished copy; it
    // changes no rows, so there is nothing to undo after it.
    const Case cases[] = {
        {"another connection writes", [&] { return other->execute(change); }, true},
        {"this connection writes", [&] { return database->execute(change); }, true},
        {"this connection begins a transaction",
         [&] { return database->beginTransaction() && database->execute(change) && database->commitTransaction(); }, true},
        {"another connection reads", [&] { return other->query(QStringLiteral("Select no From t")).has_value(); }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<platform::db::Snapshot> snapshot =
            database->deferredSnapshot(QStringLiteral("Select no, sz From t Order By no"), 2);
        ASSERT_TRUE(snapshot);
        // A slice whose time is up at once copies a few rows, not all of them.
        ASSERT_TRUE(snapshot->copySome(std::chrono::steady_clock::now())) << snapshot->error().message.toStdString();
        EXPECT_FALSE(snapshot->isComplete());
        EXPECT_TRUE(c.between()) << "nothing waits for the copy";
        // The test itself never asked for the rest: the statement run in between completed the
        // copy, even when it came from the other connection.
        EXPECT_TRUE(snapshot->isComplete());
        EXPECT_TRUE(snapshot->firstRowsKept());
        EXPECT_EQ(snapshot->rowCount(), 300);
        EXPECT_EQ(rows(*snapshot, 0, 2), (QStringList{QStringLiteral("1|v1"), QStringLiteral("2|v2")}));
        EXPECT_EQ(rows(*snapshot, 299, 1), QStringList{QStringLiteral("300|v300")});
        if (c.changes) {
            // Takes row 0 out again, so that the next case also starts from 300 rows and can
            // insert the same row.
            ASSERT_TRUE(database->execute(undo));
        }
    }
}

// Every kind of value a query gives travels through a copy made in slices as it is.
TEST_F(SnapshotTest, ACopyInSlicesKeepsEveryKindOfValue)
{
    const QString sql = QStringLiteral("Select no, sz, dy更新, ob From v Order By no");
    ASSERT_TRUE(database->execute(QStringLiteral("Create Table v (no Long, sz Text(20), dy更新 DateTime, ob LongBinary)")));
    // Chosen for the values that are easily confused: an empty text beside Null, empty bytes
    // beside Null, bytes that begin with zero, and dates with a part of a day.
    const std::vector<core::Variant> rowsOfValues[] = {
        {1, QStringLiteral("山田"), core::Variant::date(45000.5), QByteArray("\x00\x01", 2)},
        {2, QStringLiteral(""), core::Variant::null(), QByteArray()},
        {3, core::Variant::null(), core::Variant::date(1.25), core::Variant::null()},
        {4, QStringLiteral("x"), core::Variant::null(), QByteArray("b")},
    };
    for (const std::vector<core::Variant> &values : rowsOfValues)
        ASSERT_TRUE(database->execute(QStringLiteral("Insert Into v Values (?, ?, ?, ?)"), values))
            << database->lastError().message.toStdString();
    // The snapshot copied in one step is the yardstick: the sliced one must give equal values at
    // every place, whatever form they take on the way.
    std::unique_ptr<platform::db::Snapshot> whole = database->snapshot(sql);
    std::unique_ptr<platform::db::Snapshot> sliced = database->deferredSnapshot(sql, 1);
    ASSERT_TRUE(whole && sliced);
    // Five seconds are far more than four rows need, so this one slice is expected to reach the
    // end, which the next line makes sure of before anything is compared.
    ASSERT_TRUE(sliced->copySome(std::chrono::steady_clock::now() + std::chrono::seconds(5)));
    ASSERT_TRUE(sliced->isComplete());
    platform::db::ResultSet fromWhole(whole->columns());
    platform::db::ResultSet fromSliced(sliced->columns());
    ASSERT_TRUE(whole->read(0, -1, fromWhole) && sliced->read(0, -1, fromSliced));
    ASSERT_EQ(fromSliced.rowCount(), 4);
    for (qsizetype row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column)
            EXPECT_EQ(fromSliced.value(row, column), fromWhole.value(row, column)) << row << "," << column;
    }
}

TEST_F(SnapshotTest, NoSliceIsCopiedInsideATransactionButTheWholeCopyIs)
{
    std::unique_ptr<platform::db::Snapshot> snapshot =
        database->deferredSnapshot(QStringLiteral("Select no From t Order By no"), 2);
    ASSERT_TRUE(snapshot);
    ASSERT_TRUE(database->beginTransaction());
    // True here means only that nothing went wrong. Inside a transaction the slice copies nothing
    // and makes no table, so a caller has to ask isComplete to learn whether there is more to do.
    EXPECT_TRUE(snapshot->copySome(std::chrono::steady_clock::now() + std::chrono::seconds(1)));
    EXPECT_FALSE(snapshot->isComplete());
    EXPECT_EQ(temporaryTables(), 0);
    // A full copy on request does work inside the transaction. Its rows are still there after the
    // commit, as the last read shows.
    EXPECT_TRUE(snapshot->complete());
    EXPECT_EQ(snapshot->rowCount(), 5);
    ASSERT_TRUE(database->commitTransaction());
    EXPECT_EQ(rows(*snapshot, 4, 1), QStringList{QStringLiteral("5")});
}

TEST_F(SnapshotTest, ACopyAfterTheConnectionClosedFails)
{
    // One first row out of five, so the snapshot is incomplete when the connection closes and
    // complete has real work that it can't do.
    std::unique_ptr<platform::db::Snapshot> snapshot =
        database->deferredSnapshot(QStringLiteral("Select no From t Order By no"), 1);
    ASSERT_TRUE(snapshot);
    database->close();
    EXPECT_FALSE(snapshot->complete());
    EXPECT_FALSE(snapshot->error().message.isEmpty());
    platform::db::ResultSet result;
    // Place 0 belongs to the rows read at the start, yet it is refused as well: once the copy has
    // failed on a closed connection, the snapshot gives no rows.
    EXPECT_FALSE(snapshot->read(0, 1, result));
    EXPECT_FALSE(database->deferredSnapshot(QStringLiteral("Select no From t"), 1));
}

}  // namespace

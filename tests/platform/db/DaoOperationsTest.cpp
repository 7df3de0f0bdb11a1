// The DAO operations the local service uses beside SQL: keyed table access, the table list,
// field checks and additions, editing the first row of a query, and transactions.
#include "tests/platform/db/DbTestSupport.h"

#include "platform/db/TableRecordset.h"
#include "platform/db/Transaction.h"

#include <gtest/gtest.h>

namespace {

using platform::db::Database;
using platform::db::DbError;
using platform::db::Route;
using platform::db::TableRecordset;

// The tables differ in their keys on purpose: ka表示巾 has a one-field key, ka繰越 a key of two fields,
// and kaFilter none. The two kaFilter rows leave boDef and dy保存 out, so they start as 0 and Null.
// The order of the Create Table statements matters too, since the table list test expects it back.
const QString kLocalTables = QStringLiteral(
    "Create Table ka表示巾 (sk表 Text(50) Not Null Constraint PrimaryKey Primary Key, sm巾設定 Memo);\n"
    "Create Table ka繰越 (skJob Text(50) Not Null, saDnp Text(50) Not Null, saCrry Memo,\n"
    "  Constraint PrimaryKey Primary Key (skJob, saDnp));\n"
    "Create Table kaFilter (saJob Text(50), saFilter Text(50), boDef Byte Default 0, dy保存 DateTime);\n"
    "Insert Into kaFilter (saJob, saFilter) Values ('個人', 'A');\n"
    "Insert Into kaFilter (saJob, saFilter) Values ('個人', 'B');\n"
    "Create Table rp集計 (no Long);\n");

// Gives each test a fresh uLocal.mdb with the tables above, so no test sees rows left by another.
class Dao : public testing::Test {
protected:
    void SetUp() override { database = temp.create(QStringLiteral("uLocal.mdb"), kLocalTables, Route::Local); }

    // Declared before database because members are destroyed in reverse order: the database goes
    // first, then the folder that holds its file.
    db_test::TempDatabases temp;
    std::unique_ptr<Database> database;
};

TEST_F(Dao, SeekAddEditAndUpdateByPrimaryKey)
{
    TableRecordset widths(*database);
    ASSERT_TRUE(widths.open(QStringLiteral("ka表示巾")));
    // The table is still empty, so the seek finds nothing and noMatch() reports it; the row is
    // then added under that same key.
    EXPECT_FALSE(widths.seek({core::Variant("Fs10個人")}));
    EXPECT_TRUE(widths.noMatch());
    widths.addNew();
    ASSERT_TRUE(widths.setValue(QStringLiteral("sk表"), core::Variant("Fs10個人")));
    ASSERT_TRUE(widths.setValue(QStringLiteral("sm巾設定"), core::Variant("100|200|")));
    ASSERT_TRUE(widths.update()) << widths.error().message.toStdString();

    // The key compares as text: another case finds the same row.
    ASSERT_TRUE(widths.seek({core::Variant("FS10個人")}));
    EXPECT_EQ(widths.value(QStringLiteral("sm巾設定")), core::Variant("100|200|"));
    ASSERT_TRUE(widths.edit());
    // The field name is given in another case than the table has, and the value holds a quote and
    // a "?". It has to arrive as plain data, neither ending an SQL literal nor counting as a
    // placeholder.
    ASSERT_TRUE(widths.setValue(QStringLiteral("SM巾設定"), core::Variant("O'Neil?|")));
    ASSERT_TRUE(widths.update());
    // One row means that edit() changed the row found by seek instead of adding another. Its key
    // still reads "Fs10個人" although the seek spelled it "FS10個人".
    EXPECT_EQ(db_test::queryRows(*database, QStringLiteral("Select sk表, sm巾設定 From ka表示巾")),
              QStringList{QStringLiteral("Fs10個人|O'Neil?|")});

    // Since keys compare without regard to case, "fs10個人" duplicates the stored "Fs10個人". The
    // refusal comes from update(), not from setting the value.
    widths.addNew();
    widths.setValue(QStringLiteral("sk表"), core::Variant("fs10個人"));
    EXPECT_FALSE(widths.update());
    EXPECT_EQ(widths.error().code, DbError::Code::Constraint);
}

TEST_F(Dao, KeyOfSeveralFields)
{
    TableRecordset carry(*database);
    ASSERT_TRUE(carry.open(QStringLiteral("ka繰越")));
    carry.addNew();
    carry.setValue(QStringLiteral("skJob"), core::Variant("個人"));
    carry.setValue(QStringLiteral("saDnp"), core::Variant("Row"));
    ASSERT_TRUE(carry.update());
    // A seek needs one value for each key field. One value for this two-field key is an error of
    // its own, Parameters, and not a match on the first field.
    EXPECT_FALSE(carry.seek({core::Variant("個人")}));
    EXPECT_EQ(carry.error().code, DbError::Code::Parameters);
    EXPECT_TRUE(carry.seek({core::Variant("個人"), core::Variant("row")}));
    // saCrry was not set before update(), so it reads back as Null.
    EXPECT_TRUE(carry.value(QStringLiteral("saCrry")).isNull());

    TableRecordset noKey(*database);
    // Keyed access needs a primary key: kaFilter exists but has none, so opening it fails just as
    // it does for a table that doesn't exist.
    EXPECT_FALSE(noKey.open(QStringLiteral("kaFilter")));
    EXPECT_FALSE(noKey.open(QStringLiteral("nothing")));
}

TEST_F(Dao, TableListAndFields)
{
    // The list comparison is sensitive to order and case, so the names must come back in script
    // order and spelled as created.
    EXPECT_EQ(database->tableNames(), (QStringList{QStringLiteral("ka表示巾"), QStringLiteral("ka繰越"),
                                                   QStringLiteral("kaFilter"), QStringLiteral("rp集計")}));
    EXPECT_TRUE(database->hasTable(QStringLiteral("KAFILTER")));
    EXPECT_TRUE(database->hasField(QStringLiteral("kaFilter"), QStringLiteral("SAJOB")));
    EXPECT_FALSE(database->hasField(QStringLiteral("kaFilter"), QStringLiteral("smXML")));
    // An unknown table answers false, the same as an unknown field in a known table.
    EXPECT_FALSE(database->hasField(QStringLiteral("none"), QStringLiteral("saJob")));

    ASSERT_TRUE(database->addField(QStringLiteral("ka表示巾"), QStringLiteral("smXML"), QStringLiteral("Memo")));
    EXPECT_TRUE(database->hasField(QStringLiteral("ka表示巾"), QStringLiteral("smxml")));
    // The field name and the type become part of the statement's text. A "]" would close a
    // bracketed name early, and a ";" in the type would start a second statement, so both are
    // refused.
    EXPECT_FALSE(database->addField(QStringLiteral("ka表示巾"), QStringLiteral("a] Text, [b"), QStringLiteral("Memo")));
    EXPECT_FALSE(database->addField(QStringLiteral("ka表示巾"), QStringLiteral("x"), QStringLiteral("Memo; Drop Table rp集計")));
    // rp集計 still being there shows that the refused type ran no part of its text.
    EXPECT_TRUE(database->hasTable(QStringLiteral("rp集計")));
}

TEST_F(Dao, EditsTheFirstRowOfAQuery)
{
    // 'b' finds the row stored as 'B', since the comparison ignores case.
    ASSERT_TRUE(database->editFirstRow(
        QStringLiteral("Select * From kaFilter Where saJob = '個人' And saFilter = 'b'"), QStringLiteral("boDef"),
        core::Variant(1)));
    // The edited field need not be among the selected ones: the query returns saFilter alone,
    // through the alias K, and dy保存 is set. Descending order puts B first, so both edits land on B
    // while A keeps 0 and Null. The text "2012/3/4" is stored as a date.
    ASSERT_TRUE(database->editFirstRow(QStringLiteral("Select saFilter From kaFilter K Order By K.saFilter Desc"),
                                       QStringLiteral("dy保存"), core::Variant("2012/3/4")));
    EXPECT_EQ(db_test::queryRows(*database, QStringLiteral("Select saFilter, boDef, dy保存 From kaFilter Order By saFilter")),
              (QStringList{QStringLiteral("A|0|Null"), QStringLiteral("B|1|#2012-03-04 00:00:00#")}));

    EXPECT_FALSE(database->editFirstRow(QStringLiteral("Select * From kaFilter Where saJob = 'x'"),
                                        QStringLiteral("boDef"), core::Variant(1)));
    EXPECT_EQ(database->lastError().code, DbError::Code::NoRow);
    // ka繰越 is empty, so this join has no rows either. Unsupported instead of NoRow shows that the
    // query is refused for its two tables, before the question of a first row arises.
    EXPECT_FALSE(database->editFirstRow(QStringLiteral("Select * From kaFilter A, ka繰越 B"),
                                        QStringLiteral("boDef"), core::Variant(1)));
    EXPECT_EQ(database->lastError().code, DbError::Code::Unsupported);
}

TEST_F(Dao, TransactionsNestAndRollBackOnEveryPath)
{
    {
        platform::db::Transaction outer(*database);
        ASSERT_TRUE(outer.isActive());
        ASSERT_TRUE(database->execute(QStringLiteral("Insert Into rp集計 (no) Values (1)")));
        {
            // A Transaction that leaves its scope without commit() rolls back its own level. Row 2
            // is lost here, while row 1 belongs to the outer level and is kept by its commit.
            platform::db::Transaction inner(*database);
            ASSERT_TRUE(inner.isActive());
            EXPECT_EQ(database->transactionDepth(), 2);
            ASSERT_TRUE(database->execute(QStringLiteral("Insert Into rp集計 (no) Values (2)")));
        }  // the inner part is undone
        ASSERT_TRUE(outer.commit());
    }
    EXPECT_EQ(database->transactionDepth(), 0);
    EXPECT_EQ(db_test::queryRows(*database, QStringLiteral("Select no From rp集計")), QStringList{QStringLiteral("1")});
    {
        // No commit follows, so leaving the scope undoes the Delete and the count below is still
        // 1.
        platform::db::Transaction leftOpen(*database);
        ASSERT_TRUE(database->execute(QStringLiteral("Delete From rp集計")));
    }
    EXPECT_EQ(db_test::queryRows(*database, QStringLiteral("Select Count(*) From rp集計")), QStringList{QStringLiteral("1")});
    // With the depth back at 0 there is nothing to commit, and the call says so by returning
    // false.
    EXPECT_FALSE(database->commitTransaction());
}

// A batch opens and closes a savepoint per row, many times over and at several depths; a row
// given up goes back to its savepoint and the next row's savepoint works as before.
TEST_F(Dao, SavepointsRunAgainKeepEachRowApart)
{
    // This level stays open through the whole loop at depth 1. Each row works at depth 2, and the
    // step nested in rows 3 and 6 at depth 3.
    ASSERT_TRUE(database->beginTransaction());
    for (int row = 1; row <= 6; ++row) {
        ASSERT_TRUE(database->beginTransaction());
        ASSERT_TRUE(database->execute(QStringLiteral("Insert Into rp集計 (no) Values (?)"), {row}));
        if (row % 3 == 0) {
            // A nested step inside the row, kept, before the row itself is given up.
            ASSERT_TRUE(database->beginTransaction());
            ASSERT_TRUE(database->execute(QStringLiteral("Insert Into rp集計 (no) Values (?)"), {row * 10}));
            ASSERT_TRUE(database->commitTransaction());
            // Committing the nested step only hands its change to the row's level, so this
            // rollback takes both away: 3 and 30, later 6 and 60. That leaves 1, 2, 4 and 5.
            ASSERT_TRUE(database->rollbackTransaction());
        } else {
            ASSERT_TRUE(database->commitTransaction());
        }
        EXPECT_EQ(database->transactionDepth(), 1);
    }
    ASSERT_TRUE(database->commitTransaction());
    EXPECT_EQ(db_test::queryRows(*database, QStringLiteral("Select no From rp集計 Order By no")),
              (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("5")}));
}

// A COMMIT refused while another terminal reads leaves the transaction open and holding its
// changes; run again once the reader is done it commits them.
TEST_F(Dao, ACommitRefusedWhileAnotherReadsCommitsLater)
{
    auto other = temp.open(QStringLiteral("uLocal.mdb"), Route::Local);
    // With no waiting time the refused commit returns at once instead of holding up the test.
    database->setBusyTimeout(0);
    // The second round shows that a refused and then repeated commit leaves the connection fit for
    // another transaction.
    for (int round = 1; round <= 2; ++round) {
        ASSERT_TRUE(database->beginTransaction());
        ASSERT_TRUE(database->execute(QStringLiteral("Insert Into rp集計 (no) Values (?)"), {round}));
        {
            // kaFilter has two rows, so after one step the statement is unfinished and keeps its
            // read lock. The end of this block destroys it, which lets the commit below through.
            platform::db::Statement reading = other->prepare(QStringLiteral("Select saFilter From kaFilter"));
            ASSERT_EQ(reading.step(), platform::db::Statement::Step::Row);
            EXPECT_FALSE(database->commitTransaction());
            EXPECT_EQ(database->lastError().code, DbError::Code::Busy);
            EXPECT_EQ(database->transactionDepth(), 1);
        }
        ASSERT_TRUE(database->commitTransaction()) << database->lastError().message.toStdString();
        // Counted through the other connection, which sees only committed rows: 1 after the first
        // round, 2 after the second.
        EXPECT_EQ(db_test::queryRows(*other, QStringLiteral("Select Count(*) From rp集計")),
                  QStringList{QString::number(round)});
    }
}

// BEGIN IMMEDIATE takes the write lock at once: a second terminal waits for its busy time-out
// and is told, instead of both reading a counter and writing the same number.
TEST_F(Dao, ASecondWriterWaitsThenHearsBusy)
{
    auto other = temp.open(QStringLiteral("uLocal.mdb"), Route::Local);
    other->setBusyTimeout(0);
    ASSERT_TRUE(database->beginTransaction());
    EXPECT_FALSE(other->beginTransaction());
    EXPECT_EQ(other->lastError().code, DbError::Code::Busy);
    // A single statement outside a transaction needs the write lock as well and is refused in the
    // same way. The identical Insert succeeds below once the first connection has committed.
    EXPECT_FALSE(other->execute(QStringLiteral("Insert Into rp集計 (no) Values (9)")));
    EXPECT_EQ(other->lastError().code, DbError::Code::Busy);
    ASSERT_TRUE(database->commitTransaction());
    EXPECT_TRUE(other->execute(QStringLiteral("Insert Into rp集計 (no) Values (9)")));
}

}  // namespace

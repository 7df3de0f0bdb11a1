// Writes of stored records with a second terminal on the same database file: a write of a record
// another terminal deleted or holds fails and says so once the transaction has ended; a write of
// many rows may match none; locks are taken and released per record and holder; a person goes
// with its contacts, messages and remark as stored at the delete, and with the rows of every
// table the schema gives the person's number, on a file and on a server; a file that refuses
// writes is named at every save, whichever route the statement took.
#include "tests/data/DataTestSupport.h"
#include "tests/data/ServerMain.h"

#include "data/RecordStamp.h"
#include "data/SqliteConnection.h"
#include "data/StoredRecords.h"
#include "data/tSQL.h"
#include "data/zClt.h"
#include "data/zSvr.h"

#include "core/Convert.h"
#include "data/SysData.h"

#include "core/Sys.h"

#include "tests/support/PostgresServer.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/RowsText.h"
#include "tests/support/Waits.h"

#include "platform/odbc/Connection.h"
#include "platform/odbc/DataLink.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <functional>

using namespace data_test;

namespace {

class StoredRecordsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty())
            GTEST_SKIP() << "sqlite3 is not installed (package sqlite3)";
        folder.openLocal();
        folder.openMain();
        Sys::sTrmNm = QStringLiteral("PC-A");
        other = folder.open(QStringLiteral("Dbs/Zelta.mdb"));
        run(*other, {QStringLiteral("Insert Into ms担当 (sk担当, sz担当) Values ('01', '山田')"),
                     QStringLiteral("Insert Into ms担当 (sk担当, sz担当) Values ('02', '川口')"),
                     QStringLiteral("Insert Into ms個人 (no個人, sz個人, sk担当) Values (1, '一郎', '01')"),
                     QStringLiteral("Insert Into ms個人 (no個人, sz個人, sk担当) Values (2, '二郎', '01')"),
                     QStringLiteral("Insert Into msMbx (noMbx, sa文書, no文書, sz表題) Values (50, 'M', 1, '件名')")});
    }
    // A statement the program's dialect has no words for (a trigger), run with sqlite3; its
    // rows on lines, columns joined by "|".
    QString runRaw(const QString &statement) const
    {
        QProcess sqlite3;
        sqlite3.start(QStringLiteral("sqlite3"), {QStringLiteral("-batch"), folder.path(QStringLiteral("Dbs/Zelta.mdb")), statement});
        EXPECT_TRUE(sqlite3.waitForFinished(testing_support::waitCeilingMs()));
        EXPECT_EQ(sqlite3.exitCode(), 0) << sqlite3.readAllStandardError().toStdString();
        return QString::fromUtf8(sqlite3.readAllStandardOutput()).trimmed();
    }
    // The other terminal's view of the database.
    QString read(const QString &query) const
    {
        const std::optional<platform::db::ResultSet> rows = other->query(query);
        EXPECT_TRUE(rows) << other->lastError().message.toStdString();
        return rows ? testing_support::rowsText(*rows) : QString();
    }
    QStringList messages() const
    {
        QStringList texts;
        for (const auto &shown : folder.ui.messages)
            texts << shown.message;
        return texts;
    }

    DataFolder folder;
    std::unique_ptr<platform::db::Database> other;
    tSQL &sql = tSQL::instance();
    zSvr &svr = zSvr::instance();
};

// Every way a record is written by its key, the record gone from the database since it was read.
struct KeyedWrite {
    const char *name;
    std::function<bool()> write;  // true when it failed
};

std::vector<KeyedWrite> keyedWrites()
{
    const auto builder = [](bool update, const QString &table, const QString &key, const core::Variant &value) {
        return [=] {
            tSQL &sql = tSQL::instance();
            if (update) {
                sql.UDT(table);
                sql.VLU(table == u"ms個人" ? QStringLiteral("sz個人") : QStringLiteral("sz担当"), QStringLiteral("新"));
            } else {
                sql.DEL(table);
            }
            sql.WHR(key, value);
            bool failed = false;
            sql.Execute(failed);
            return failed;
        };
    };
    return {
        {"an update of a master", builder(true, QStringLiteral("ms担当"), QStringLiteral("sk担当"), QStringLiteral("02"))},
        {"a delete of a master", builder(false, QStringLiteral("ms担当"), QStringLiteral("sk担当"), QStringLiteral("02"))},
        {"an update of a person", builder(true, QStringLiteral("ms個人"), QStringLiteral("no個人"), 2)},
        {"a delete of a person", builder(false, QStringLiteral("ms個人"), QStringLiteral("no個人"), 2)},
        {"a statement of its own",
         [] {
             return !data::StoredRecords::instance().write(QStringLiteral("Update ms担当 Set sz担当=? Where sk担当=?"),
                                                           {QStringLiteral("新"), QStringLiteral("02")},
                                                           {QStringLiteral("ms担当"), {QStringLiteral("sk担当")}, {QStringLiteral("02")}, std::nullopt});
         }},
    };
}

TEST_F(StoredRecordsTest, AWriteOfARecordAnotherTerminalDeletedFailsAndSaysSoAfterTheRollback)
{
    for (const KeyedWrite &c : keyedWrites()) {
        SCOPED_TRACE(c.name);
        folder.ui.messages.clear();
        run(*other, {QStringLiteral("Delete From ms担当 Where sk担当='02'"), QStringLiteral("Delete From ms個人 Where no個人=2")});
        const QString before = read(QStringLiteral("Select * From ms担当 Order By sk担当")) + read(QStringLiteral("Select * From ms個人"));
        ASSERT_TRUE(svr.D_Tran(0));
        EXPECT_TRUE(c.write());
        EXPECT_TRUE(messages().isEmpty()) << "no box while the transaction holds the database";
        ASSERT_TRUE(svr.D_Tran(2));
        ASSERT_EQ(messages().size(), 1);
        EXPECT_EQ(messages().front(), QStringLiteral("登録(%1)は他のPCで変更または削除されています\r更新は保存されていません")
                                          .arg(QString::fromLatin1(c.name).contains(u"person") ? u"2" : u"02"));
        EXPECT_EQ(read(QStringLiteral("Select * From ms担当 Order By sk担当")) + read(QStringLiteral("Select * From ms個人")), before);
        // The record back, the same write goes through and says nothing.
        run(*other, {QStringLiteral("Insert Into ms担当 (sk担当, sz担当) Values ('02', '川口')"),
                     QStringLiteral("Insert Into ms個人 (no個人, sz個人, sk担当) Values (2, '二郎', '01')")});
        EXPECT_FALSE(c.write());
        EXPECT_EQ(messages().size(), 1);
        run(*other, {QStringLiteral("Delete From ms担当 Where sk担当='02'"), QStringLiteral("Delete From ms個人 Where no個人=2"),
                     QStringLiteral("Insert Into ms担当 (sk担当, sz担当) Values ('02', '川口')"),
                     QStringLiteral("Insert Into ms個人 (no個人, sz個人, sk担当) Values (2, '二郎', '01')")});
    }
}

TEST_F(StoredRecordsTest, APersonAnotherTerminalHoldsIsNeitherChangedNorDeleted)
{
    for (const KeyedWrite &c : keyedWrites()) {
        if (!QString::fromLatin1(c.name).contains(u"person"))
            continue;
        SCOPED_TRACE(c.name);
        folder.ui.messages.clear();
        run(*other, {QStringLiteral("Update ms個人 Set sa排他='PC-B' Where no個人=2")});
        EXPECT_TRUE(c.write());
        EXPECT_EQ(messages(), QStringList{QStringLiteral("登録(2)は他のPC(PC-B)で編集中です\r更新は保存されていません")});
        EXPECT_EQ(read(QStringLiteral("Select sz個人, sa排他 From ms個人 Where no個人=2")), QStringLiteral("二郎|PC-B"));
        // This terminal's own lock lets its write through.
        run(*other, {QStringLiteral("Update ms個人 Set sa排他='PC-A' Where no個人=2")});
        EXPECT_FALSE(c.write());
        EXPECT_EQ(messages().size(), 1);
        run(*other, {QStringLiteral("Delete From ms個人 Where no個人=2"),
                     QStringLiteral("Insert Into ms個人 (no個人, sz個人, sk担当) Values (2, '二郎', '01')")});
    }
}

// The rows of a header moved to its new number, or the one settings row: none matching is no
// failure.
TEST_F(StoredRecordsTest, AWriteOfManyRowsMayMatchNone)
{
    sql.UDT(QStringLiteral("tb連絡先"));
    sql.VLU(QStringLiteral("no個人"), 9);
    sql.WHR(QStringLiteral("no個人"), 8);
    sql.setBased();
    bool failed = true;
    std::int32_t changed = -1;
    sql.Execute(failed, &changed);
    EXPECT_FALSE(failed);
    EXPECT_EQ(changed, 0);
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(StoredRecordsTest, ALockIsTakenAndReleasedPerRecordAndHolder)
{
    data::StoredRecords &records = data::StoredRecords::instance();
    const data::RecordKey one{QStringLiteral("ms個人"), {QStringLiteral("no個人")}, {1}, std::nullopt};
    const data::RecordKey two{QStringLiteral("ms個人"), {QStringLiteral("no個人")}, {2}, std::nullopt};
    const int ledger = 0, dialog = 0;
    EXPECT_EQ(records.lock(one, &ledger), data::LockOutcome::Done);
    EXPECT_EQ(records.lock(one, &dialog), data::LockOutcome::Done);
    EXPECT_EQ(records.lock(two, &dialog), data::LockOutcome::Done);
    EXPECT_EQ(read(QStringLiteral("Select no個人, sa排他 From ms個人 Order By no個人")), QStringLiteral("1|PC-A\n2|PC-A"));

    // The dialog lets go of its records: the one the ledger holds too stays locked.
    EXPECT_TRUE(records.unlock(one, &dialog));
    EXPECT_TRUE(records.unlock(two, &dialog));
    EXPECT_EQ(read(QStringLiteral("Select no個人, sa排他 From ms個人 Order By no個人")), QStringLiteral("1|PC-A\n2|"));
    EXPECT_TRUE(records.unlock(one, &ledger));
    EXPECT_EQ(read(QStringLiteral("Select no個人, sa排他 From ms個人 Order By no個人")), QStringLiteral("1|\n2|"));

    // Another terminal's lock is neither taken over nor released; a record gone says so.
    run(*other, {QStringLiteral("Update ms個人 Set sa排他='PC-B' Where no個人=2")});
    QString heldBy;
    EXPECT_EQ(records.lock(two, &ledger, &heldBy), data::LockOutcome::HeldElsewhere);
    EXPECT_EQ(heldBy, QStringLiteral("PC-B"));
    EXPECT_TRUE(records.unlock(two, &ledger));
    EXPECT_EQ(read(QStringLiteral("Select sa排他 From ms個人 Where no個人=2")), QStringLiteral("PC-B"));
    run(*other, {QStringLiteral("Delete From ms個人 Where no個人=1")});
    EXPECT_EQ(records.lock(one, &ledger), data::LockOutcome::Gone);
}

// What belongs to the person is found when it is deleted: a contact, a message and a remark
// another terminal stored after the person was read go with it; another person's rows and a

// A view may clear the lock with its own write only while no other view holds the record; a view
// that takes its lock again still counts once, and a written record is let go without a statement.
TEST_F(StoredRecordsTest, AWriteLetsGoOnlyOfARecordItsViewHoldsAlone)
{
    data::StoredRecords &records = data::StoredRecords::instance();
    const data::RecordKey one{QStringLiteral("ms個人"), {QStringLiteral("no個人")}, {1}, std::nullopt};
    const QString key = data::StoredRecords::lockKey(one);
    const int table = 0, ledger = 0;
    EXPECT_FALSE(records.holdsAlone(key, &table));
    ASSERT_EQ(records.lock(one, &table), data::LockOutcome::Done);
    ASSERT_EQ(records.lock(one, &table), data::LockOutcome::Done);
    EXPECT_TRUE(records.holdsAlone(key, &table));
    ASSERT_EQ(records.lock(one, &ledger), data::LockOutcome::Done);
    EXPECT_FALSE(records.holdsAlone(key, &table));
    EXPECT_FALSE(records.holdsAlone(key, &ledger));

    records.letGoWritten(key, &ledger);
    EXPECT_TRUE(records.holdsAlone(key, &table));
    records.letGoWritten(key, &table);
    EXPECT_FALSE(records.holdsAlone(key, &table));
    // Nothing here holds it any more: the lock column is the write's to clear, and unlock clears it.
    EXPECT_EQ(read(QStringLiteral("Select sa排他 From ms個人 Where no個人=1")), QStringLiteral("PC-A"));
    EXPECT_TRUE(records.unlock(one, &table));
    EXPECT_EQ(read(QStringLiteral("Select sa排他 From ms個人 Where no個人=1")), QString());
}
// message of another kind stay.
TEST_F(StoredRecordsTest, APersonGoesWithWhatBelongsToItAsStoredAtTheDelete)
{
    run(*other, {QStringLiteral("Insert Into tb連絡先 (no連絡先, no個人) Values (10, 1)"),
                 QStringLiteral("Insert Into tb連絡先 (no連絡先, no個人) Values (11, 2)"),
                 QStringLiteral("Insert Into msMbx (noMbx, sa文書, no文書, sz表題) Values (51, 'M', 1, '後の件名')"),
                 QStringLiteral("Insert Into msMbx (noMbx, sa文書, no文書, sz表題) Values (52, 'X', 1, '他の文書')"),
                 QStringLiteral("Insert Into msMbx (noMbx, sa文書, no文書, sz表題) Values (53, 'M', 2, '二郎の件名')"),
                 QStringLiteral("Insert Into rt備考 (no備考) Values (77)"),
                 QStringLiteral("Insert Into rt備考 (no備考) Values (78)"),
                 QStringLiteral("Update ms個人 Set no備考=77 Where no個人=1"),
                 QStringLiteral("Update ms個人 Set no備考=78 Where no個人=2")});
    const auto remains = [&] {
        return read(QStringLiteral("Select no個人 From ms個人 Order By 1")) + u'/' +
               read(QStringLiteral("Select no連絡先 From tb連絡先 Order By 1")) + u'/' +
               read(QStringLiteral("Select noMbx From msMbx Order By 1")) + u'/' + read(QStringLiteral("Select no備考 From rt備考 Order By 1"));
    };
    const QString before = remains();

    // Held elsewhere, or a part that cannot go: nothing goes.
    run(*other, {QStringLiteral("Update ms個人 Set sa排他='PC-B' Where no個人=1")});
    EXPECT_FALSE(data::StoredRecords::instance().deletePerson(1));
    EXPECT_EQ(remains(), before);
    run(*other, {QStringLiteral("Update ms個人 Set sa排他='' Where no個人=1")});
    runRaw(QStringLiteral("Create Trigger keepRemark Before Delete On rt備考 Begin Select Raise(Abort, 'no'); End"));
    EXPECT_FALSE(data::StoredRecords::instance().deletePerson(1));
    EXPECT_EQ(remains(), before);
    runRaw(QStringLiteral("Drop Trigger keepRemark"));

    sql.DEL(QStringLiteral("ms個人"));
    sql.WHR(QStringLiteral("no個人"), 1);
    bool failed = true;
    sql.Execute(failed);
    EXPECT_FALSE(failed);
    EXPECT_EQ(remains(), QStringLiteral("2/11/52\n53/78"));
}

// The same delete with and without the stamp read, one after the other: each compares what it
// was given, and a stamp no longer stored refuses it.
TEST_F(StoredRecordsTest, DeletesWithAndWithoutTheStampReadEachCompareTheirOwn)
{
    run(*other, {QStringLiteral("Update ms個人 Set no版=5 Where no個人=1"), QStringLiteral("Update ms個人 Set no版=7 Where no個人=2")});
    data::StoredRecords &records = data::StoredRecords::instance();
    EXPECT_FALSE(records.deletePerson(1, 4));
    EXPECT_TRUE(records.deletePerson(1)) << logLines().join(u'\n').toStdString();
    EXPECT_FALSE(records.deletePerson(2, 6));
    EXPECT_TRUE(records.deletePerson(2, 7)) << logLines().join(u'\n').toStdString();
    EXPECT_EQ(read(QStringLiteral("Select Count(*) From ms個人")), QStringLiteral("0"));
}

// Every table of the shipped schema that carries the person's number, and one added to it, as
// sqlite3 lists them: rows of each (its required columns filled) go with the person and stay
// with another person. A table forgotten by the delete fails here, whoever adds it.
TEST_F(StoredRecordsTest, APersonGoesWithTheRowsOfEveryTableOfTheSchemaThatCarriesItsNumber)
{
    runRaw(QStringLiteral("Create Table tb追加 (no追加 Integer Primary Key, no個人 Integer Not Null, sz追加 Text Not Null)"));
    const QStringList tables =
        runRaw(QStringLiteral("Select m.name From sqlite_schema m Join pragma_table_info(m.name) f "
                              "Where m.type = 'table' And f.name = 'no個人' And m.name <> 'ms個人' Order By 1"))
            .split(u'\n');
    for (const char16_t *expected : {u"tb連絡先", u"tb賀状履歴", u"tb追加"})
        ASSERT_TRUE(tables.contains(QString::fromUtf16(expected))) << tables.join(u' ').toStdString();
    int serial = 100;
    for (const QString &table : tables) {
        const QStringList required =
            runRaw(QStringLiteral("Select name From pragma_table_info('%1') Where (\"notnull\" Or pk) And dflt_value Is Null "
                                  "And name <> 'no個人'")
                       .arg(table))
                .split(u'\n', Qt::SkipEmptyParts);
        for (const int person : {1, 2}) {
            QStringList values{QString::number(person)};
            for (qsizetype i = 0; i < required.size(); ++i)
                values << QString::number(++serial);
            runRaw(QStringLiteral("Insert Into %1 (%2) Values (%3)")
                       .arg(table, (QStringList{QStringLiteral("no個人")} + required).join(u','), values.join(u',')));
        }
    }
    const auto rows = [&](int person) {
        QStringList counts;
        for (const QString &table : tables)
            counts << table + u'=' + runRaw(QStringLiteral("Select Count(*) From %1 Where no個人=%2").arg(table).arg(person));
        return counts.join(u' ');
    };
    const QString kept = rows(2);

    ASSERT_TRUE(data::StoredRecords::instance().deletePerson(1)) << logLines().join(u'\n').toStdString();
    EXPECT_EQ(rows(1), QString(kept).replace(QStringLiteral("=1"), QStringLiteral("=0")));
    EXPECT_EQ(rows(2), kept);
    EXPECT_EQ(read(QStringLiteral("Select no個人 From ms個人")), QStringLiteral("2"));
}

TEST_F(StoredRecordsTest, ARecordIsAddedUnderItsOwnerOnlyWhileTheOwnerIsStored)
{
    const QString insert = QStringLiteral("Insert Into msMbx (noMbx, sa文書, no文書, sz表題) Values (?, 'M', ?, '件名')");
    const data::RecordKey person{QStringLiteral("ms個人"), {QStringLiteral("no個人")}, {2}, std::nullopt};
    EXPECT_TRUE(data::StoredRecords::instance().insertUnder(person, insert, {60, 2}));
    run(*other, {QStringLiteral("Delete From ms個人 Where no個人=2")});
    EXPECT_FALSE(data::StoredRecords::instance().insertUnder(person, insert, {61, 2}));
    EXPECT_EQ(read(QStringLiteral("Select noMbx From msMbx Where no文書=2")), QStringLiteral("60"));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("登録(2)は他のPCで変更または削除されています\r更新は保存されていません")});
}

// Every route a write takes names the file when the file refuses it, at every save.
TEST_F(StoredRecordsTest, AFileThatRefusesWritesIsNamedAtEverySave)
{
    const QString file = folder.install(Template::Main, QStringLiteral("other.mdb"));
    run(*folder.open(QStringLiteral("other.mdb")), {QStringLiteral("Insert Into ms担当 (sk担当, sz担当) Values ('01', '山田')")});
    UnwritableFile unwritable(file);
    if (!unwritable.made())
        GTEST_SKIP() << "the file cannot be made unwritable here (chattr needs root and an ext file system)";
    bool opened = false;
    svr.D_OpenMDB(file, opened);
    ASSERT_FALSE(opened);
    const QString notice = QStringLiteral("ﾃﾞｰﾀｰﾍﾞｰｽ(") + file +
                           QStringLiteral(")に書き込めません\r更新は保存されていません\rﾌｧｲﾙとﾌｫﾙﾀﾞの権限を確認して下さい");
    const auto update = [this] {
        sql.UDT(QStringLiteral("ms担当"));
        sql.VLU(QStringLiteral("sz担当"), QStringLiteral("新"));
        sql.WHR(QStringLiteral("sk担当"), QStringLiteral("01"));
        bool refused = false;
        sql.Execute(refused);
        return refused;
    };
    const struct {
        const char *name;
        std::function<bool()> write;
    } routes[] = {
        {"the statement builder", update},
        {"the statement builder in a batch",
         [&] {
             tSQL::Batch batch(sql);
             return update();
         }},
        {"a write of a record",
         [] {
             return !data::StoredRecords::instance().write(QStringLiteral("Delete From ms担当 Where sk担当=?"), {QStringLiteral("01")},
                                                           {QStringLiteral("ms担当"), {QStringLiteral("sk担当")}, {QStringLiteral("01")}, std::nullopt});
         }},
        {"a statement", [this] {
             bool refused = false;
             svr.D_ExeSq(QStringLiteral("Delete From ms担当"), &refused);
             return refused;
         }},
        {"a statement with its values filled", [this] {
             bool refused = false;
             svr.D_ExeSqFilled(QStringLiteral("Delete From ms担当 Where sk担当='?'"), {QStringLiteral("01")}, &refused);
             return refused;
         }},
        {"a number drawn from a counter (a new row's change log, a new person)", [] {
             std::int32_t number = 0;
             return !Sys::syDnNo(QStringLiteral("km更新"), 1, number);
         }},
        {"a change-log row", [this] {
             QString edit = QStringLiteral("修正");
             return !svr.D_MsUdt(QStringLiteral("ms担当"), edit, QStringLiteral("01"), 5000);
         }},
        {"a change-log row in a batch", [this] {
             zSvr::LogBatch batch(svr);
             QString edit = QStringLiteral("修正");
             return !svr.D_MsUdt(QStringLiteral("ms担当"), edit, QStringLiteral("01"), 5001);
         }},
        {"the connection's own statement (a message, a remark, a label check)", [this] {
             return !svr.connection()->execute(QStringLiteral("Delete From ms担当 Where sk担当=?"), {QStringLiteral("01")});
         }},
        {"a transaction of the connection's own (a table's commit)", [this] {
             data::Connection &connection = *svr.connection();
             const bool begun = connection.beginTransaction();
             const bool written = begun && connection.execute(QStringLiteral("Delete From ms担当"));
             if (begun)
                 connection.rollbackTransaction();
             return !written;
         }},
    };
    for (const auto &route : routes) {
        SCOPED_TRACE(route.name);
        for (int save = 1; save <= 2; ++save) {
            folder.ui.messages.clear();
            svr.D_Tran(0);
            EXPECT_TRUE(route.write());
            svr.D_Tran(2);
            EXPECT_EQ(messages(), QStringList{notice}) << "save " << save;
        }
    }
}

// The main database on each route it is reached by, with a second connection to it: the tables
// that carry the person's number are read from the database's own schema, views left out (this
// one cannot be deleted from), so a person goes whole on a server too.
TEST(PersonBelongings, ComeFromTheSchemaOnEveryRoute)
{
    // The shipped tables as a server holds them; a table added to the schema, and a view.
    const QStringList shipped{
        QStringLiteral("Create Table ms個人 (no個人 Integer Primary Key, sz個人 Varchar(30), no備考 Integer, sa排他 Varchar(32))"),
        QStringLiteral("Create Table tb連絡先 (no連絡先 Integer Primary Key, no個人 Integer)"),
        QStringLiteral("Create Table tb賀状履歴 (nk年次 Integer, no個人 Integer, Primary Key (nk年次, no個人))"),
        QStringLiteral("Create Table msMbx (noMbx Integer Primary Key, sa文書 Varchar(1), no文書 Integer)"),
        QStringLiteral("Create Table rt備考 (no備考 Integer Primary Key)")};
    const QStringList added{QStringLiteral("Create Table tb追加 (NO個人 Integer)"),
                            QStringLiteral("Create View v連絡先 As Select Distinct no個人 From tb連絡先")};
    QStringList rows;
    for (const int person : {1, 2}) {
        rows << QStringLiteral("Insert Into ms個人 (no個人, sz個人, no備考, sa排他) Values (%1, 'p', %2, '')").arg(person).arg(70 + person)
             << QStringLiteral("Insert Into tb連絡先 (no連絡先, no個人) Values (%1, %1)").arg(person)
             << QStringLiteral("Insert Into tb賀状履歴 (nk年次, no個人) Values (2023, %1)").arg(person)
             << QStringLiteral("Insert Into tb賀状履歴 (nk年次, no個人) Values (2024, %1)").arg(person)
             << QStringLiteral("Insert Into tb追加 (no個人) Values (%1)").arg(person)
             << QStringLiteral("Insert Into msMbx (noMbx, sa文書, no文書) Values (%1, 'M', %1)").arg(person)
             << QStringLiteral("Insert Into rt備考 (no備考) Values (%1)").arg(70 + person);
    }
    const QString counts = QStringLiteral(
        "Select (Select Count(*) From ms個人 Where no個人=?), (Select Count(*) From tb連絡先 Where no個人=?), "
        "(Select Count(*) From tb賀状履歴 Where no個人=?), (Select Count(*) From tb追加 Where no個人=?), "
        "(Select Count(*) From msMbx Where no文書=?), (Select Count(*) From rt備考 Where no備考=?)");
    const auto countValues = [](int person) {
        std::vector<core::Variant> values(5, core::Variant(person));
        values.emplace_back(70 + person);
        return values;
    };

    const struct {
        const char *name;
        // Opens the main database of the folder with the tables and rows, and a second connection.
        std::function<std::function<QString(int person)>(DataFolder &folder)> open;
    } routes[] = {
        {"a database file",
         [&](DataFolder &folder) -> std::function<QString(int)> {
             folder.install(Template::Main, QStringLiteral("Dbs/Zelta.mdb"));
             std::shared_ptr<platform::db::Database> other = folder.open(QStringLiteral("Dbs/Zelta.mdb"));
             // sqlite3 for what the program's dialect has no words for (a view).
             QProcess sqlite3;
             sqlite3.start(QStringLiteral("sqlite3"),
                           {QStringLiteral("-batch"), folder.path(QStringLiteral("Dbs/Zelta.mdb")), added.join(u';')});
             EXPECT_TRUE(sqlite3.waitForFinished(testing_support::waitCeilingMs()));
             EXPECT_EQ(sqlite3.exitCode(), 0) << sqlite3.readAllStandardError().toStdString();
             run(*other, rows);
             bool failed = true;
             zSvr::instance().D_Open(failed);
             EXPECT_FALSE(failed);
             return [other, counts, countValues](int person) {
                 const std::optional<platform::db::ResultSet> read =
                     other->query(counts, countValues(person));
                 QStringList values;
                 for (int c = 0; read && c < read->columnCount(); ++c)
                     values << core::CStr(read->value(0, c));
                 return values.join(u' ');
             };
         }},
        {"a server",
         [&](DataFolder &folder) -> std::function<QString(int)> {
             QString error;
             const testing_support::PostgresServer *server = testing_support::PostgresServer::instance(&error);
             EXPECT_TRUE(server) << error.toStdString();
             if (!server)
                 return {};
             auto other = std::make_shared<platform::odbc::Connection>();
             EXPECT_TRUE(other->open(server->odbcConnectionString(), 30)) << other->lastError().toStdString();
             for (const QString &statement : {QStringLiteral("Drop Schema public Cascade"), QStringLiteral("Create Schema public")})
                 EXPECT_TRUE(other->execute(statement)) << other->lastError().toStdString();
             for (const QString &statement : shipped + added + rows)
                 EXPECT_TRUE(other->execute(statement)) << statement.toStdString() << other->lastError().toStdString();
             using platform::odbc::initStringValue;
             EXPECT_TRUE(platform::odbc::DataLink::write(
                 folder.path(QStringLiteral("Dbs/Zelta.udl")),
                 QStringLiteral("Provider=MSDASQL.1;Extended Properties=%1;User ID=%2;Password=%3")
                     .arg(initStringValue(server->odbcKeys()), initStringValue(server->user()), initStringValue(server->password()))));
             Sys::iDbKnd = 3;
             bool failed = true;
             zSvr::instance().D_Open(failed);
             EXPECT_FALSE(failed) << logLines().join(u'\n').toStdString();
             return [other, counts, countValues](int person) {
                 std::unique_ptr<platform::odbc::Query> read = other->query(counts, countValues(person));
                 QStringList values;
                 for (int c = 0; c < 6 && read && (c > 0 || read->next()); ++c)
                     values << core::CStr(read->value(c));
                 return values.join(u' ');
             };
         }},
    };
    for (const auto &route : routes) {
        SCOPED_TRACE(route.name);
        DataFolder folder;
        folder.openLocal();
        Sys::sTrmNm = QStringLiteral("PC-A");
        const std::function<QString(int)> remaining = route.open(folder);
        if (!remaining)
            continue;
        ASSERT_EQ(remaining(1), QStringLiteral("1 1 2 1 1 1"));
        EXPECT_TRUE(data::StoredRecords::instance().deletePerson(1)) << logLines().join(u'\n').toStdString();
        EXPECT_EQ(remaining(1), QStringLiteral("0 0 0 0 0 0"));
        EXPECT_EQ(remaining(2), QStringLiteral("1 1 2 1 1 1"));
        zSvr::instance().D_Close();
    }
}

// What a batch finds held, on a database file and on a server, read inside its transaction: each
// person another terminal or this program holds, with its name and holder, also for a table whose
// rows belong to persons; and until the transaction ends no terminal takes a lock on a person.
// The batch's rule says them once the transaction has ended.
TEST(HeldRecords, AreReadInsideTheBatchsTransactionWhichNoLockPasses)
{
    const QStringList persons{QStringLiteral("Insert Into ms個人 (no個人, sz個人, sa排他) Values (1, '一郎', 'PC-B')"),
                              QStringLiteral("Insert Into ms個人 (no個人, sz個人, sa排他) Values (2, '二郎', 'PC-A')"),
                              QStringLiteral("Insert Into ms個人 (no個人, sz個人, sa排他) Values (3, '三郎', '')")};
    const QString lockThree = QStringLiteral("Update ms個人 Set sa排他='PC-C' Where no個人=3 And (sa排他 Is Null Or sa排他='')");
    const struct {
        const char *name;
        // Opens the folder's main database with the persons; gives another terminal's lock of
        // person 3, true when it was taken.
        std::function<std::function<bool()>(DataFolder &folder)> open;
    } routes[] = {
        {"a database file",
         [&](DataFolder &folder) -> std::function<bool()> {
             folder.openMain();
             std::shared_ptr<platform::db::Database> other = folder.open(QStringLiteral("Dbs/Zelta.mdb"));
             run(*other, {QStringLiteral("Insert Into ms担当 (sk担当, sz担当) Values ('01', '山田')")});
             run(*other, persons);
             // The other terminal does not wait for the file to be free.
             other->setBusyTimeout(0);
             return [other, lockThree] { return other->execute(lockThree); };
         }},
        {"a server",
         [&](DataFolder &folder) -> std::function<bool()> {
             openServerMain(folder);
             for (const QString &statement : persons)
                 onMain(statement);
             QString error;
             const testing_support::PostgresServer *server = testing_support::PostgresServer::instance(&error);
             auto other = std::make_shared<platform::odbc::Connection>();
             EXPECT_TRUE(server && other->open(server->odbcConnectionString(), 30)) << error.toStdString();
             // The other terminal waits a moment only for a row another holds.
             EXPECT_TRUE(other->execute(QStringLiteral("Set lock_timeout = 200"))) << other->lastError().toStdString();
             return [other, lockThree] { return other->execute(lockThree); };
         }},
    };
    for (const auto &route : routes) {
        SCOPED_TRACE(route.name);
        DataFolder folder;
        folder.openLocal();
        Sys::sTrmNm = QStringLiteral("PC-A");
        const std::function<bool()> anotherLocksThree = route.open(folder);
        if (!anotherLocksThree)
            continue;
        data::StoredRecords &records = data::StoredRecords::instance();
        zSvr &server = zSvr::instance();

        ASSERT_TRUE(server.D_Tran(0));
        const std::optional<std::vector<data::HeldRecord>> held = records.heldRecords({QStringLiteral("tb賀状履歴")});
        ASSERT_TRUE(held) << logLines().join(u'\n').toStdString();
        QStringList found;
        for (const data::HeldRecord &record : *held)
            found << record.record.tableName() + u' ' + record.record.text() + u' ' + record.caption + u' ' + record.terminal;
        found.sort();
        EXPECT_EQ(found, (QStringList{QStringLiteral("個人 1 一郎 PC-B"), QStringLiteral("個人 2 二郎 PC-A")}));
        EXPECT_FALSE(anotherLocksThree()) << "no lock is taken while the batch's transaction lasts";
        ASSERT_TRUE(server.D_Tran(2));
        EXPECT_TRUE(anotherLocksThree()) << "taken once it has ended";

        folder.ui.messages.clear();
        ASSERT_TRUE(server.D_Tran(0));
        EXPECT_FALSE(records.noneHeld({QStringLiteral("ms個人")}, QStringLiteral("試験")));
        EXPECT_TRUE(folder.ui.messages.empty()) << "nothing is said while the transaction lasts";
        ASSERT_TRUE(server.D_Tran(2));
        ASSERT_EQ(folder.ui.messages.size(), 1u);
        const QString said = folder.ui.messages[0].message;
        for (const QString &line : {QStringLiteral("編集中の登録があるので、試験を実行できません\r"),
                                    QStringLiteral("\r個人 1 一郎: 他のPC(PC-B)で編集中\r"),
                                    QStringLiteral("\r個人 2 二郎: このPC(PC-A)の画面で編集中\r"),
                                    QStringLiteral("\r個人 3 三郎: 他のPC(PC-C)で編集中\r"), QStringLiteral("\r何も変更していません")})
            EXPECT_TRUE(said.contains(line)) << said.toStdString();
        server.D_Close();
    }
}

}  // namespace

// A database file made before records carried stamps: the tables that carry them and lack the
// column get it, with 0 in the rows they hold; a stamp already there keeps its values, and
// neither a table the file does not have nor one that carries no stamp is touched.
TEST(RecordStampAddMissing, AFileGetsTheColumnWhereItLacksIt)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("old.mdb"));
    {
        platform::db::Database made;
        platform::db::OpenOptions create;
        create.create = true;
        ASSERT_TRUE(made.open(path, create));
        for (const char16_t *sql : {u"Create Table ms個人 (no個人 Long, no版 Long)", u"Insert Into ms個人 Values (1, 7)",
                                    u"Create Table tb連絡先 (no個人 Long, sz連絡先 Text(20))",
                                    u"Insert Into tb連絡先 Values (1, '自宅')", u"Create Table ms担当X (sk担当 Text(2))"})
            ASSERT_TRUE(made.execute(QString::fromUtf16(sql))) << made.lastError().message.toStdString();
    }
    data::SqliteConnection connection;
    ASSERT_TRUE(connection.openFile(path, platform::db::Route::Main, 30));
    platform::db::Database &file = connection.database();
    for (int pass = 0; pass < 2; ++pass) {
        QString error;
        ASSERT_TRUE(data::RecordStamp::addMissing(connection, &error)) << error.toStdString();
        EXPECT_TRUE(file.hasField(QStringLiteral("tb連絡先"), QStringLiteral("no版")));
        EXPECT_FALSE(file.hasField(QStringLiteral("ms担当X"), QStringLiteral("no版")));
        EXPECT_FALSE(file.hasTable(QStringLiteral("msMbx")));
        EXPECT_EQ(file.tableNames().size(), 3);
        const std::optional<platform::db::ResultSet> rows =
            file.query(QStringLiteral("Select p.no版, c.no版 From ms個人 p, tb連絡先 c"));
        ASSERT_TRUE(rows);
        EXPECT_EQ(testing_support::rowsText(*rows), QStringLiteral("7|0")) << "pass " << pass;
    }
}

TEST(RecordStampSelect, TheStampIsReadAsTheQueryQualifiesItsKey)
{
    struct Case {
        const char16_t *query;
        const char16_t *key;
        const char16_t *expected;  // empty: the query is left to read no stamp
    };
    const Case cases[] = {
        {u"Select no個人, sz個人 From ms個人", u"no個人", u"Select no個人, sz個人, no版 From ms個人"},
        {u"Select p.no個人, t.sz担当 From ms個人 p Left Join ms担当 t On p.sk担当=t.sk担当", u"p.no個人",
         u"Select p.no個人, t.sz担当, p.no版 From ms個人 p Left Join ms担当 t On p.sk担当=t.sk担当"},
        // Only the key itself counts, closed by a space, a tab, a comma or the end: not a longer
        // name that begins with it, nor the key inside a call.
        {u"Select a.no個人2, b.no個人\tFrom ms個人 b", u"no個人", u"Select a.no個人2, b.no個人, b.no版\tFrom ms個人 b"},
        {u"Select Max(p.no個人) From ms個人 p", u"no個人", u"Select Max(p.no個人), no版 From ms個人 p"},
        {u"Select (p.no個人), q.no個人 From ms個人 q", u"no個人", u"Select (p.no個人), q.no個人, q.no版 From ms個人 q"},
        // The query's own FROM, not a subquery's; a table that carries no stamp, or no SELECT, reads none.
        {u"Select no個人, (Select Count(*) From tb連絡先 c Where c.no個人=p.no個人) From ms個人 p", u"no個人",
         u"Select no個人, (Select Count(*) From tb連絡先 c Where c.no個人=p.no個人), no版 From ms個人 p"},
        {u"Update ms個人 Set sz個人='x'", u"no個人", u""},
    };
    for (const Case &c : cases) {
        const QString query = QString::fromUtf16(c.query);
        EXPECT_EQ(data::RecordStamp::selecting(query, QStringLiteral("ms個人"), QString::fromUtf16(c.key)),
                  QString::fromUtf16(c.expected))
            << query.toStdString();
    }
    EXPECT_EQ(data::RecordStamp::selecting(QStringLiteral("Select sk担当 From ms担当X"), QStringLiteral("ms担当X"),
                                           QStringLiteral("sk担当")),
              QString());
}

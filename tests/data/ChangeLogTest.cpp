// The change log of reference tables, the synchronisation log, counter repair, copies of main
// results into local tables, and compaction of the main database file.
#include "tests/data/DataTestSupport.h"

#include "data/AppHooks.h"
#include "data/zClt.h"
#include "data/zSvr.h"

#include "platform/db/TableRecordset.h"

#include "core/Convert.h"
#include "core/DateTime.h"
#include "core/Format.h"
#include "core/Sys.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace data_test;

namespace {

// Opens a local and a main database side by side in a new folder. The template must be in place
// before D_Open, which opens it. Both stores are shared instances and iDbKnd is global, so SetUp
// checks that it is 2 again after a test has changed it.
class MainAndLocal : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder.openLocal();
        folder.install(Template::Lesson, QStringLiteral("Dbs/Zelta.mdb"));
        bool failed = true;
        svr.D_Open(failed);
        ASSERT_FALSE(failed);
        ASSERT_EQ(Sys::iDbKnd, 2);
    }
    // One string per row, with tabs between the columns. Empty parts are dropped, so a query
    // without rows gives an empty list and not a list with one empty string.
    QStringList mainRows(const QString &sql)
    {
        QString text;
        std::int32_t count = 0;
        svr.RbSqClp(sql, text, count);
        return text.split(u'\r', Qt::SkipEmptyParts);
    }
    // The rows come back through the last argument; the grid and the positions are there because
    // the call takes them. Here each column, the last included, is followed by a tab, so expected
    // local rows end in one while main rows do not.
    QStringList localRows(const QString &sql)
    {
        QString text;
        QString query = sql;
        FakeGrid grid;
        std::int32_t col = 1, row = 1, count = 0;
        clt.R_Clp(query, grid, col, row, count, false, false, false, nullptr, &text);
        return text.split(u'\r', Qt::SkipEmptyParts);
    }

    DataFolder folder;
    zSvr &svr = zSvr::instance();
    zClt &clt = zClt::instance();
};

TEST_F(MainAndLocal, AChangeIsLoggedWithItsNumberKindKeyAndTheApplicationsCondition)
{
    // Whatever the handler puts into the second argument is stored with the log row as its sa条件.
    Usr::setHookHandler([](const QString &hook, Usr::HookArguments &arguments) {
        if (hook == QStringLiteral("D_MsUdt"))
            arguments[1] = QStringLiteral("PC-9");
    });
    // The kind is read and rewritten: 新規 goes in, and 追加 is both logged and handed back to the
    // caller. 修正 is logged as it is.
    QString kind = QStringLiteral("新規");
    svr.D_MsUdt(QStringLiteral("ms担当"), kind, QStringLiteral("01"));
    EXPECT_EQ(kind, QStringLiteral("追加"));
    QString edit = QStringLiteral("修正");
    svr.D_MsUdt(QStringLiteral("ms担当"), edit, QStringLiteral("O'Neil"));
    EXPECT_EQ(mainRows(QStringLiteral("Select no更新, sb更新, sa表名, sk登録, sa条件 From km更新 Order By no更新")),
              (QStringList{QStringLiteral("1001\t追加\tms担当\t01\tPC-9"), QStringLiteral("1002\t修正\tms担当\tO'Neil\tPC-9")}));
    core::Variant stamped;
    svr.R_PAry(QStringLiteral("Select dy更新 From km更新 Where no更新 = 1001"), stamped);
    EXPECT_EQ(stamped.type(), core::Variant::Type::Date);

    // With this kind of database D_MsUdt writes no log, so the count stays at the two rows from
    // before.
    Sys::iDbKnd = 0;
    svr.D_MsUdt(QStringLiteral("ms担当"), kind, QStringLiteral("02"));
    EXPECT_EQ(mainRows(QStringLiteral("Select no更新 From km更新")).size(), 2);
}

// A batch keeps the log's insert compiled: each row still gets its own values and condition,
// a row that fails (its number taken) leaves the next one working, and a batch that outlives
// the connection writes to the database open now.
TEST_F(MainAndLocal, ABatchLogsEachRowAsItsOwnCallWould)
{
    // Counts the calls of the hook, which makes each row's condition traceable. The refused row
    // asks as well and uses up PC-2, so the next row that is stored carries PC-3.
    int asked = 0;
    Usr::setHookHandler([&asked](const QString &hook, Usr::HookArguments &arguments) {
        if (hook == QStringLiteral("D_MsUdt"))
            arguments[1] = QStringLiteral("PC-%1").arg(++asked);
    });
    const QString other = folder.install(Template::Lesson, QStringLiteral("Dbs/Other.mdb"));
    const QString logged = QStringLiteral("Select no更新, sb更新, sa表名, sk登録, sa条件 From km更新 Order By no更新");
    {
        zSvr::LogBatch batch(svr);
        // A second batch inside the first on the same store: opening one while another is active
        // must not disturb the logging.
        zSvr::LogBatch inner(svr);
        QString added = QStringLiteral("新規"), edited = QStringLiteral("修正"), removed = QStringLiteral("削除");
        EXPECT_TRUE(svr.D_MsUdt(QStringLiteral("ms担当"), added, QStringLiteral("01"), 5001));
        EXPECT_EQ(added, QStringLiteral("追加"));
        // Number 5001 is taken, so the insert is refused and the call returns false. The first row
        // stays as it was logged.
        EXPECT_FALSE(svr.D_MsUdt(QStringLiteral("ms担当"), edited, QStringLiteral("O'Neil"), 5001));
        // The key holds a quote and a question mark, which must be stored as plain data and not
        // end a string or stand for a parameter.
        EXPECT_TRUE(svr.D_MsUdt(QStringLiteral("ms個人"), removed, QStringLiteral("1'2?"), 5002));
        EXPECT_EQ(mainRows(logged), (QStringList{QStringLiteral("5001\t追加\tms担当\t01\tPC-1"),
                                                 QStringLiteral("5002\t削除\tms個人\t1'2?\tPC-3")}));

        bool failed = false;
        // Switches the store to another file while both batches are alive. The insert compiled for
        // the first connection cannot serve here, and the new file's log holds just the row
        // written after the switch.
        svr.D_OpenMDB(other, failed);
        ASSERT_FALSE(failed);
        EXPECT_TRUE(svr.D_MsUdt(QStringLiteral("ms担当"), edited, QStringLiteral("03"), 5003));
        EXPECT_EQ(mainRows(logged), QStringList{QStringLiteral("5003\t修正\tms担当\t03\tPC-4")});
    }
    // Both batches have ended by now; a plain call must still work on the open database and brings
    // its log to two rows.
    QString edited = QStringLiteral("修正");
    EXPECT_TRUE(svr.D_MsUdt(QStringLiteral("ms担当"), edited, QStringLiteral("04"), 5004));
    EXPECT_EQ(mainRows(logged).size(), 2);
}

TEST_F(MainAndLocal, ADeleteIsLoggedRecordByRecordBeforeItRuns)
{
    for (const QString &key : {QStringLiteral("d1"), QStringLiteral("d2"), QStringLiteral("d3")})
        svr.D_ExeSq(QStringLiteral("Insert Into ms担当 (sk担当, sz担当) Values ('%1', '辞退')").arg(key));
    // Neither a change nor a query is logged, and neither is run: had the update been carried out,
    // no row with 辞退 would be left for the deletion below.
    svr.D_MsUdtDel(QStringLiteral(" Update ms担当 Set sz担当 = 'x' Where sz担当 = '辞退'"));
    svr.D_MsUdtDel(QStringLiteral("Select * From ms担当 Where sz担当 = '辞退'"));
    EXPECT_TRUE(mainRows(QStringLiteral("Select no更新 From km更新")).isEmpty());

    // Leading blanks and a small first letter do not hide the deletion. It is turned into one log
    // row per matching record, numbered 1001 to 1003.
    const QString deletion = QStringLiteral("  delete From ms担当 Where sz担当 = '辞退' ");
    svr.D_MsUdtDel(deletion);
    EXPECT_EQ(mainRows(QStringLiteral("Select no更新, sb更新, sa表名, sk登録 From km更新 Order By no更新")),
              (QStringList{QStringLiteral("1001\t削除\tms担当\td1"), QStringLiteral("1002\t削除\tms担当\td2"),
                           QStringLiteral("1003\t削除\tms担当\td3")}));
    // All three records are still there: D_MsUdtDel only logs, and running the deletion is left to
    // the caller, afterwards, because the keys can be read only while the records exist.
    EXPECT_EQ(mainRows(QStringLiteral("Select Count(*) From ms担当 Where sz担当 = '辞退'")), QStringList{QStringLiteral("3")});
}

TEST_F(MainAndLocal, TheSynchronisationLogTakesTodayOrTheCallersStamp)
{
    bool failed = true;
    svr.D_Douki(QStringLiteral("修正"), QStringLiteral("ms担当"), QStringLiteral("0'1"), failed);
    EXPECT_FALSE(failed);
    // A stamp given by the caller replaces today's date. The call puts SQL quotes around it in the
    // caller's own variable, while the stored value has none.
    core::Variant stamp(QStringLiteral("991231"));
    svr.D_Douki(QStringLiteral("削除"), QStringLiteral("ms担当"), 7, failed, &stamp);
    EXPECT_FALSE(failed);
    EXPECT_EQ(stamp, core::Variant(QStringLiteral("'991231'")));
    const QString today = core::Format(core::Variant::date(core::Now()), QStringLiteral("yymmdd"));
    EXPECT_EQ(mainRows(QStringLiteral("Select no同期, sb更新, sa表名, sk登録, sa更新 From km同期 Order By no同期")),
              (QStringList{QStringLiteral("1001\t修正\tms担当\t0'1\t") + today, QStringLiteral("1002\t削除\tms担当\t7\t991231")}));
}

// The result tells what happened: 1 for a counter that was created or corrected, 0 for one that
// was already right, -1 when the counter table is gone.
TEST_F(MainAndLocal, ACounterIsRepairedToTheHighestNumberInEitherDirection)
{
    svr.D_ExeSq(QStringLiteral("Create Table tr (no番号 Long)"));
    std::int16_t result = 9;
    // The table has no column of this name, and result keeps the 9 it came in with.
    svr.D_ReDenNo(QStringLiteral("tr"), QStringLiteral("sk番号"), result);
    EXPECT_EQ(result, 9);

    svr.D_ReDenNo(QStringLiteral("tr"), QStringLiteral("no番号"), result);
    EXPECT_EQ(result, 1);
    // For an empty table the counter starts at 1000.
    EXPECT_EQ(mainRows(QStringLiteral("Select no伝票 From ka伝票 Where sk伝票 = 'tr'")), QStringList{QStringLiteral("1000")});
    svr.D_ReDenNo(QStringLiteral("tr"), QStringLiteral("no番号"), result);
    EXPECT_EQ(result, 0);

    svr.D_ExeSq(QStringLiteral("Insert Into tr (no番号) Values (1500)"));
    // Puts the counter above the highest number in the table. The repair brings it down from 1600
    // to 1500, so it corrects in both directions and not just upwards.
    svr.D_ExeSq(QStringLiteral("Update ka伝票 Set no伝票 = 1600 Where sk伝票 = 'tr'"));
    svr.D_ReDenNo(QStringLiteral("tr"), QStringLiteral("no番号"), result);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(mainRows(QStringLiteral("Select no伝票 From ka伝票 Where sk伝票 = 'tr'")), QStringList{QStringLiteral("1500")});

    svr.D_ExeSq(QStringLiteral("Drop Table ka伝票"));
    svr.D_ReDenNo(QStringLiteral("tr"), QStringLiteral("no番号"), result);
    EXPECT_EQ(result, -1);
}

// Without the last argument a copy replaces the local rows; with true it adds to them, which makes
// 8 + 1 = 9. A Null text arrives as empty and a Null number as 0.
TEST_F(MainAndLocal, ACopyRefillsTheLocalTableWithNullsAsDefaults)
{
    svr.D_ExeSq(QStringLiteral("Insert Into ms担当 (sk担当, sz担当, gs並順) Values ('99', Null, Null)"));
    std::int32_t copied = 0;
    EXPECT_TRUE(svr.D_CpyLC(QStringLiteral("Select A.sk担当, A.sz担当 As sz担当, gs並順 From ms担当 A Where A.sk担当 <> '99'"),
                            QStringLiteral("ms担当"), copied));
    EXPECT_EQ(copied, 8);
    EXPECT_TRUE(svr.D_CpyLC(QStringLiteral("Select sk担当, sz担当, gs並順 From ms担当 Where sk担当 = '99'"),
                            QStringLiteral("ms担当"), copied, true));
    EXPECT_EQ(copied, 1);
    EXPECT_EQ(localRows(QStringLiteral("Select Count(*) From ms担当")), QStringList{QStringLiteral("9\t")});
    EXPECT_EQ(localRows(QStringLiteral("Select sk担当, sz担当, gs並順 From ms担当 Where sk担当 = '99'")),
              QStringList{QStringLiteral("99\t\t0\t")});

    // A query without rows is a successful copy of nothing: it returns true and leaves the local
    // table empty.
    EXPECT_TRUE(svr.D_CpyLC(QStringLiteral("Select sk担当 From ms担当 Where sk担当 = 'none'"), QStringLiteral("ms担当"), copied));
    EXPECT_EQ(copied, 0);
    EXPECT_EQ(localRows(QStringLiteral("Select Count(*) From ms担当")), QStringList{QStringLiteral("0\t")});
}

TEST_F(MainAndLocal, AFailedCopyLeavesTheOldCopy)
{
    std::int32_t copied = 0;
    ASSERT_TRUE(svr.D_CpyLC(QStringLiteral("Select sk担当, sz担当 From ms担当"), QStringLiteral("ms担当"), copied));
    // A batch size of 100 and a key that repeats past the first batch: the refill fails midway.
    clt.nKmx = 100;
    // This table has no key, so it can hold the repeated values that the keyed local table must
    // refuse.
    svr.D_ExeSq(QStringLiteral("Create Table tw (sk担当 Text(10))"));
    ASSERT_TRUE(svr.D_Tran(0));
    // The remainder by 120 makes the 121st row repeat the first key. The first hundred rows have
    // gone in by then, so the copy fails with part of its work done.
    for (int i = 0; i < 150; ++i)
        svr.D_ExeSq(QStringLiteral("Insert Into tw (sk担当) Values ('%1')").arg(i % 120));
    ASSERT_TRUE(svr.D_Tran(1));
    EXPECT_FALSE(svr.D_CpyLC(QStringLiteral("Select sk担当 From tw"), QStringLiteral("ms担当"), copied));
    EXPECT_EQ(copied, 0);
    // The eight rows from the first copy are all back and copied is 0: neither the emptying of the
    // table nor the first batch remains.
    EXPECT_EQ(localRows(QStringLiteral("Select Count(*) From ms担当")), QStringList{QStringLiteral("8\t")});
    EXPECT_FALSE(svr.D_CpyLC(QStringLiteral("Select 無い From ms担当"), QStringLiteral("ms担当"), copied));
    EXPECT_EQ(localRows(QStringLiteral("Select Count(*) From ms担当")), QStringList{QStringLiteral("8\t")});
}

TEST_F(MainAndLocal, RowsAreCopiedIntoTheCallersTable)
{
    // The column names differ from those of the query, so the copy cannot depend on equal names.
    // The primary key is what makes the second copy fail.
    clt.D_ExeSq(QStringLiteral("Create Table wk担当 (sk Text(10) Not Null Constraint PrimaryKey Primary Key, sz Text(30))"));
    platform::db::TableRecordset target(*clt.oLcDb());
    ASSERT_TRUE(target.open(QStringLiteral("wk担当")));
    bool failed = true;
    svr.D_CpyTmp(QStringLiteral("Select sk担当, sz担当 From ms担当"), QString(), target, failed);
    EXPECT_FALSE(failed);
    EXPECT_EQ(localRows(QStringLiteral("Select Count(*) From wk担当")), QStringList{QStringLiteral("8\t")});
    // The target is not emptied first, so the same keys arrive again and are refused.
    svr.D_CpyTmp(QStringLiteral("Select sk担当, sz担当 From ms担当"), QString(), target, failed);
    EXPECT_TRUE(failed);
}

// Compaction needs the databases closed, so what counts is that both are open afterwards, on
// success as well as on failure.
TEST_F(MainAndLocal, CompactingTheMainFileReopensBothDatabasesWhateverHappens)
{
    const int persons = mainRows(QStringLiteral("Select no個人 From ms個人")).size();
    bool failed = true;
    svr.D_Cmpct(failed);
    EXPECT_FALSE(failed);
    EXPECT_EQ(mainRows(QStringLiteral("Select no個人 From ms個人")).size(), persons);
    EXPECT_EQ(Sys::iDbKnd, 2);

    // A folder where the compacted copy goes: the compaction cannot even start.
    QDir().mkpath(folder.path(QStringLiteral("Dbs/Zelta$$.mdb/inside")));
    // failed is still false from the first run, so the true below belongs to this call.
    svr.D_Cmpct(failed);
    EXPECT_TRUE(failed);
    EXPECT_EQ(mainRows(QStringLiteral("Select no個人 From ms個人")).size(), persons);
    // Asserted and not just expected, because the query after it runs on this connection.
    ASSERT_NE(clt.oLcDb(), nullptr);
    EXPECT_FALSE(localRows(QStringLiteral("Select Count(*) From dbField")).isEmpty());
}

}  // namespace

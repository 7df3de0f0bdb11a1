// Client synchronisation: every reference table and the category table copied into the local
// database (created there when missing), the point reached recorded only when all of it worked.
#include "tests/data/DataTestSupport.h"

#include "data/AppHooks.h"
#include "data/zClt.h"
#include "data/zSvr.h"

#include "core/Convert.h"
#include "core/Sys.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace data_test;

namespace {

// The last entry is the category table. It is copied apart from the tables listed in dbTable, so
// it arrives even when the walk through that list stops early.
const QStringList kCopies = {QStringLiteral("ms担当"), QStringLiteral("ms区分1"), QStringLiteral("ms区分2"),
                             QStringLiteral("ms敬称"), QStringLiteral("ms連絡"), QStringLiteral("kb区分")};

// Fixture that opens the two shared instances on freshly installed files. The tests then change
// the main data or set a hook, run the synchronisation and read both databases back as text.
class Sync : public ::testing::Test {
protected:
    void SetUp() override { start(); }

    // A local database without any copy (as a new terminal has), and the practice data as the
    // main database in file mode with three change-log rows.
    void start()
    {
        // The file is prepared over a connection of its own, which the inner block closes before
        // clt opens the same file.
        folder.install(Template::Local, QStringLiteral("Dbs/uLocal.mdb"));
        {
            std::unique_ptr<platform::db::Database> local =
                folder.open(QStringLiteral("Dbs/uLocal.mdb"), platform::db::Route::Local);
            for (const QString &table : kCopies)
                run(*local, {QStringLiteral("Drop Table ") + table});
            // A recognisable earlier point: a run that records nothing leaves "old" and 3, so it
            // cannot be mistaken for one that recorded the new point.
            run(*local, {QStringLiteral("Insert Into ka共有 (no共有, sa端末, saSyDB, no更新) Values (1, 'PC', 'old', 3)")});
        }
        folder.install(Template::Lesson, QStringLiteral("Dbs/Zelta.mdb"));
        {
            std::unique_ptr<platform::db::Database> main = folder.open(QStringLiteral("Dbs/Zelta.mdb"));
            // The highest number is neither the first nor the last row inserted. Taking the latest
            // row would give 7, while the point has to be 9.
            for (const int number : {5, 9, 7})
                run(*main, {QStringLiteral("Insert Into km更新 (no更新, sb更新, sa表名, sk登録) "
                                           "Values (%1, '修正', 'ms担当', '01')")
                                .arg(number)});
        }
        // Starts as true, so an open that never sets the flag fails the assertion. A fatal failure
        // here also keeps the test body from running.
        bool failed = true;
        clt.D_Open(failed);
        ASSERT_FALSE(failed);
        svr.D_Open(failed);
        ASSERT_FALSE(failed);
    }
    // Reads the local database as text through the clipboard reader, which puts a tab after each
    // value, the last one included, and a carriage return after the row: the starting point reads
    // "old\t3\t\r". The grid and the positions are there only because the call needs them.
    QString local(const QString &sql)
    {
        QString query = sql, text;
        FakeGrid grid;
        std::int32_t col = 1, row = 1, count = 0;
        clt.R_Clp(query, grid, col, row, count, false, false, false, nullptr, &text);
        return text;
    }
    // The same for the main database, but its reader puts no tab before the carriage return.
    // Comparisons with local() therefore replace "\r" by "\t\r": a count read here as "7\r"
    // becomes "7\t\r".
    QString main(const QString &sql)
    {
        QString text;
        std::int32_t count = 0;
        svr.RbSqClp(sql, text, count);
        return text;
    }
    // The stored point as one text, the source's name and then the change number. Comparing the
    // whole text also shows that ka共有 holds a single row.
    QString point() { return local(QStringLiteral("Select saSyDB, no更新 From ka共有")); }

    DataFolder folder;
    zSvr &svr = zSvr::instance();
    zClt &clt = zClt::instance();
    // Collects lines over all the runs of a test, so a test interested in one run has to clear
    // them first.
    RecordingProgress progress;
};

TEST_F(Sync, AnEmptyLocalDatabaseGetsEveryCopyAndThePointReached)
{
    ASSERT_TRUE(clt.D_UdtLc(progress));
    for (const QString &table : kCopies) {
        ASSERT_TRUE(clt.oLcDb()->hasTable(table)) << table.toStdString();
        const QString count = QStringLiteral("Select Count(*) From ") + table;
        EXPECT_EQ(local(count), main(count).replace(u'\r', QStringLiteral("\t\r"))) << table.toStdString();
    }
    // The created copy has just these three columns, in this order.
    EXPECT_EQ(clt.oLcDb()->fieldNames(QStringLiteral("ms担当")),
              (QStringList{QStringLiteral("sk担当"), QStringLiteral("sz担当"), QStringLiteral("gs並順")}));
    EXPECT_EQ(local(QStringLiteral("Select sz担当 From ms担当 Order By sk担当")),
              main(QStringLiteral("Select sz担当 From ms担当 Order By sk担当")).replace(u'\r', QStringLiteral("\t\r")));
    // Of the logged numbers 5, 9 and 7 the highest is kept, together with the name of the database
    // it came from.
    EXPECT_EQ(point(), svr.sSvr + QStringLiteral("\t9\t\r"));
    // The full list is compared: the five reference tables report in their order, kb区分 adds no
    // line of its own, and the point comes last.
    EXPECT_EQ(progress.lines, (QStringList{QStringLiteral("ms担当を取り込みました...."), QStringLiteral("ms区分1を取り込みました...."),
                                           QStringLiteral("ms区分2を取り込みました...."), QStringLiteral("ms敬称を取り込みました...."),
                                           QStringLiteral("ms連絡を取り込みました...."),
                                           QStringLiteral("同期記録元:") + svr.sSvr + QStringLiteral("  No:9")}));

    // A created copy's text columns take "" when a row leaves them out.
    clt.D_ExeSq(QStringLiteral("Insert Into ms担当 (sk担当) Values ('zz')"));
    EXPECT_EQ(local(QStringLiteral("Select sz担当 From ms担当 Where sk担当 = 'zz'")), QStringLiteral("\t\r"));
}

// The point is the change log's highest number before the copies: a change another terminal logs
// while they run is applied again at the next synchronisation, never skipped.
TEST_F(Sync, AChangeLoggedWhileTheCopiesRunIsLeftForTheNextSynchronisation)
{
    // This run creates the copies before the hook is set, so the change below is logged during a
    // run that refills existing tables.
    ASSERT_TRUE(clt.D_UdtLc(progress));
    bool logged = false;
    Usr::setHookHandler([&](const QString &hook, Usr::HookArguments &) {
        if (hook != u"D_UdtLc" || logged)
            return;
        // The hook is called for more than one table. Setting the flag first keeps number 10 from
        // being inserted again at the next one.
        logged = true;
        // A separate connection to the same file plays the other terminal.
        std::unique_ptr<platform::db::Database> terminal = folder.open(QStringLiteral("Dbs/Zelta.mdb"));
        run(*terminal, {QStringLiteral("Insert Into km更新 (no更新, sb更新, sa表名, sk登録) Values (10, '修正', 'ms担当', '01')")});
    });
    ASSERT_TRUE(clt.D_UdtLc(progress));
    EXPECT_TRUE(logged);
    // Number 10 is in the log by now, yet the point stays at 9. Recording 10 would mark as done a
    // change that the copies may not contain.
    EXPECT_EQ(point(), svr.sSvr + QStringLiteral("\t9\t\r"));
}

// A terminal whose settings were never written has no row for the point: it gets one, and the
// point reported is the point stored.
TEST_F(Sync, ATerminalWithoutItsSettingsRowGetsOneHoldingThePoint)
{
    // With no row in the table, an update of the point would match nothing, so the row has to be
    // inserted.
    clt.D_ExeSq(QStringLiteral("Delete From ka共有"));
    ASSERT_TRUE(clt.D_UdtLc(progress));
    EXPECT_EQ(point(), svr.sSvr + QStringLiteral("\t9\t\r"));
    EXPECT_EQ(progress.lines.last(), QStringLiteral("同期記録元:") + svr.sSvr + QStringLiteral("  No:9"));
}

TEST_F(Sync, ASecondSynchronisationRefillsTheCopiesInPlace)
{
    ASSERT_TRUE(clt.D_UdtLc(progress));
    // Removes the person with the lowest key from the main data. The local copy must lose that row
    // too, which a refill that merely added or overwrote rows would not achieve.
    svr.D_ExeSq(QStringLiteral("Delete From ms担当 Where sk担当 In (Select Min(sk担当) From ms担当)"));
    // An empty log has no highest number, and the point is then expected to be 0.
    svr.D_ExeSq(QStringLiteral("Delete From km更新"));
    ASSERT_TRUE(clt.D_UdtLc(progress));
    EXPECT_EQ(local(QStringLiteral("Select Count(*) From ms担当")), QStringLiteral("7\t\r"));
    // The point goes down from 9 to 0: it follows the log as it is now and is not held at the
    // largest number seen.
    EXPECT_EQ(point(), svr.sSvr + QStringLiteral("\t0\t\r"));
}

TEST_F(Sync, TheApplicationMayChangeTheQueryOfACopy)
{
    Usr::setHookHandler([](const QString &hook, Usr::HookArguments &arguments) {
        // The hook receives the select in arguments[0] and the name of the table in arguments[1],
        // and what it leaves in arguments[0] is what gets run. A condition can simply be appended
        // because the select ends without one.
        if (hook == QStringLiteral("D_UdtLc") && arguments[1] == core::Variant(QStringLiteral("ms担当")))
            arguments[0] = core::CStr(arguments[0]) + QStringLiteral(" Where sk担当 < '03'");
    });
    ASSERT_TRUE(clt.D_UdtLc(progress));
    EXPECT_EQ(local(QStringLiteral("Select Count(*) From ms担当")),
              main(QStringLiteral("Select Count(*) From ms担当 Where sk担当 < '03'")).replace(u'\r', QStringLiteral("\t\r")));
}

TEST_F(Sync, AFailedCopyKeepsTheOldCopyAndRecordsNoNewPoint)
{
    ASSERT_TRUE(clt.D_UdtLc(progress));
    const QString before = point();
    const QString staff = local(QStringLiteral("Select sk担当, sz担当 From ms担当 Order By sk担当"));
    // The log entry and the new person below make a successful run visible: the point would become
    // 12 and the copy would gain the row 'x'.
    svr.D_ExeSq(QStringLiteral("Insert Into km更新 (no更新, sb更新, sa表名, sk登録) Values (12, '追加', 'ms担当', 'x')"));
    svr.D_ExeSq(QStringLiteral("Insert Into ms担当 (sk担当, sz担当) Values ('x', '新人')"));
    Usr::setHookHandler([](const QString &hook, Usr::HookArguments &arguments) {
        // Only this table's select is spoilt, by naming a column that does not exist. The other
        // copies keep their own queries.
        if (hook == QStringLiteral("D_UdtLc") && arguments[1] == core::Variant(QStringLiteral("ms担当")))
            arguments[0] = QStringLiteral("Select 無い From ms担当");
    });
    // The first run has already reported a point, and that line would make the last check fail.
    progress.lines.clear();
    EXPECT_FALSE(clt.D_UdtLc(progress));
    // The old rows must still be there after the failure, so emptying the copy may not outlast a
    // refill that fails.
    EXPECT_EQ(local(QStringLiteral("Select sk担当, sz担当 From ms担当 Order By sk担当")), staff);
    EXPECT_EQ(point(), before);
    EXPECT_FALSE(progress.lines.join(u'\n').contains(QStringLiteral("同期記録元")));
}

// New copies are made together, one savepoint each: a failing one leaves the others, a copy
// into an existing table between them still runs through the local database, and no new point
// is recorded.
TEST_F(Sync, AFailedNewCopyLeavesTheOtherCopiesAndRecordsNoPoint)
{
    // Makes the run a mixed one: ms区分2 exists and is refilled, while the tables before and after
    // it in the walk have to be created.
    clt.D_ExeSq(QStringLiteral("Create Table ms区分2 (sk区分2 Text(10), gs並順 Double)"));
    Usr::setHookHandler([](const QString &hook, Usr::HookArguments &arguments) {
        if (hook == QStringLiteral("D_UdtLc") && arguments[1] == core::Variant(QStringLiteral("ms区分1")))
            arguments[0] = QStringLiteral("Select 無い From ms区分1");
    });
    EXPECT_FALSE(clt.D_UdtLc(progress));
    EXPECT_FALSE(clt.oLcDb()->hasTable(QStringLiteral("ms区分1")));
    for (const QString &table : kCopies) {
        if (table == QStringLiteral("ms区分1"))
            continue;
        const QString count = QStringLiteral("Select Count(*) From ") + table;
        EXPECT_EQ(local(count), main(count).replace(u'\r', QStringLiteral("\t\r"))) << table.toStdString();
    }
    // Still the point set up by start(), although all the copies but one succeeded.
    EXPECT_EQ(point(), QStringLiteral("old\t3\t\r"));
    bool failed = true;
    // A write after the failed run shows that no transaction was left open on the local file.
    clt.D_ExeSq(QStringLiteral("Update ka共有 Set sa端末 = 'PC2'"), &failed);
    EXPECT_FALSE(failed) << "the local file is not held";
}

TEST_F(Sync, AnEmptyTableNameStopsTheWalkButNotTheCategoriesAndThePoint)
{
    // dbTable lists the tables to copy, in the order of gSort. It now holds an empty name first
    // and ms担当 second, so a walk that went past the empty name would create ms担当.
    clt.D_ExeSq(QStringLiteral("Delete From dbTable"));
    clt.D_ExeSq(QStringLiteral("Insert Into dbTable (sTbl, sKey, sFlds, gSort) Values ('', 'x', 'x', 1)"));
    clt.D_ExeSq(QStringLiteral("Insert Into dbTable (sTbl, sKey, sFlds, gSort) Values ('ms担当', 'sk担当', 'sk担当', 2)"));
    // The empty name counts as the end of the list, not as a failure, so the run still succeeds.
    ASSERT_TRUE(clt.D_UdtLc(progress));
    EXPECT_FALSE(clt.oLcDb()->hasTable(QStringLiteral("ms担当")));
    EXPECT_TRUE(clt.oLcDb()->hasTable(QStringLiteral("kb区分")));
    EXPECT_EQ(point(), svr.sSvr + QStringLiteral("\t9\t\r"));
}

TEST_F(Sync, InServerModeAMissingCopyIsRefusedWithAMessage)
{
    Sys::iDbKnd = 3;
    // Starts at a value other than 0, so the check below shows that the refused call really set
    // it.
    std::int32_t copied = 5;
    EXPECT_FALSE(clt.D_CpyLC(QStringLiteral(" Select sk群,no区分,sb区分,sz区分 From kb区分 "), QStringLiteral("kb区分"), &copied));
    EXPECT_EQ(copied, 0);
    ASSERT_EQ(folder.ui.messages.size(), 1u);
    EXPECT_EQ(folder.ui.messages[0].message, QStringLiteral("kb区分 Not Fond  ﾚｯｽﾝﾓｰﾄﾞで再度実行してﾛｰｶﾙTBを生成して下さい"));
    EXPECT_FALSE(clt.oLcDb()->hasTable(QStringLiteral("kb区分")));
}

// The local file's path reaches the statement that creates the copy only as a quoted literal.
TEST_F(Sync, ADataFolderWithAnApostropheAndJapaneseStillGetsItsCopies)
{
    // Both databases are closed so that their files are copied with no connection of the fixture
    // open on them.
    clt.D_Close();
    svr.D_Close();
    // Placed in a statement without escaping, this path would end its literal right after the O.
    const QString elsewhere = folder.path(QStringLiteral("O'Neil の名簿/"));
    QDir().mkpath(elsewhere + QStringLiteral("Dbs"));
    QFile::copy(folder.path(QStringLiteral("Dbs/uLocal.mdb")), elsewhere + QStringLiteral("Dbs/uLocal.mdb"));
    QFile::copy(folder.path(QStringLiteral("Dbs/Zelta.mdb")), elsewhere + QStringLiteral("Dbs/Zelta.mdb"));
    // The folder is a setting shared by the whole program, so it is put back at the end, after the
    // databases opened under it are closed.
    const QString saved = Sys::sUsrFld;
    Sys::sUsrFld = elsewhere;
    bool failed = true;
    clt.D_Open(failed);
    svr.D_Open(failed);
    ASSERT_FALSE(failed);
    // A failed expectation lets the test go on, so the closing and the restoring below still
    // happen.
    EXPECT_TRUE(clt.D_UdtLc(progress));
    EXPECT_TRUE(clt.oLcDb()->hasTable(QStringLiteral("kb区分")));
    clt.D_Close();
    svr.D_Close();
    Sys::sUsrFld = saved;
}

}  // namespace

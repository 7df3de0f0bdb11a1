// The local database: opening it with its naming mode, page size, database mode and terminal
// values; statements on it; work tables; compaction that never loses the file.
#include "tests/data/DataTestSupport.h"

#include "data/zClt.h"

#include "core/Convert.h"
#include "core/Sys.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace data_test;

namespace {

// Drives the single zClt object against a local database in a test folder and judges it by what it
// leaves behind: the Sys values, the messages and service counters kept by the folder, the log,
// and rows read back through R_PAry. Each test has its own DataFolder, while zClt::instance() and
// the Sys values are shared by the whole process. Settings go into the folder before openLocal or
// D_Open, because they take effect at opening. The derived fixture at the end first fills and
// empties a table, so that D_Cmpct has room to win back.
class Local : public ::testing::Test {
protected:
    // Gives the first column of the first row as a number, so it serves for Count(*) as well as
    // for a single stored value such as nsLcSz. A query without rows gives 0.
    std::int32_t count(const QString &sql)
    {
        core::Variant value;
        clt.R_PAry(sql, value);
        return core::CLng(value);
    }

    DataFolder folder;
    zClt &clt = zClt::instance();
};

TEST_F(Local, AMissingLocalDatabaseIsNamedAndLeavesTheModeAlone)
{
    // A successful open outside lesson mode leaves 3 here, so starting from 2 shows that the
    // failed one did not touch the mode. Likewise failed starts as false, so that the true must
    // come from D_Open.
    Sys::iDbKnd = 2;
    bool failed = false;
    clt.D_Open(failed);
    EXPECT_TRUE(failed);
    EXPECT_EQ(Sys::iDbKnd, 2);
    ASSERT_EQ(folder.ui.messages.size(), 1u);
    EXPECT_EQ(folder.ui.messages[0].message,
              folder.path(QStringLiteral("Dbs/uLocal.mdb")) +
                  QStringLiteral(" が見つかりません\rﾕｰｻﾞｰﾃﾞｰﾀｰﾌｫﾙﾀﾞの指定(UserData.ini)を確認して下さい"));
    EXPECT_EQ(clt.oLcDb(), nullptr);
}

TEST_F(Local, ALocalDatabaseThatCannotBeOpenedFails)
{
    QFile file(folder.path(QStringLiteral("Dbs/uLocal.mdb")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("this is no database");
    // Closing flushes the text to disk before D_Open looks at the file. The file exists this time,
    // so the failure comes from opening it and not from finding it.
    file.close();
    bool failed = false;
    clt.D_Open(failed);
    EXPECT_TRUE(failed);
    EXPECT_EQ(clt.oLcDb(), nullptr);
}

TEST_F(Local, OpeningReadsTheInstallationAndTerminalValues)
{
    // Terminal values have to be in place before openLocal, which copies sa端末 into Sys::sTrmNm.
    folder.services.terminalSettings[QStringLiteral("sa端末")] = QStringLiteral("PC-07");
    folder.services.terminalSettings[QStringLiteral("boAskLC")] = 1;
    folder.openLocal();
    EXPECT_EQ(folder.services.settingsLoads, 1);
    // Names that carry their prefix need no prefix maps. The template with plain names further
    // down loads them once.
    EXPECT_EQ(folder.services.prefixMapLoads, 0);
    EXPECT_TRUE(Sys::bPfx);
    EXPECT_EQ(Sys::sCol排他, QStringLiteral("sa排他"));
    EXPECT_TRUE(Sys::bRefTb);
    EXPECT_EQ(Sys::sTrmNm, QStringLiteral("PC-07"));
    EXPECT_EQ(Sys::iDbKnd, 3);
    ASSERT_NE(clt.oLcDb(), nullptr);
    EXPECT_TRUE(clt.DbHaita(QStringLiteral("ms個人")));
    EXPECT_FALSE(clt.DbHaita(QStringLiteral("kb区分")));
    // Pasted unescaped between quotes, this name would make the condition true for every row and
    // the answer yes. It has to be looked up as one odd table name, which no row has.
    EXPECT_FALSE(clt.DbHaita(QStringLiteral("x' Or '1'='1")));

    clt.D_Close();
    EXPECT_EQ(clt.oLcDb(), nullptr);
    // Closing clears the prefix maps even though this opening loaded none.
    EXPECT_EQ(folder.services.prefixMapClears, 1);
}

// The answers are kept while the local database is open; they follow the lock column named and
// the database opened again, whichever table was asked last.
TEST_F(Local, WhetherATableHasLocksFollowsTheLockColumnAndTheDatabaseOpened)
{
    folder.openLocal();
    // Kept because the test overwrites the global and needs the real name twice more: to restore
    // it and to delete its dbField row.
    const QString column = Sys::sCol排他;
    // ms個人, kb区分 and ms個人 again, each answered y or n.
    const auto asked = [&] {
        QString answers;
        for (const QString &table : {QStringLiteral("ms個人"), QStringLiteral("kb区分"), QStringLiteral("ms個人")})
            answers += clt.DbHaita(table) ? u'y' : u'n';
        return answers;
    };
    EXPECT_EQ(asked(), QStringLiteral("yny"));
    // The second round may be answered from what the first one kept and must not differ from it.
    EXPECT_EQ(asked(), QStringLiteral("yny"));
    EXPECT_TRUE(clt.DbHaita(QStringLiteral("ms個人")));
    // ms個人 was answered yes just before. With a lock column it does not have, the answer must turn
    // to no, so a kept answer holds only for the column name it was asked with.
    Sys::sCol排他 = QStringLiteral("sa無い");
    EXPECT_FALSE(clt.DbHaita(QStringLiteral("ms個人")));
    Sys::sCol排他 = column;
    EXPECT_TRUE(clt.DbHaita(QStringLiteral("ms個人")));

    clt.D_Close();
    // Only the dbField row goes, the table keeps its column, so the no at the end shows that
    // DbHaita goes by dbField. The temporary connection ends with this statement, before D_Open
    // runs again.
    run(*folder.open(QStringLiteral("Dbs/uLocal.mdb"), platform::db::Route::Local),
        {QStringLiteral("Delete From dbField Where sTbl='ms個人' And sField='") + column + u'\''});
    // Starts as true so that only D_Open can turn it to false.
    bool failed = true;
    clt.D_Open(failed);
    ASSERT_FALSE(failed);
    EXPECT_FALSE(clt.DbHaita(QStringLiteral("ms個人")));
}

TEST_F(Local, PlainNamesBuildThePrefixMapsAndANamelessInstallationCountsAsPrefixed)
{
    folder.openLocal(Template::PlainLocal);
    EXPECT_EQ(folder.services.prefixMapLoads, 1);
    EXPECT_FALSE(Sys::bPfx);
    EXPECT_EQ(Sys::sCol更新, QStringLiteral("更新"));
    // zClt lets go of the file before a second connection changes it. The values of dbUsr are read
    // at opening, so the change shows only after the next D_Open.
    clt.D_Close();

    std::unique_ptr<platform::db::Database> db = folder.open(QStringLiteral("Dbs/uLocal.mdb"), platform::db::Route::Local);
    run(*db, {QStringLiteral("Delete From dbUsr")});
    // Ends the second connection before zClt opens the same file.
    db.reset();
    bool failed = true;
    clt.D_Open(failed);
    ASSERT_FALSE(failed);
    EXPECT_TRUE(Sys::bPfx);
    EXPECT_FALSE(Sys::bRefTb);
    // Still the one load of the first opening: without a dbUsr row the names count as prefixed,
    // and no maps are built.
    EXPECT_EQ(folder.services.prefixMapLoads, 1);
}

TEST_F(Local, ThePageSizeComesFromTheMaximumCandidatesSetting)
{
    // Only puts the file in place. Each round below opens and closes it itself, since the setting
    // is read at opening.
    folder.install(Template::Local, QStringLiteral("Dbs/uLocal.mdb"));
    // Pairs of setting and resulting page size: 0 and an unset value give the default 500, 50 is
    // raised to the minimum of 100, 2000 stays as it is, and the text 300 counts as a number.
    const std::vector<std::pair<core::Variant, std::int32_t>> cases = {
        {0, 500}, {50, 100}, {100, 100}, {2000, 2000}, {core::Variant(), 500}, {QStringLiteral("300"), 300}};
    for (const auto &[setting, pageSize] : cases) {
        folder.services.userSettings[QStringLiteral("in最大候補")] = setting;
        bool failed = true;
        clt.D_Open(failed);
        ASSERT_FALSE(failed);
        EXPECT_EQ(clt.nKmx, pageSize) << core::CStr(setting).toStdString();
        clt.D_Close();
    }
}

TEST_F(Local, LessonModeOpensThePracticeDatabase)
{
    folder.install(Template::Lesson, QStringLiteral("Dbs/Lesson.mdb"));
    folder.services.userSettings[QStringLiteral("boLesson")] = 1;
    folder.openLocal();
    // Setting 1 gives mode 0, the practice mode. The value 2 further down gives the normal 3.
    EXPECT_EQ(Sys::iDbKnd, 0);
    EXPECT_EQ(count(QStringLiteral("Select Count(*) From ms担当")), 8);  // the practice database's staff
    clt.D_Close();
    folder.services.userSettings[QStringLiteral("boLesson")] = 2;
    folder.openLocal();
    EXPECT_EQ(Sys::iDbKnd, 3);
    // Lesson.mdb still lies in the folder, so the 0 rows of the local database show that the
    // setting decides and not the presence of the file.
    EXPECT_EQ(count(QStringLiteral("Select Count(*) From ms担当")), 0);
}

// Without its practice database, lesson mode reads the local one and reports the open once.
TEST_F(Local, LessonModeWithoutThePracticeDatabaseReadsTheLocalOneAndSaysSoOnce)
{
    folder.services.userSettings[QStringLiteral("boLesson")] = 1;
    folder.openLocal();
    EXPECT_EQ(Sys::iDbKnd, 0);
    // Two reads, because an open tried and reported again at each read would leave two log lines.
    for (int read = 0; read < 2; ++read)
        EXPECT_EQ(count(QStringLiteral("Select Count(*) From ms担当")), 0);
    const QStringList reports = logLines().filter(QStringLiteral("D_Open"));
    ASSERT_EQ(reports.size(), 1) << reports.join(u'\n').toStdString();
    EXPECT_TRUE(reports[0].contains(QStringLiteral("Lesson.mdb"))) << reports[0].toStdString();
}

TEST_F(Local, StatementsAndFirstRowEditsReportTheirOutcome)
{
    folder.openLocal();
    bool failed = true;
    std::int32_t changed = -1;
    clt.D_ExeSq(QStringLiteral("Insert Into ka共有 (no共有, sa端末) Values (1, 'PC')"), &failed, &changed);
    EXPECT_FALSE(failed);
    EXPECT_EQ(changed, 1);
    clt.D_ExeSq(QStringLiteral("Insert Into ka共有 (no共有) Values (1)"), &failed, &changed);
    EXPECT_TRUE(failed);
    // The call before left 1 here. A failing statement has to overwrite it with 0, or a caller
    // would take the old count for its own.
    EXPECT_EQ(changed, 0);
    EXPECT_TRUE(logLines().join(u'\n').contains(QStringLiteral("D_ExeSq")));

    // D_ExeRs sets one field in the first row the query finds. The same call for number 9 finds no
    // row and must report a failure instead of passing silently.
    clt.D_ExeRs(QStringLiteral("Select * From ka共有 Where no共有 = 1"), QStringLiteral("sa端末"), QStringLiteral("PC-2"),
                &failed);
    EXPECT_FALSE(failed);
    core::Variant name;
    clt.R_PAry(QStringLiteral("Select sa端末 From ka共有"), name);
    EXPECT_EQ(name, core::Variant(QStringLiteral("PC-2")));
    clt.D_ExeRs(QStringLiteral("Select * From ka共有 Where no共有 = 9"), QStringLiteral("sa端末"), QStringLiteral("x"), &failed);
    EXPECT_TRUE(failed);

    // Table and field names match whatever their case: the field is written nsLcSz elsewhere.
    EXPECT_TRUE(clt.DbExeFild(QStringLiteral("KA共有"), QStringLiteral("NSLCSZ")));
    EXPECT_FALSE(clt.DbExeFild(QStringLiteral("ka共有"), QStringLiteral("無い")));
    EXPECT_EQ(clt.DnLcDbSize(), QFileInfo(folder.path(QStringLiteral("Dbs/uLocal.mdb"))).size());
}

TEST_F(Local, WorkDataDeletionEmptiesOnlyTheNamedLowerCaseCodes)
{
    folder.openLocal();
    // Three tables start with a listed code, one has its code in capitals, and one has a code that
    // is not in the list. Each gets one row, so 0 or 1 afterwards tells whether it was emptied.
    for (const QString &table : {QStringLiteral("rp帳票"), QStringLiteral("cr集計"), QStringLiteral("wk作業"),
                                 QStringLiteral("RP大文字"), QStringLiteral("xx他")}) {
        clt.D_ExeSq(QStringLiteral("Create Table %1 (no Long)").arg(table));
        clt.D_ExeSq(QStringLiteral("Insert Into %1 (no) Values (1)").arg(table));
    }
    // The codes are separated by commas and compared with the start of the table name, case
    // included. Matching tables lose their rows but stay, since the counts below still read them.
    clt.D_DelWrk(QStringLiteral("rp,cr,wk"));
    for (const auto &[table, rows] : std::vector<std::pair<QString, int>>{{QStringLiteral("rp帳票"), 0},
                                                                        {QStringLiteral("cr集計"), 0},
                                                                        {QStringLiteral("wk作業"), 0},
                                                                        {QStringLiteral("RP大文字"), 1},
                                                                        {QStringLiteral("xx他"), 1}})
        EXPECT_EQ(count(QStringLiteral("Select Count(*) From %1").arg(table)), rows) << table.toStdString();
    EXPECT_GT(count(QStringLiteral("Select Count(*) From dbField")), 0);
}

class Compaction : public Local {
protected:
    // The order matters: fill the work table, empty it, add the one row that must survive, and
    // only then count dbField. A failed assertion in here keeps the test body from running.
    void SetUp() override
    {
        folder.openLocal();
        // D_Cmpct records the file size in nsLcSz of ka共有. Without this row there would be nothing
        // to hold it and the tests would read 0.
        clt.D_ExeSq(QStringLiteral("Insert Into ka共有 (no共有, sa端末) Values (1, 'PC')"));
        clt.D_ExeSq(QStringLiteral("Create Table wk大 (no Long, sz Text(200))"));
        // One transaction around the 2000 inserts spares a commit for each row. At 100 characters
        // a row they add at least 200,000 characters to the file.
        ASSERT_TRUE(clt.oLcDb()->beginTransaction());
        for (int i = 0; i < 2000; ++i)
            clt.D_ExeSq(QStringLiteral("Insert Into wk大 (no, sz) Values (%1, '%2')").arg(i).arg(QString(100, u'x')));
        ASSERT_TRUE(clt.oLcDb()->commitTransaction());
        clt.D_DelWrk(QStringLiteral("wk"));  // leaves free pages to compact
        clt.D_ExeSq(QStringLiteral("Insert Into wk大 (no) Values (1)"));
        rowsBefore = count(QStringLiteral("Select Count(*) From dbField"));
    }
    int rowsBefore = 0;
};

TEST_F(Compaction, TheFileShrinksKeepsEveryRowAndRecordsItsSize)
{
    const qint64 before = QFileInfo(folder.path(QStringLiteral("Dbs/uLocal.mdb"))).size();
    // The name compaction uses for its temporary copy. A file left there must neither stop the run
    // nor end up as the database, and it must be gone afterwards.
    QFile leftover(folder.path(QStringLiteral("Dbs/uLocal$$.mdb")));
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.write("left over from an earlier run");
    leftover.close();

    bool failed = true;
    clt.D_Cmpct(failed);
    EXPECT_FALSE(failed);
    // A new QFileInfo, since an existing one may answer with the size it has cached.
    const qint64 after = QFileInfo(folder.path(QStringLiteral("Dbs/uLocal.mdb"))).size();
    EXPECT_LT(after, before);
    EXPECT_EQ(count(QStringLiteral("Select Count(*) From dbField")), rowsBefore);
    EXPECT_EQ(count(QStringLiteral("Select Count(*) From wk大")), 1);
    // The recorded size must equal the size on disk after everything is done, so storing the
    // number must not change the length of the file again.
    EXPECT_EQ(count(QStringLiteral("Select nsLcSz From ka共有")), after);
    EXPECT_FALSE(QFileInfo::exists(folder.path(QStringLiteral("Dbs/uLocal$$.mdb"))));
}

// Another terminal in the middle of a save keeps the file: the compaction fails at once, sets
// no size to wait for, and the other terminal's save lands.
TEST_F(Compaction, WhileAnotherTerminalSavesItFailsAndLosesNothing)
{
    // Remembered so that the failed run can be shown to leave the recorded size alone.
    const qint64 recorded = count(QStringLiteral("Select nsLcSz From ka共有"));
    platform::db::Database other;
    ASSERT_TRUE(other.open(folder.path(QStringLiteral("Dbs/uLocal.mdb")), {platform::db::Route::Local, false, 30}));
    ASSERT_TRUE(other.beginTransaction());
    // The write stays uncommitted while D_Cmpct runs, which is the state that has to stop it.
    ASSERT_TRUE(other.execute(QStringLiteral("Insert Into wk大 (no, sz) Values (2, 'saved elsewhere')")));

    bool failed = false;
    clt.D_Cmpct(failed);
    EXPECT_TRUE(failed);
    ASSERT_TRUE(other.commitTransaction());
    // One row from SetUp and the one just committed by the other connection.
    EXPECT_EQ(count(QStringLiteral("Select Count(*) From wk大")), 2);
    EXPECT_EQ(count(QStringLiteral("Select nsLcSz From ka共有")), recorded);

    clt.D_Cmpct(failed);
    EXPECT_FALSE(failed) << "idle again, the other connection no longer stands in the way";
    // This connection was open during the compaction. Had it been left on a replaced file, its row
    // would be lost to zClt and the count would stay at 2.
    ASSERT_TRUE(other.execute(QStringLiteral("Insert Into wk大 (no, sz) Values (3, 'after')")));
    EXPECT_EQ(count(QStringLiteral("Select Count(*) From wk大")), 3);
}

}  // namespace

/*
 * Runs the program from start to end on a data folder and checks what each way of ending leaves
 * behind: the questions asked, the databases closed or open, the content of User.xml and the
 * EndJob hook. A run ends through closeMainWindow, Sys::EndJob, Sys::EndSession or a quit of the
 * event loop. Several tests then start again on the same folder, because what was saved shows in
 * the next start. The Compaction tests write the terminal's row in ka共有 first, since Sys::syCmpChk
 * decides from it and from the size of the local file.
 */
#include "data/zClt.h"

#include "platform/db/Database.h"
#include "platform/db/DatabaseFile.h"
#include "platform/win/Twips.h"

#include "core/Convert.h"
#include "core/Sys.h"
#include "core/yIni.h"
#include "shell/MainWindowPosition.h"
#include "shell/Shutdown.h"
#include "shell/TwipsGeometry.h"
#include "shell/aJob.h"
#include "tests/shell/StartFixture.h"
#include "tests/support/FullDisk.h"
#include "tests/support/LoggedSince.h"
#include "tests/support/UnwritableFile.h"
#include "tests/support/Waits.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <optional>

#include <gtest/gtest.h>

namespace {

using shell_testing::contentOf;
using shell_testing::StartTest;

const QString kPositionQuestion = QStringLiteral("画面の表示位置が起動時と異なります\r次回この位置･ｻｲｽﾞで起動しますか");

// The local database's recorded size, read from the closed file.
qint64 recordedSize(const QString &path)
{
    platform::db::Database database;
    if (!database.open(path, {}))
        return -1;
    const std::optional<platform::db::ResultSet> rows = database.query(QStringLiteral("Select nsLcSz From ka共有"));
    // A missing row gives -1 just as a file that does not open does. No file has that size, so a
    // comparison with the real size fails instead of passing by chance.
    return rows && !rows->isEmpty() ? core::CLng(rows->value(0, 0)) : -1;
}

// A setting changed in this run, which must reach User.xml.
void changeASetting()
{
    // GetGtx names the group before SetVal writes into it. The value appears in User.xml as
    // <saKept>kept</saKept>, the text that later tests search for after the end.
    core::yIni &settings = core::yIni::instance();
    settings.GetGtx(QStringLiteral("試験"));
    settings.SetVal(QStringLiteral("saKept"), QStringLiteral("kept"));
    settings.SetGtx();
}

using End = StartTest;

TEST_F(End, ClosingOffersToKeepThePositionWhichTheNextStartRestores)
{
    ASSERT_TRUE(start());
    mainWindow()->move(30, 40);
    mainWindow()->resize(500, 400);
    // Puts the job panel away, so that its state is saved along with the position; the second
    // start then finds Sys::bJbPnl false.
    mainWindow()->jobPanel()->aMnPnl();
    closeMainWindow();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].message, kPositionQuestion);
    EXPECT_EQ(ui.messages[0].caption, QStringLiteral("業務終了"));
    EXPECT_TRUE(ui.messages[0].question);
    EXPECT_EQ(mainWindow(), nullptr);
    EXPECT_EQ(zClt::instance().oLcDb(), nullptr) << "both databases are closed";
    EXPECT_TRUE(contentOf(dataFile(QStringLiteral("User.xml"))).startsWith("<?xml"));
    EXPECT_EQ(application.hooks.last(), QStringLiteral("EndJob:"));

    // The fixture's list goes on growing over both runs. It is emptied here so that the last check
    // counts the second run alone.
    ui.messages.clear();
    ASSERT_TRUE(start());
    EXPECT_EQ(mainWindow()->pos(), QPoint(30, 40));
    EXPECT_EQ(mainWindow()->size(), QSize(500, 400));
    EXPECT_FALSE(Sys::bJbPnl);
    EXPECT_FALSE(mainWindow()->jobPanel()->isVisible());
    closeMainWindow();
    EXPECT_TRUE(ui.messages.empty()) << "a position as saved is not asked about";
}

TEST_F(End, ARefusedOfferKeepsNoPosition)
{
    ASSERT_TRUE(start());
    mainWindow()->move(30, 40);
    ui.refuse = true;
    closeMainWindow();
    EXPECT_EQ(messageTexts(), QStringList{kPositionQuestion});
    EXPECT_EQ(mainWindow(), nullptr) << "the answer is about the position only";

    ASSERT_TRUE(start());
    // With no position kept, the frame starts at the corner of the work area. nScrL and nScrT are
    // in twips, so the window's geometry is converted before it is compared.
    EXPECT_EQ(shell::frameGeometryTwips(*mainWindow()).topLeft(), QPoint(Sys::nScrL, Sys::nScrT));
    EXPECT_TRUE(Sys::bJbPnl);
}

TEST_F(End, AWindowSavedMaximisedStartsMaximisedAndIsNotAskedAboutWhileItStaysSo)
{
    ASSERT_TRUE(start());
    mainWindow()->showMaximized();
    closeMainWindow();
    ASSERT_EQ(messageTexts(), QStringList{kPositionQuestion});

    ui.messages.clear();
    ASSERT_TRUE(start());
    EXPECT_TRUE(mainWindow()->isMaximized());
    closeMainWindow();
    // The window is still maximised, as it was saved, so there is no difference to ask about.
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(End, ASavedWindowWiderThanTheWorkAreaStartsAtItsLeftEdgeCutToItsWidth)
{
    ASSERT_TRUE(start());
    const int workWidth = platform::win::twipsToPixels(Sys::nScrW);
    mainWindow()->move(100, 50);
    // resize sets the size without the frame, while the width checked at the end includes it. The
    // 300 extra pixels make the window too wide for the work area in either measure.
    mainWindow()->resize(workWidth + 300, 200);
    closeMainWindow();

    ASSERT_TRUE(start());
    const QRect outer = shell::frameGeometryTwips(*mainWindow());
    EXPECT_EQ(outer.left(), Sys::nScrL);
    // The height fits, so the top stays where it was saved: 50 pixels at 15 twips each are 750.
    // The left edge gives way because the width does not fit.
    EXPECT_EQ(outer.top(), 750);
    EXPECT_EQ(outer.width(), Sys::nScrW) << "frame included";
}

TEST(MainWindowPlace, ASavedRectangleIsMovedOntoTheWorkArea)
{
    struct Case {
        QRect window, workArea, expected;
    };
    // In twips, 1024 by 768 pixels at 15 twips a pixel.
    const QRect screen(0, 0, 15360, 11520);
    for (const Case &c : {
             // A window that passes the far edge goes back to the near edge, not just far enough
             // to fit: in the third case 9000 + 4000 = 13000 exceeds 11520, and the top becomes 0,
             // not 7520. In the fifth, 2000 + 14000 = 16000 exceeds the width 15360, so the left
             // becomes 1000, although the area itself reaches 1000 + 15360 = 16360.
             Case{{-100, -50, 5000, 4000}, screen, {0, 0, 5000, 4000}},
             Case{{1000, 0, 20000, 4000}, screen, {0, 0, 15360, 4000}},
             Case{{1000, 9000, 5000, 4000}, screen, {1000, 0, 5000, 4000}},
             Case{{200, 300, 15360, 11520}, screen, {0, 0, 15360, 11520}},
             // The right edge is the work area's width, whatever its left edge.
             Case{{2000, 0, 14000, 100}, {1000, 0, 15360, 11520}, {1000, 0, 14000, 100}},
             Case{{500, 0, 3000, 100}, {1000, 0, 15360, 11520}, {1000, 0, 3000, 100}},
         })
        EXPECT_EQ(shell::clampToWorkArea(c.window, c.workArea), c.expected) << c.window.x() << ',' << c.window.y();
}

TEST_F(End, NothingHappensWhileBusy)
{
    ASSERT_TRUE(start());
    Sys::bBusy = true;
    Sys::EndJob();
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_NE(zClt::instance().oLcDb(), nullptr);
    // A start records no hook, so an empty list shows that the end did not get as far as EndJob.
    EXPECT_TRUE(application.hooks.isEmpty());
    EXPECT_TRUE(mainWindow()->isVisible());
}

class Compaction : public StartTest {
protected:
    // The terminal's row of ka共有, which turns compaction on or off.
    void setTerminal(int compact, qint64 recorded)
    {
        // Empties the table first, so that the inserted row is the only one and a case does not
        // read the values of the case before it.
        zClt::instance().D_ExeSq(QStringLiteral("Delete From ka共有"));
        zClt::instance().D_ExeSq(QStringLiteral("Insert Into ka共有 (no共有, boCmpct, nsLcSz) Values (1, %1, %2)")
                                     .arg(compact)
                                     .arg(recorded));
    }
    QString localFile() const { return dataFile(QStringLiteral("Dbs/uLocal.mdb")); }
};

TEST_F(Compaction, IsDueWhenTheFileHasGrownPastTwiceItsRecordedSize)
{
    ASSERT_TRUE(start());
    const qint64 size = zClt::instance().DnLcDbSize();
    struct Case {
        int compact;
        qint64 recorded;
        bool due;
    };
    // Due means compaction is on and the file is larger than twice the recorded size. For a file
    // of 100000, a recorded 50000 doubles to exactly the size and is not due, while 49999 doubles
    // to 99998 and is. A recorded 0 makes a file with content due. The last case relies on the
    // test's file not exceeding 2000000.
    for (const Case &c : {Case{0, 0, false}, Case{1, 0, true}, Case{1, size, false}, Case{1, size / 2, false},
                          Case{1, size / 2 - 1, true}, Case{1, 1000000, false}}) {
        setTerminal(c.compact, c.recorded);
        EXPECT_EQ(Sys::syCmpChk(), c.due) << c.compact << ' ' << c.recorded;
    }
}

TEST_F(Compaction, AMissingSizeColumnIsAddedAndCountsAsNoSize)
{
    ASSERT_TRUE(start());
    zClt &local = zClt::instance();
    local.D_ExeSq(QStringLiteral("Drop Table ka共有"));
    local.D_ExeSq(QStringLiteral("Create Table ka共有 (no共有 Long, boCmpct Byte)"));
    local.D_ExeSq(QStringLiteral("Insert Into ka共有 (no共有, boCmpct) Values (1, 1)"));
    ASSERT_FALSE(local.DbExeFild(QStringLiteral("ka共有"), QStringLiteral("nsLcSz")));
    // The check itself adds the column. The existing row has no value in it, which counts as 0,
    // and with boCmpct at 1 that makes the file due.
    EXPECT_TRUE(Sys::syCmpChk());
    EXPECT_TRUE(local.DbExeFild(QStringLiteral("ka共有"), QStringLiteral("nsLcSz")));
}

TEST_F(Compaction, RunsAtTheEndAndRecordsTheNewSize)
{
    ASSERT_TRUE(start());
    setTerminal(1, 0);
    closeMainWindow();
    // The number is stored inside the file it measures, so the two agree only if recording it
    // leaves the file's length unchanged.
    EXPECT_EQ(recordedSize(localFile()), QFileInfo(localFile()).size());
}

TEST_F(Compaction, AFailedCompactionStillClosesEverythingAndWritesTheSettings)
{
    ASSERT_TRUE(start());
    setTerminal(1, 0);
    // The compacted copy cannot be written where a folder takes its name.
    ASSERT_TRUE(QDir().mkpath(dataFile(QStringLiteral("Dbs/uLocal$$.mdb"))));
    changeASetting();
    const testing_support::LoggedSince logged;
    closeMainWindow();
    EXPECT_FALSE(logged.lines().filter(QStringLiteral("D_Cmpct")).isEmpty()) << "the compaction failed";
    EXPECT_EQ(zClt::instance().oLcDb(), nullptr);
    // The local file is still a readable kind of database: a compaction that fails must not take
    // the original away.
    EXPECT_EQ(platform::db::databaseFileKind(localFile()), platform::db::DatabaseFileKind::SQLite);
    EXPECT_TRUE(contentOf(dataFile(QStringLiteral("User.xml"))).contains("<saKept>kept</saKept>"));
    EXPECT_EQ(application.hooks.last(), QStringLiteral("EndJob:"));
}

// A settings file that cannot be written whole keeps its bytes; the end of the work says the file
// and the reason, and the end of a session, which no one can answer, writes both to the log.
TEST_F(End, ASettingsFileThatCannotBeWrittenIsSaidAndKeepsItsBytes)
{
    for (const testing_support::UnwritableFile &c : testing_support::kUnwritableFiles) {
        for (const bool session : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (session ? ", the session ends" : ", the work ends"));
            ui.messages.clear();
            ASSERT_TRUE(start());
            // Gives the end something to write; the failure under test arises in that write.
            changeASetting();
            const QString settings = dataFile(QStringLiteral("User.xml"));
            const QByteArray earlier = contentOf(settings);
            if (c.folderInItsPlace) {
                ASSERT_TRUE(QFile::remove(settings));
                ASSERT_TRUE(QDir().mkpath(settings));
            }
            const testing_support::LoggedSince logged;
            {
                // The full disk lasts only for this block, so there is room again for the checks
                // and for the next round.
                std::optional<testing_support::FullDisk> full;
                if (c.room)
                    full.emplace(*c.room);
                if (session)
                    Sys::EndSession();
                else
                    closeMainWindow();
            }
            QStringList said;
            // Picks out the warnings, since a question asked at closing would otherwise be counted
            // as well.
            for (const Sys::MessageRequest &message : ui.messages)
                if (message.kind == QStringLiteral("警告"))
                    said << message.message;
            if (session) {
                EXPECT_TRUE(said.isEmpty()) << "nobody is there to answer";
                // From here the log lines stand in for the warning, so both kinds of ending go
                // through the same checks for one text with the file and the reason.
                said = logged.lines().filter(QStringLiteral("SetTxt"));
            }
            ASSERT_EQ(said.size(), 1) << said.join(u'|').toStdString();
            EXPECT_TRUE(said[0].contains(settings)) << said[0].toStdString();
            EXPECT_TRUE(said[0].contains(c.reason())) << said[0].toStdString();
            if (c.folderInItsPlace) {
                EXPECT_TRUE(QFileInfo(settings).isDir());
                // The next round starts on the same data folder and needs the name User.xml free
                // for a file again.
                ASSERT_TRUE(QDir(settings).removeRecursively());
            } else {
                EXPECT_EQ(contentOf(settings), earlier) << "User.xml keeps its bytes";
            }
            closeMainWindow();
        }
    }
}

TEST_F(End, ASessionEndClosesTheDatabasesAndKeepsTheSettingsWithoutAsking)
{
    defaultSettings = QStringLiteral("boLesson:1;bo終了確認:1;");
    ASSERT_TRUE(start());
    // A moved window is enough to make closeMainWindow ask about the position, so the empty
    // message list below shows that EndSession leaves that question out.
    mainWindow()->move(30, 40);
    Sys::EndSession();
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(zClt::instance().oLcDb(), nullptr);
    EXPECT_TRUE(contentOf(dataFile(QStringLiteral("User.xml"))).startsWith("<?xml"));
    EXPECT_EQ(application.hooks, QStringList{QStringLiteral("EndJob:")});
    Sys::EndSession();
    EXPECT_EQ(application.hooks.size(), 1) << "it runs once";
}

TEST_F(End, AQuitRequestEndsWithoutQuestions)
{
    defaultSettings = QStringLiteral("boLesson:1;bo終了確認:1;");
    ASSERT_TRUE(start());
    // As the desktop does: the running program is asked to quit.
    QTimer::singleShot(0, testing_support::testScope(), &QCoreApplication::quit);
    QApplication::exec();
    // Once exec has returned, no loop is left to carry out a deleteLater. The pending deletions
    // are sent by hand, so that mainWindow() can be expected to be null.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(mainWindow(), nullptr);
    EXPECT_EQ(zClt::instance().oLcDb(), nullptr);
    EXPECT_EQ(application.hooks, QStringList{QStringLiteral("EndJob:")});
}

TEST_F(End, ASessionEndDuringAnOperationLeavesItsDatabasesOpen)
{
    ASSERT_TRUE(start());
    changeASetting();
    // Unlike Sys::EndJob, which does nothing while busy, EndSession still writes the settings; it
    // leaves out closing the databases and the EndJob hook.
    Sys::bBusy = true;
    Sys::EndSession();
    EXPECT_NE(zClt::instance().oLcDb(), nullptr);
    EXPECT_TRUE(contentOf(dataFile(QStringLiteral("User.xml"))).contains("<saKept>kept</saKept>"));
    EXPECT_TRUE(application.hooks.isEmpty());
}

}  // namespace

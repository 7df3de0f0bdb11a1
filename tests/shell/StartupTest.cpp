#include "data/zClt.h"
#include "data/zSvr.h"

#include "platform/db/Database.h"
#include "platform/db/DatabaseFile.h"
#include "platform/odbc/DataLink.h"

#include "core/Codepage.h"
#include "core/DiagnosticLog.h"
#include "core/Sys.h"
#include "shell/TwipsGeometry.h"
#include "shell/aJob.h"
#include "shell/aStr.h"
#include "shell/sbWait.h"
#include "tests/shell/StartFixture.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/FullDisk.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLockFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSize>
#include <QStatusBar>
#include <QSysInfo>
#include <QTest>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace {

using shell_testing::contentOf;
using shell_testing::StartTest;

const QString kCheckDataFolder = QStringLiteral("ﾕｰｻﾞｰﾃﾞｰﾀｰﾌｫﾙﾀﾞの指定(UserData.ini)を確認して下さい");

bool isDatabase(const QString &path)
{
    return platform::db::databaseFileKind(path) == platform::db::DatabaseFileKind::SQLite;
}

bool writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

QString kPositionQuestion()
{
    return QStringLiteral("画面の表示位置が起動時と異なります\r次回この位置･ｻｲｽﾞで起動しますか");
}

bool anyWindowShown()
{
    for (const QWidget *window : QApplication::topLevelWidgets()) {
        if (window->isVisible())
            return true;
    }
    return false;
}

using Start = StartTest;

TEST_F(Start, TheFirstStartFillsTheDataFolderFromTheTemplatesAndShowsTheJobPanel)
{
    ASSERT_TRUE(start());
    EXPECT_TRUE(ui.messages.empty());
    for (const QString &name : {QStringLiteral("Dbs/Lesson.mdb"), QStringLiteral("Dbs/uLocal.mdb")})
        EXPECT_TRUE(isDatabase(dataFile(name))) << name.toStdString();
    EXPECT_TRUE(QFileInfo(dataFile(QStringLiteral("Wrk"))).isDir());
    EXPECT_TRUE(QFileInfo::exists(dataFile(QStringLiteral("User.xml"))));
    EXPECT_EQ(Sys::sUsrFld, dataFolder());
    EXPECT_EQ(Sys::sExeNm, QStringLiteral("Zelta"));

    shell::aMDI *main = mainWindow();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(main->windowTitle(), QStringLiteral("名簿 (Lesson)"));
    EXPECT_TRUE(main->jobPanel()->isVisible()) << "a new user finds the jobs";
    EXPECT_EQ(Sys::gPnlWd, 1350);
    EXPECT_EQ(Sys::oActFrm, main->startWindow());
    EXPECT_TRUE(main->startWindow()->isVisible());
    EXPECT_EQ(zClt::instance().nHwnd, main);
    EXPECT_FALSE(Sys::bBusy);
    EXPECT_EQ(shell::sbWait::shown(), nullptr);
    EXPECT_EQ(application.starts, 1);
    // Without a saved position the window covers the work area, frame included.
    EXPECT_EQ(shell::frameGeometryTwips(*main), QRect(Sys::nScrL, Sys::nScrT, Sys::nScrW, Sys::nScrH));
}

// The local database's own count of the commits made to it (its header's change counter).
quint32 commitsOf(const QString &path)
{
    const QByteArray header = contentOf(path).left(28);
    if (header.size() < 28)
        return 0;
    const auto byte = [&header](int i) { return quint32(quint8(header[i])); };
    return byte(24) << 24 | byte(25) << 16 | byte(26) << 8 | byte(27);
}

// The first start keeps two records in the local database, the database it opened and the
// terminal row: both are there, from a single commit (each commit waits on the disk).
TEST_F(Start, TheFirstStartKeepsItsRecordsInTheLocalDatabaseInOneCommit)
{
    ASSERT_TRUE(start());
    const QString local = dataFile(QStringLiteral("Dbs/uLocal.mdb"));
    EXPECT_EQ(commitsOf(local), commitsOf(builtApData(QStringLiteral("Dbs/uLocal$$$.mdb"))) + 1);
    EXPECT_EQ(zClt::instance().MsWdCL(QStringLiteral("aMDI.DB")), QStringLiteral("Lesson|") + zSvr::instance().sSvr);
    const zClt::TerminalRow row = zClt::instance().terminalRow();
    EXPECT_EQ(row.name, Sys::sTrmNm);
    EXPECT_FALSE(row.place.id.isEmpty());
    EXPECT_EQ(row.place.databases, QStringList{zSvr::instance().address()});
    for (const auto &[text, kind] : ui.panel)
        EXPECT_FALSE(text.contains(QStringLiteral("保存できませんでした"))) << text.toStdString();
}

// A commit of those records that fails (the disk full where the file's pages lie) loses the
// record of the database opened: the status line says so, and the next start finds the record
// as it was.
TEST_F(Start, ARecordLostWithTheCommitIsSaidAndLeftAsItWas)
{
    ASSERT_TRUE(start());
    // As after a start on another database: this start writes the record anew.
    ASSERT_TRUE(zClt::instance().MsWdCL(QStringLiteral("aMDI.DB"), QStringLiteral("Main|elsewhere")));
    closeMainWindow();
    const QString local = dataFile(QStringLiteral("Dbs/uLocal.mdb"));
    ASSERT_GT(QFileInfo(local).size(), 16384);
    ui.panel.clear();
    {
        // Room for the journal kept from the last commit, not for the file's later pages.
        const testing_support::FullDisk full(16384);
        ASSERT_TRUE(start());
    }
    QStringList said;
    for (const auto &[text, kind] : ui.panel) {
        if (text.startsWith(QStringLiteral("起動したﾃﾞｰﾀｰﾍﾞｰｽの記録")))
            said << text;
    }
    ASSERT_EQ(said.size(), 1) << said.join(u'|').toStdString();
    EXPECT_TRUE(said[0].startsWith(QStringLiteral("起動したﾃﾞｰﾀｰﾍﾞｰｽの記録を 保存できませんでした: "))) << said[0].toStdString();
    EXPECT_TRUE(said[0].endsWith(QStringLiteral(" (ﾌｧｲﾙ \"") + local + QStringLiteral("\")"))) << said[0].toStdString();
    EXPECT_EQ(zClt::instance().MsWdCL(QStringLiteral("aMDI.DB")), QStringLiteral("Main|elsewhere"));
    const QStringList logged = core::DiagnosticLog::recent();
    EXPECT_TRUE(std::any_of(logged.begin(), logged.end(), [](const QString &line) {
        return line.contains(QStringLiteral("the terminal row could not be kept in the local database"));
    })) << logged.join(u'\n').toStdString();
}

// The start's message about the database and its question about the terminal name wait for the
// user: neither is shown inside a transaction of the local database, which would hold its lock
// meanwhile and take in whatever the dialog's events write.
TEST_F(Start, TheStartsMessageAndQuestionAreShownOutsideATransactionOfTheLocalDatabase)
{
    ASSERT_TRUE(start());
    // As after a start on another database, in a folder whose name was made on another computer.
    ASSERT_TRUE(zClt::instance().MsWdCL(QStringLiteral("aMDI.DB"), QStringLiteral("Main|elsewhere")));
    ASSERT_TRUE(zClt::instance().oLcDb()->execute(
        QStringLiteral("Update ka共有 Set sa端末PC = 'ANOTHER-PC', sa端末所在 = ''")));
    closeMainWindow();
    ui.messages.clear();
    std::vector<int> depths;
    ui.whileShown = [&depths] {
        const platform::db::Database *local = zClt::instance().oLcDb();
        depths.push_back(local ? local->transactionDepth() : -1);
    };
    const bool started = start();
    ui.whileShown = nullptr;
    ASSERT_TRUE(started);
    const QStringList shown = messageTexts();
    ASSERT_EQ(shown.size(), 2) << shown.join(u'|').toStdString();
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("前回はﾃﾞｰﾀｰﾍﾞｰｽ(elsewhere)"))) << shown[0].toStdString();
    EXPECT_TRUE(shown[1].contains(QStringLiteral("ﾌｫﾙﾀﾞを移動したのであれば｢はい｣"))) << shown[1].toStdString();
    EXPECT_EQ(depths, (std::vector<int>{0, 0}));
    EXPECT_EQ(zClt::instance().MsWdCL(QStringLiteral("aMDI.DB")), QStringLiteral("Lesson|") + zSvr::instance().sSvr);
    EXPECT_EQ(zClt::instance().terminalRow().place.computer, zClt::instance().AsCmpNm());
}

TEST_F(Start, AProgramNameEndingInDvUsesTheFilesOfTheNameWithoutIt)
{
    ASSERT_TRUE(start(QStringLiteral("Zelta_DV")));
    EXPECT_EQ(Sys::sExeNm, QStringLiteral("Zelta"));
    EXPECT_EQ(Sys::sUsrFld, dataFolder());
}

// Two copies on one data folder would share the terminal name and with it the record locks: the
// second says so and ends, changing nothing, and a start after the first has ended works.
TEST_F(Start, ASecondCopyOnTheSameDataFolderSaysSoAndEnds)
{
    ASSERT_TRUE(start());
    shell::aMDI *first = mainWindow();
    const QString title = Sys::sAppTtl;
    const QByteArray settings = contentOf(dataFile(QStringLiteral("User.xml")));
    ui.messages.clear();
    EXPECT_FALSE(start());
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Zelta は既に起動しています\r同じﾕｰｻﾞｰﾃﾞｰﾀｰﾌｫﾙﾀﾞ(") + dataFolder()
                                          + QStringLiteral(")で二つ目は起動できません")});
    EXPECT_EQ(mainWindow(), first);
    EXPECT_EQ(application.starts, 1);
    EXPECT_EQ(contentOf(dataFile(QStringLiteral("User.xml"))), settings);
    // The refused copy ran in this process, over the first copy's program-wide values.
    Sys::sAppTtl = title;
    Sys::bBusy = false;

    closeMainWindow();
    ui.messages.clear();
    EXPECT_TRUE(start());
    EXPECT_TRUE(ui.messages.empty()) << messageTexts().join(u'|').toStdString();
}

// A copy that crashed leaves its lock behind; the next start takes it over.
TEST_F(Start, TheLockOfACopyThatNoLongerRunsIsTakenOver)
{
    ASSERT_TRUE(start());
    closeMainWindow();
    const QString lockFile = dataFile(QStringLiteral("Zelta.lock"));
    ASSERT_FALSE(QFileInfo::exists(lockFile)) << "an ended copy leaves no lock";
    const pid_t crashed = fork();
    if (crashed == 0) {
        QLockFile held(lockFile);
        _exit(held.tryLock(0) ? 0 : 1);  // no unlock: a crash ends it
    }
    int status = -1;
    ASSERT_EQ(waitpid(crashed, &status, 0), crashed);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(QFileInfo::exists(lockFile));
    ui.messages.clear();
    EXPECT_TRUE(start());
    EXPECT_TRUE(ui.messages.empty()) << messageTexts().join(u'|').toStdString();
}

// The connection saved in the database settings (the data link) is the one the next start opens;
// the database file the first start made stays where it was, unused. The status line names the
// database that is open and this terminal.
TEST_F(Start, TheSavedConnectionIsTheOneOpenedAndTheStatusLineSaysWhichItIs)
{
    defaultSettings = QStringLiteral("boLesson:0;");
    ASSERT_TRUE(start());
    const QString own = dataFile(QStringLiteral("Dbs/Zelta.mdb"));
    const auto canonical = [](const QString &path) { return QFileInfo(path).canonicalFilePath(); };
    EXPECT_EQ(canonical(zSvr::instance().sSvr), canonical(own));
    closeMainWindow();

    const QString shared = programFolder() + QStringLiteral("office/共有.mdb");
    QDir().mkpath(QFileInfo(shared).absolutePath());
    ASSERT_TRUE(QFile::copy(builtApData(QStringLiteral("Zelta.mdb")), shared));
    ASSERT_TRUE(platform::odbc::DataLink::writeJet(dataFile(QStringLiteral("Dbs/Zelta.udl")), shared));
    const QByteArray ownBefore = contentOf(own);
    ui.messages.clear();
    ASSERT_TRUE(start());
    EXPECT_EQ(canonical(zSvr::instance().sSvr), canonical(shared));
    const auto *status = mainWindow()->statusBar()->findChild<QLabel *>(QStringLiteral("connection"));
    ASSERT_NE(status, nullptr);
    EXPECT_TRUE(status->isVisible());
    EXPECT_TRUE(status->text().contains(zSvr::instance().sSvr)) << status->text().toStdString();
    EXPECT_TRUE(status->text().contains(QStringLiteral("端末 ") + Sys::sTrmNm)) << status->text().toStdString();
    closeMainWindow();
    EXPECT_EQ(contentOf(own), ownBefore) << "the file beside the link stays unused";
}

// The status line's text is selected with the mouse, to be copied.
TEST_F(Start, TheStatusLineIsSelectedWithTheMouse)
{
    ASSERT_TRUE(start());
    auto *status = mainWindow()->statusBar()->findChild<QLabel *>(QStringLiteral("connection"));
    ASSERT_NE(status, nullptr);
    const int middle = status->height() / 2;
    QTest::mousePress(status, Qt::LeftButton, {}, QPoint(0, middle));
    QTest::mouseMove(status, QPoint(status->width() - 1, middle));
    QTest::mouseRelease(status, Qt::LeftButton, {}, QPoint(status->width() - 1, middle));
    EXPECT_EQ(status->selectedText(), status->text());
}

// Notes the size each watched widget has when it first paints.
class FirstPaints : public QObject {
public:
    explicit FirstPaints(QStringList names) : m_names(std::move(names)) { qApp->installEventFilter(this); }
    ~FirstPaints() override { qApp->removeEventFilter(this); }
    FirstPaints(const FirstPaints &) = delete;
    FirstPaints &operator=(const FirstPaints &) = delete;

    std::map<QString, QSize> sizes;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType() && m_names.contains(watched->objectName()))
            sizes.emplace(watched->objectName(), static_cast<QWidget *>(watched)->size());
        return false;
    }

private:
    QStringList m_names;
};

// The main window is painted at the layout it keeps: the status line has its text before the
// window shows, so its height, and with it the room of the start window and the job panel,
// does not change after they have painted (the function keys would jump, and all be painted
// again). Both the first start and a later one.
TEST_F(Start, TheMainWindowKeepsTheLayoutItWasFirstPaintedAt)
{
    for (const char *run : {"first start", "later start"}) {
        SCOPED_TRACE(run);
        FirstPaints painted({QStringLiteral("aStr"), QStringLiteral("aJob"), QStringLiteral("connection")});
        ASSERT_TRUE(start());
        shell::aMDI *main = mainWindow();
        const auto *status = main->statusBar()->findChild<QLabel *>(QStringLiteral("connection"));
        ASSERT_NE(status, nullptr);
        const std::map<QString, QSize> now = {{QStringLiteral("aStr"), main->startWindow()->size()},
                                              {QStringLiteral("aJob"), main->jobPanel()->size()},
                                              {QStringLiteral("connection"), status->size()}};
        EXPECT_EQ(painted.sizes, now);
        closeMainWindow();
    }
}

// A data folder made by a first start, whose lock file names a copy on another computer.
class ForeignLock : public StartTest {
protected:
    void leaveLock(const QByteArray &content)
    {
        ASSERT_TRUE(start());
        closeMainWindow();
        ASSERT_TRUE(writeFile(lockFile, content));
        ui.messages.clear();
    }

    const QString lockFile = dataFile(QStringLiteral("Zelta.lock"));
};

// A lock left under another computer's name (a copy on a shared folder, or this computer before
// it was renamed) by a copy that no longer runs: the start says whose it is and takes it over
// only when the user agrees; refused, the start ends and the lock stays as it was.
TEST_F(ForeignLock, ALockLeftUnderAnotherComputersNameIsTakenOverOnlyWhenAgreed)
{
    const QByteArray left = "4242\nZelta\nOLD-PC\n";
    leaveLock(left);
    const QString question = QStringLiteral("ﾕｰｻﾞｰﾃﾞｰﾀｰﾌｫﾙﾀﾞ(") + dataFolder()
                             + QStringLiteral(")にｺﾝﾋﾟｭｰﾀｰ OLD-PC の Zelta(ﾌﾟﾛｾｽ 4242)のﾛｯｸが残っていますが、そのﾌﾟﾛｸﾞﾗﾑは動いていません\r"
                                              "OLD-PC で Zelta が起動していなければ、ﾛｯｸを引き継いで起動します\r引き継ぎますか");
    ui.refuse = true;
    EXPECT_FALSE(start());
    EXPECT_EQ(messageTexts(), QStringList{question});
    EXPECT_TRUE(!ui.messages.empty() && ui.messages[0].question);
    EXPECT_EQ(mainWindow(), nullptr);
    EXPECT_EQ(contentOf(lockFile), left);

    ui.messages.clear();
    ui.refuse = false;
    ASSERT_TRUE(start());
    EXPECT_EQ(messageTexts(), QStringList{question});
    EXPECT_TRUE(contentOf(lockFile).contains('\n' + QSysInfo::machineHostName().toUtf8() + '\n'));
    closeMainWindow();
    EXPECT_FALSE(QFileInfo::exists(lockFile)) << "an ended copy leaves no lock";
}

// A copy that runs holds the system's lock on the file, also from another computer sharing the
// folder: the start names that computer and ends, leaving the lock as it was.
TEST_F(ForeignLock, ALockHeldByACopyOnAnotherComputerNamesItAndEnds)
{
    const QByteArray held = "4242\nZelta\nOTHER-PC\n";
    leaveLock(held);
    const int running = ::open(QFile::encodeName(lockFile).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(running, 0);
    const auto release = qScopeGuard([running] { ::close(running); });
    ASSERT_EQ(::flock(running, LOCK_EX | LOCK_NB), 0);
    EXPECT_FALSE(start());
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Zelta は既に起動しています\r同じﾕｰｻﾞｰﾃﾞｰﾀｰﾌｫﾙﾀﾞ(") + dataFolder()
                                          + QStringLiteral(")で二つ目は起動できません\rｺﾝﾋﾟｭｰﾀｰ OTHER-PC で起動中です")});
    EXPECT_EQ(mainWindow(), nullptr);
    EXPECT_EQ(contentOf(lockFile), held);
}

// Lesson mode decides which database the office's entries go to. A User.xml whose only change is
// its line ends keeps it; a start that changes it, or makes a main database, says so and names
// the databases, whatever line ends the settings file has.
TEST_F(Start, LessonModeHoldsWhateverTheLineEndsAndEveryChangeOfDatabaseIsSaid)
{
    const QString settings = dataFile(QStringLiteral("User.xml"));
    const QString main = dataFile(QStringLiteral("Dbs/Zelta.mdb"));
    const QString lesson = dataFile(QStringLiteral("Dbs/Lesson.mdb"));
    const QString decidedBy = QStringLiteral("ﾚｯｽﾝﾓｰﾄﾞはﾕｰｻﾞｰ環境ﾌｧｲﾙ(") + settings + QStringLiteral(")の boLesson で決まります");
    const auto canonical = [](const QString &path) { return QFileInfo(path).canonicalFilePath(); };
    const struct {
        const char *lineEnd;
        bool lesson;
        bool mainExists;  // after the start
        QString said;     // "" when the start says nothing
    } starts[] = {
        {"\r\n", true, false, QString()},
        {"\n", true, false, QString()},
        {"\r", true, false, QString()},
        {"\n", false, true,
         QStringLiteral("前回はﾚｯｽﾝﾓｰﾄﾞでしたが、今回はﾃﾞｰﾀｰﾍﾞｰｽ(") + main + QStringLiteral(")で起動します\rﾃﾞｰﾀｰﾍﾞｰｽ(") + main
             + QStringLiteral(")がないので、新しく作成しました\r") + decidedBy},
        {"\r\n", false, true, QString()},
        {"\n", true, true,
         QStringLiteral("前回はﾃﾞｰﾀｰﾍﾞｰｽ(") + main + QStringLiteral(")でしたが、今回はﾚｯｽﾝﾓｰﾄﾞ(") + lesson
             + QStringLiteral(")で起動します\r") + decidedBy},
    };
    for (const auto &s : starts) {
        SCOPED_TRACE(QByteArray(s.lineEnd).toPercentEncoding().toStdString() + (s.lesson ? " lesson" : " main"));
        const QString lineEnd = QString::fromLatin1(s.lineEnd);
        // As the settings editor writes the group, boLesson not its first entry.
        const QString group = QStringLiteral("\t\tsz表題:名簿;") + lineEnd + QStringLiteral("\t\tns背景必須:16777215;") + lineEnd
                              + QStringLiteral("\t\tboLesson:") + (s.lesson ? u'1' : u'0') + u';' + lineEnd;
        const QString text = QStringLiteral("<?xml version='1.0' encoding='Shift-JIS' ?>") + lineEnd + QStringLiteral("<運用>")
                             + lineEnd + QStringLiteral("   <環境設定>") + lineEnd + group + QStringLiteral("   </環境設定>")
                             + lineEnd + QStringLiteral("</運用>");
        ASSERT_TRUE(writeFile(settings, core::cp932::encode(text)));
        ui.messages.clear();
        ASSERT_TRUE(start());
        EXPECT_EQ(Sys::iDbKnd == 0, s.lesson);
        EXPECT_EQ(canonical(zSvr::instance().sSvr), canonical(s.lesson ? lesson : main));
        EXPECT_EQ(messageTexts(), s.said.isEmpty() ? QStringList() : QStringList{s.said});
        EXPECT_TRUE(s.said.isEmpty() || ui.messages[0].kind == u"情報");
        EXPECT_EQ(QFileInfo::exists(main), s.mainExists);
        closeMainWindow();
    }
}

TEST_F(Start, ADeletedPracticeDatabaseIsMadeAgainSilently)
{
    ASSERT_TRUE(start());
    closeMainWindow();
    ASSERT_TRUE(QFile::remove(dataFile(QStringLiteral("Dbs/Lesson.mdb"))));
    ui.messages.clear();
    ASSERT_TRUE(start());
    EXPECT_TRUE(isDatabase(dataFile(QStringLiteral("Dbs/Lesson.mdb"))));
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(Start, TheDataFoldersOwnTemplateComesBeforeTheProgramsOne)
{
    const QString own = dataFile(QStringLiteral("Dbs/Lesson$$$.mdb"));
    QDir().mkpath(dataFile(QStringLiteral("Dbs")));
    ASSERT_TRUE(QFile::copy(builtApData(QStringLiteral("Dbs/Lesson$$$.mdb")), own));
    {
        platform::db::Database database;
        ASSERT_TRUE(database.open(own, {}));
        ASSERT_TRUE(database.execute(QStringLiteral("Create Table tb印 (sz印 Text(10))")));
    }
    ASSERT_TRUE(start());
    closeMainWindow();
    platform::db::Database copy;
    ASSERT_TRUE(copy.open(dataFile(QStringLiteral("Dbs/Lesson.mdb")), {}));
    EXPECT_TRUE(copy.hasTable(QStringLiteral("tb印")));
}

TEST_F(Start, ATemplateInstalledReadOnlyGivesDatabasesTheUserCanWrite)
{
    const QString apData = ownApData({QStringLiteral("Dbs/Lesson$$$.mdb"), QStringLiteral("Dbs/uLocal$$$.mdb")});
    for (const QString &name : {QStringLiteral("Dbs/Lesson$$$.mdb"), QStringLiteral("Dbs/uLocal$$$.mdb")})
        ASSERT_TRUE(QFile::setPermissions(apData + name, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    ASSERT_TRUE(start());
    for (const QString &name : {QStringLiteral("Dbs/Lesson.mdb"), QStringLiteral("Dbs/uLocal.mdb")})
        EXPECT_TRUE(QFile::permissions(dataFile(name)) & QFile::WriteOwner) << name.toStdString();
}

TEST_F(Start, AnEmptyDatabaseFileCountsAsMissingAndIsMadeAgain)
{
    QDir().mkpath(dataFile(QStringLiteral("Dbs")));
    for (const QString &name : {QStringLiteral("Dbs/Lesson.mdb"), QStringLiteral("Dbs/uLocal.mdb")}) {
        ASSERT_TRUE(writeFile(dataFile(name), QByteArray()));
        ui.messages.clear();
        ASSERT_TRUE(start()) << name.toStdString();
        closeMainWindow();
        EXPECT_TRUE(isDatabase(dataFile(name))) << name.toStdString();
        EXPECT_EQ(messageTexts(), QStringList{kPositionQuestion()}) << "only the end asks about the position";
    }
}

TEST_F(Start, ADamagedSettingsFileStartsOnTheDefaultsAndSaysWhereItWasKept)
{
    const QString settings = dataFile(QStringLiteral("User.xml"));
    QDir().mkpath(dataFolder());
    for (const QByteArray &damage : {QByteArray("<?xml version=\"1.0\"?>\r\n<APP>\r\n  <DIS"), QByteArray("\xff\xfe<\x00A\x00")}) {
        QFile::remove(settings + QStringLiteral(".bad"));
        ASSERT_TRUE(writeFile(settings, damage));
        ui.messages.clear();
        ASSERT_TRUE(start());
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].kind, QStringLiteral("情報"));
        EXPECT_TRUE(ui.messages[0].message.contains(settings + QStringLiteral(".bad"))) << ui.messages[0].message.toStdString();
        EXPECT_EQ(contentOf(settings + QStringLiteral(".bad")), damage);
        closeMainWindow();
    }
}

// The main database too, copied from a template that all may read, when the start outside lesson
// mode makes it.
TEST_F(Start, WhatTheProgramMakesInTheDataFolderIsReadableByItsOwnerOnly)
{
    ASSERT_TRUE(start());
    closeMainWindow();
    ASSERT_TRUE(QFile::permissions(builtApData(QStringLiteral("Zelta.mdb"))) & QFile::ReadOther);
    defaultSettings = QStringLiteral("boLesson:0;");
    ASSERT_TRUE(start());
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                      | QFile::WriteOther | QFile::ExeOther;
    for (const QString &name : {QString(), QStringLiteral("Wrk"), QStringLiteral("Dbs"), QStringLiteral("Dbs/Lesson.mdb"),
                                QStringLiteral("Dbs/uLocal.mdb"), QStringLiteral("User.xml"), QStringLiteral("Dbs/Zelta.mdb"),
                                QStringLiteral("Dbs/Zelta.udl")}) {
        const QFile::Permissions given = QFile::permissions(dataFile(name));
        EXPECT_TRUE(given & QFile::ReadOwner) << name.toStdString();
        EXPECT_FALSE(given & others) << name.toStdString();
    }
}

// Each failure shows one message, leaves no window and changes no file it found.
class StartFailure : public StartTest {
protected:
    void expectEndedWith(const QString &message)
    {
        EXPECT_FALSE(start());
        EXPECT_EQ(messageTexts(), QStringList{message});
        EXPECT_EQ(mainWindow(), nullptr);
        EXPECT_FALSE(anyWindowShown());
        EXPECT_EQ(zClt::instance().oLcDb(), nullptr);
        EXPECT_TRUE(application.hooks.isEmpty()) << "no shut-down step runs";
    }
};

// One copy per data folder holds only while the lock can be taken: where it cannot (a full disk, a
// folder or another account's file in its place, a folder that cannot be written) every copy
// would start. The start stops instead, naming the folder and the reason, as it does while another
// copy runs; the folder and what it holds stay as they were. (Root writes past permission bits:
// an immutable file or folder stands for an unwritable one there.)
TEST_F(StartFailure, WhereTheDataFoldersLockCannotBeTakenTheStartStopsWithTheFolderAndTheReason)
{
    ASSERT_TRUE(start());
    closeMainWindow();
    const QString lockFile = dataFile(QStringLiteral("Zelta.lock"));
    const QString settings = dataFile(QStringLiteral("User.xml"));
    const bool root = geteuid() == 0;
    const auto systemReason = [](int error) { return QString::fromLocal8Bit(std::strerror(error)); };
    const int refusal = root ? EPERM : EACCES;
    // Makes the path unwritable, for root too when chattr can; false when it cannot here.
    const auto unwritable = [root](const QString &path, mode_t mode) {
        return ::chmod(QFile::encodeName(path).constData(), mode) == 0
               && (!root || QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), path}) == 0);
    };
    const auto writable = [root](const QString &path, mode_t mode) {
        if (root)
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), path});
        ::chmod(QFile::encodeName(path).constData(), mode);
    };
    const auto lockRefused = [&](const QString &reason) {
        return QStringLiteral("ﾕｰｻﾞｰﾃﾞｰﾀｰﾌｫﾙﾀﾞ(") + dataFolder() + QStringLiteral(")のﾛｯｸを取れないので起動できません\r") + reason
               + QStringLiteral("\rﾛｯｸがないと、同じﾌｫﾙﾀﾞで二つ目の Zelta が起動して互いの保存を上書きします");
    };
    int runningCopy = -1;
    const auto releaseRunningCopy = qScopeGuard([&runningCopy] {
        if (runningCopy >= 0)
            ::close(runningCopy);
    });
    const struct {
        const char *name;
        std::function<bool()> block;  // false when this machine cannot make the case
        std::function<void()> unblock;
        QString message;
        std::function<void()> start;
    } cases[] = {
        {"a folder named Zelta.lock", [&] { return QDir().mkdir(lockFile); }, [&] { QDir().rmdir(lockFile); },
         lockRefused(lockFile + QStringLiteral(": ") + systemReason(EISDIR)), {}},
        {"a lock file another account left", [&] { return writeFile(lockFile, "4242\nZelta\nPC9\n") && unwritable(lockFile, 0444); },
         [&] { writable(lockFile, 0600); QFile::remove(lockFile); },
         lockRefused(lockFile + QStringLiteral(": ") + systemReason(refusal)), {}},
        {"a data folder that cannot be written", [&] { return unwritable(dataFolder(), 0500); },
         [&] { writable(dataFolder(), 0700); }, lockRefused(lockFile + QStringLiteral(": ") + systemReason(refusal)), {}},
        {"a full disk", [] { return true; }, [&] { QFile::remove(lockFile); },
         lockRefused(lockFile + QStringLiteral(" cannot be written: ") + systemReason(EFBIG)),
         [this] {
             const testing_support::FullDisk full(0);
             EXPECT_FALSE(start());
         }},
        {"another copy running",
         [&] {
             runningCopy = ::open(QFile::encodeName(lockFile).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
             return runningCopy >= 0 && ::flock(runningCopy, LOCK_EX | LOCK_NB) == 0;
         },
         [&] {
             ::close(std::exchange(runningCopy, -1));
             QFile::remove(lockFile);
         },
         QStringLiteral("Zelta は既に起動しています\r同じﾕｰｻﾞｰﾃﾞｰﾀｰﾌｫﾙﾀﾞ(") + dataFolder() + QStringLiteral(")で二つ目は起動できません"), {}},
    };
    QStringList notMade;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray settingsBefore = contentOf(settings);
        const auto unblock = qScopeGuard(c.unblock);
        if (!c.block()) {
            notMade << QString::fromLatin1(c.name);
            continue;
        }
        const QFile::Permissions folderBefore = QFile::permissions(dataFolder());
        ui.messages.clear();
        application.hooks.clear();
        if (c.start)
            c.start();
        else
            EXPECT_FALSE(start());
        EXPECT_EQ(messageTexts(), QStringList{c.message});
        EXPECT_EQ(mainWindow(), nullptr);
        EXPECT_FALSE(anyWindowShown());
        EXPECT_EQ(zClt::instance().oLcDb(), nullptr);
        EXPECT_TRUE(application.hooks.isEmpty()) << "no shut-down step runs";
        EXPECT_EQ(contentOf(settings), settingsBefore);
        EXPECT_EQ(QFile::permissions(dataFolder()), folderBefore) << "the owner's setting stays";
    }
    ui.messages.clear();
    EXPECT_TRUE(start()) << "once the lock can be taken again";
    if (!notMade.isEmpty())
        GTEST_SKIP() << "run as root without chattr: not made here: " << notMade.join(u", ").toStdString();
}

TEST_F(StartFailure, ADataFolderThatCannotBeCreated)
{
    const QString blocked = programFolder() + QStringLiteral("not-a-folder");
    ASSERT_TRUE(writeFile(blocked, "x"));
    qputenv("XDG_DATA_HOME", QFile::encodeName(blocked));
    expectEndedWith(kCheckDataFolder + u'\r' + blocked + QStringLiteral("/pcVeskar/Zelta/ を作成できません"));
    EXPECT_EQ(contentOf(blocked), "x");
}

TEST_F(StartFailure, AMissingTemplateNamesTheMissingDatabase)
{
    struct Case {
        QStringList shipped;
        const char16_t *missing;
    };
    for (const Case &c : {Case{{}, u"Dbs/Lesson.mdb"}, Case{{QStringLiteral("Dbs/Lesson$$$.mdb")}, u"Dbs/uLocal.mdb"},
                          Case{{QStringLiteral("Dbs/uLocal$$$.mdb")}, u"Dbs/Lesson.mdb"}}) {
        ownApData(c.shipped);
        QDir(dataFile(QStringLiteral("Dbs"))).removeRecursively();
        const QString missing = dataFile(QString::fromUtf16(c.missing));
        ui.messages.clear();
        expectEndedWith(kCheckDataFolder + u'\r' + missing + QStringLiteral(" が見つかりません"));
        EXPECT_FALSE(QFileInfo::exists(missing));
    }
}

TEST_F(StartFailure, ADamagedTemplateIsNotCopied)
{
    const QString apData = ownApData({QStringLiteral("Dbs/Lesson$$$.mdb")});
    ASSERT_TRUE(writeFile(apData + QStringLiteral("Dbs/uLocal$$$.mdb"), "not a database at all"));
    expectEndedWith(kCheckDataFolder + u'\r' + apData + QStringLiteral("Dbs/uLocal$$$.mdb はﾃﾞｰﾀｰﾍﾞｰｽﾌｧｲﾙではありません"));
    EXPECT_FALSE(QFileInfo::exists(dataFile(QStringLiteral("Dbs/uLocal.mdb"))));
}

// Copies that cannot be made whole (the disk fills) stop the start, naming the first database
// and the system's reason; neither database is then made and nothing is left beside them.
TEST_F(StartFailure, TemplatesThatCannotBeCopiedWholeLeaveNoDatabase)
{
    {
        const testing_support::FullDisk full(4096);  // room for the lock, not for a database
        expectEndedWith(kCheckDataFolder + u'\r' + dataFile(QStringLiteral("Dbs/Lesson.mdb"))
                        + QStringLiteral(" を作成できません\r") + QString::fromLocal8Bit(std::strerror(EFBIG)));
    }
    EXPECT_TRUE(QDir(dataFile(QStringLiteral("Dbs"))).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
}

// A settings file that cannot be read is never overwritten: a folder stands for it here, as
// the tests run with rights that read every file. The databases the start was copying meanwhile
// leave nothing staged beside their names.
TEST_F(StartFailure, AnUnreadableSettingsFile)
{
    const QString settings = dataFile(QStringLiteral("User.xml"));
    ASSERT_TRUE(writeFile(settings + QStringLiteral("/kept"), "kept"));
    expectEndedWith(QStringLiteral("ﾕｰｻﾞｰ環境ﾌｧｲﾙ(") + settings
                    + QStringLiteral(")を読み込めません\rﾌｧｲﾙとﾌｫﾙﾀﾞの権限を確認して下さい"));
    EXPECT_EQ(contentOf(settings + QStringLiteral("/kept")), "kept");
    EXPECT_EQ(QDir(dataFile(QStringLiteral("Dbs"))).entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden),
              QStringList())
        << "no copy left staged";
}

TEST_F(StartFailure, ADatabaseWithoutTheProgramsTablesIsRefusedAndLeftAsItWas)
{
    for (const QString &name : {QStringLiteral("Dbs/Lesson.mdb"), QStringLiteral("Dbs/uLocal.mdb")}) {
        const QString file = dataFile(name);
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile::remove(file);
        {
            platform::db::Database other;
            ASSERT_TRUE(other.open(file, {platform::db::Route::Local, true, 1}));
            ASSERT_TRUE(other.execute(QStringLiteral("Create Table tb他 (sz他 Text(10))")));
        }
        const QByteArray before = contentOf(file);
        ui.messages.clear();
        expectEndedWith(kCheckDataFolder + u'\r' + file + QStringLiteral(" はこのﾌﾟﾛｸﾞﾗﾑのﾃﾞｰﾀｰﾍﾞｰｽではありません"));
        EXPECT_EQ(contentOf(file), before) << name.toStdString();
        QFile::remove(file);
    }
}

// Every file of the data folder with its bytes, but the diagnostic log, which says why a start
// stopped.
std::map<QString, QByteArray> folderContent(const QString &folder)
{
    std::map<QString, QByteArray> content;
    QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        if (QFileInfo(path).fileName() != u"diagnostic.log")
            content[QDir(folder).relativeFilePath(path)] = contentOf(path);
    }
    return content;
}

// The start's message of a damaged database: the file, then the reason it could not be read.
bool saysDamaged(const QString &message, const QString &file)
{
    return message.startsWith(file + QStringLiteral(" は破損しています\r")) && message.endsWith(QStringLiteral("\rﾊﾞｯｸｱｯﾌﾟから戻して下さい"))
           && !message.contains(QStringLiteral("ではありません"));
}

// A main database emptied or cut short (a failed copy, a full disk, a sync tool) is said to be
// damaged; another program's database or a file that is no database is refused as such; named
// directly or by the data link. The start stops with a message before anything writes to it,
// and no file of the data folder changes.
TEST_F(StartFailure, AMainDatabaseThatIsDamagedOrNotTheProgramsStopsTheStartAndChangesNoFile)
{
    ASSERT_TRUE(start());
    closeMainWindow();
    defaultSettings = QStringLiteral("boLesson:0;");
    const QString own = dataFile(QStringLiteral("Dbs/Zelta.mdb"));
    const QString link = dataFile(QStringLiteral("Dbs/Zelta.udl"));
    const QString elsewhere = programFolder() + QStringLiteral("shared/Zelta.mdb");
    const auto foreignDatabase = [](const QString &path) {
        QFile::remove(path);
        platform::db::Database other;
        return other.open(path, {platform::db::Route::Local, true, 1})
               && other.execute(QStringLiteral("Create Table tb他 (sz他 Text(10))"));
    };
    const auto refused = [](const QString &path) {
        return QStringLiteral("警告:") + path + QStringLiteral(" はこのﾌﾟﾛｸﾞﾗﾑのﾃﾞｰﾀｰﾍﾞｰｽではありません");
    };
    // A copy of the shipped main database cut short, as a full disk or a failed copy leaves it.
    const auto cutShort = [shipped = builtApData(QStringLiteral("Zelta.mdb"))](const QString &path) {
        QFile::remove(path);
        return QFile::copy(shipped, path) && QFile::resize(path, 80000);
    };
    const auto emptied = [](const QString &path) { return writeFile(path, QByteArray()); };
    const QString linkQuestion = link + QStringLiteral("(ﾃﾞ-ﾀ-ﾘﾝｸﾌｧｲﾙ)の設定が正しくありません\rここで再設定しますか\r"
                                                       "尚､再設定後はﾌﾟﾛｸﾞﾗﾑを再起動して下さい");
    const struct {
        const char *name;
        QString database;  // the file the start would open
        std::function<bool(const QString &)> make;
        bool throughLink;
        QString firstMessage;  // "" when the reason is only in the message of the failed open
        bool damaged;          // the first message says the database is damaged
    } cases[] = {
        {"an empty file", own, emptied, false, QString(), true},
        {"a database cut short", own, cutShort, false, QString(), true},
        {"another program's database", own, foreignDatabase, false, refused(own), false},
        {"a file that is no database", own, [](const QString &path) { return writeFile(path, "PK\x03\x04 a zip"); }, false,
         QString(), false},
        {"an empty file named by the data link", elsewhere, emptied, true, QString(), true},
        {"a database cut short named by the data link", elsewhere, cutShort, true, QString(), true},
        {"another program's database named by the data link", elsewhere, foreignDatabase, true, refused(elsewhere), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(own);
        QFile::remove(link);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(c.database).absolutePath()));
        ASSERT_TRUE(c.make(c.database));
        ASSERT_TRUE(!c.throughLink || platform::odbc::DataLink::writeJet(link, c.database));
        const std::map<QString, QByteArray> before = folderContent(dataFolder());
        const QByteArray database = contentOf(c.database);
        ui.messages.clear();
        ui.refuse = true;  // no new connection now
        application.hooks.clear();
        EXPECT_FALSE(start());
        ASSERT_FALSE(ui.messages.empty());
        if (c.damaged) {
            EXPECT_EQ(ui.messages.front().kind, QStringLiteral("警告"));
            EXPECT_TRUE(saysDamaged(ui.messages.front().message, c.database)) << ui.messages.front().message.toStdString();
        } else if (!c.firstMessage.isEmpty()) {
            EXPECT_EQ(ui.messages.front().kind + u':' + ui.messages.front().message, c.firstMessage);
        } else {
            EXPECT_TRUE(ui.messages.front().message.startsWith(QStringLiteral("ﾃﾞｰﾀｰﾍﾞｰｽを開けないので終了します\r")));
        }
        EXPECT_EQ(ui.messages.back().message == linkQuestion, c.throughLink);
        EXPECT_EQ(mainWindow(), nullptr);
        EXPECT_FALSE(anyWindowShown());
        EXPECT_EQ(zClt::instance().oLcDb(), nullptr);
        EXPECT_TRUE(application.hooks.isEmpty()) << "no shut-down step runs";
        EXPECT_EQ(contentOf(c.database), database) << "the main database stays as it was";
        EXPECT_TRUE(folderContent(dataFolder()) == before) << "a file of the data folder changed";
    }
}

// The practice and the local database cut short or with a broken header: the start says the file
// is damaged, not another program's, and leaves it as it was.
TEST_F(StartFailure, APracticeOrLocalDatabaseCutShortIsSaidToBeDamaged)
{
    const struct {
        const char *name;
        std::function<bool(const QString &)> damage;
    } damages[] = {
        {"cut to half", [](const QString &path) { return QFile::resize(path, QFileInfo(path).size() / 2); }},
        {"cut inside its first page", [](const QString &path) { return QFile::resize(path, 2000); }},
        {"its header overwritten",
         [](const QString &path) {
             QFile file(path);
             return file.open(QIODevice::ReadWrite) && file.seek(16) && file.write("\x00\x07\xff\xff", 4) == 4;
         }},
    };
    for (const QString &name : {QStringLiteral("Dbs/Lesson.mdb"), QStringLiteral("Dbs/uLocal.mdb")}) {
        for (const auto &damage : damages) {
            SCOPED_TRACE(name.toStdString() + ": " + damage.name);
            ui.messages.clear();
            ASSERT_TRUE(start());
            closeMainWindow();
            ASSERT_TRUE(damage.damage(dataFile(name)));
            const QByteArray damaged = contentOf(dataFile(name));
            ui.messages.clear();
            application.hooks.clear();
            EXPECT_FALSE(start());
            ASSERT_EQ(ui.messages.size(), 1u) << messageTexts().join(u'|').toStdString();
            EXPECT_TRUE(saysDamaged(ui.messages[0].message, dataFile(name))) << ui.messages[0].message.toStdString();
            EXPECT_EQ(mainWindow(), nullptr);
            EXPECT_TRUE(application.hooks.isEmpty()) << "no shut-down step runs";
            EXPECT_EQ(contentOf(dataFile(name)), damaged);
            ASSERT_TRUE(QFile::remove(dataFile(name)));  // the next start makes it again
        }
    }
}

TEST_F(StartFailure, ADamagedDatabaseEndsTheProgramWithItsReason)
{
    for (const QString &name : {QStringLiteral("Dbs/uLocal.mdb"), QStringLiteral("Dbs/Lesson.mdb")}) {
        ASSERT_TRUE(start());
        closeMainWindow();
        ASSERT_TRUE(writeFile(dataFile(name), "damaged"));
        ui.messages.clear();
        application.hooks.clear();
        EXPECT_FALSE(start());
        ASSERT_EQ(ui.messages.size(), 1u) << name.toStdString();
        EXPECT_TRUE(ui.messages[0].message.startsWith(QStringLiteral("ﾃﾞｰﾀｰﾍﾞｰｽを開けないので終了します\r")));
        EXPECT_TRUE(ui.messages[0].message.contains(name)) << ui.messages[0].message.toStdString();
        EXPECT_EQ(mainWindow(), nullptr);
        EXPECT_FALSE(anyWindowShown());
        EXPECT_EQ(contentOf(dataFile(name)), "damaged");
        ASSERT_TRUE(QFile::remove(dataFile(name)));
    }
}

}  // namespace

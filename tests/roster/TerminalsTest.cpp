// Copies of the program on their data folders, the way an office runs them: each copy is this test
// program running the disabled test below in a process of its own, which holds a person in the
// ledger until the system ends it with a signal. What it leaves is read back from the files.
#include "admin/Bt01.h"
#include "admin/Nt01.h"

#include "windows/batch/Fb10.h"
#include "windows/ledger/Dn12.h"

#include "slip/uDnp.h"

#include "shell/aMDI.h"

#include "documents/editor/uTxm.h"
#include "documents/print/sbRtx.h"

#include "platform/richtext/TxControl.h"
#include "platform/richtext/TxTextEdit.h"
#include "platform/spread/SpreadGrid.h"

#include "data/SqliteConnection.h"
#include "data/zSvr.h"

#include "platform/db/Database.h"

#include "core/Busy.h"
#include "core/Convert.h"
#include "core/Sys.h"
#include "core/yIni.h"

#include "tests/roster/LedgerFixture.h"
#include "tests/roster/ScriptedAnswers.h"
#include "tests/support/RowsText.h"
#include "tests/support/Waits.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <functional>

namespace {

using namespace Qt::StringLiterals;
using shell_testing::contentOf;

const QString kChildTest = u"Terminals.DISABLED_HoldsAPersonUntilTheSystemEndsIt"_s;

class Terminals : public roster_test::LedgerTest {
protected:
    Terminals()
    {
        QDir().mkpath(m_office.path());
        QFile::copy(builtApData(u"Dbs/Lesson$$$.mdb"_s), shared());
    }

    // The practice data as the office's shared database.
    QString shared() const { return m_office.filePath(u"Zelta.mdb"_s); }

    // Opens the person in the ledger and takes it for editing, as a first edit does.
    windows::Dn12 *editPerson(const QString &number)
    {
        auto *ledger = qobject_cast<windows::Dn12 *>(chooseJob(u"個人台帳"_s));
        if (!ledger)
            return nullptr;
        ledger->fnKensaku(number);
        if (!ledger->header().isProtected())
            ledger->header().EdtMd(u"修正"_s);
        return ledger;
    }

    // A statement on the database file, as another terminal runs it; a query's rows on lines,
    // columns joined by "|".
    static QString onFile(const QString &database, const QString &sql)
    {
        platform::db::Database file;
        EXPECT_TRUE(file.open(database, {})) << file.lastError().message.toStdString();
        if (!sql.startsWith(u"Select"_s)) {
            EXPECT_TRUE(file.execute(sql)) << file.lastError().message.toStdString();
            return QString();
        }
        const std::optional<platform::db::ResultSet> rows = file.query(sql);
        EXPECT_TRUE(rows) << file.lastError().message.toStdString();
        return rows ? testing_support::rowsText(*rows) : QString();
    }
    // The terminal that holds the person, read from the database file from outside.
    static QString holder(const QString &database, const QString &number)
    {
        QProcess sqlite;
        sqlite.start(u"sqlite3"_s, {u"-batch"_s, database, u"Select sa排他 From ms個人 Where no個人="_s + number});
        sqlite.waitForFinished(testing_support::waitCeilingMs());
        EXPECT_EQ(sqlite.exitCode(), 0) << sqlite.readAllStandardError().toStdString();
        return QString::fromUtf8(sqlite.readAllStandardOutput()).trimmed();
    }

    // Another copy of the program on the data folder below dataHome (on the practice database,
    // or on mainDatabase), holding person 1001 once its terminal name is known.
    struct Copy {
        std::unique_ptr<QProcess> process = std::make_unique<QProcess>();
        QString terminal;
    };
    // waiting: what holds the copy when the signal comes: "" nothing, "dialog" an operation's
    // dialog, "stubborn" a dialog that refuses to be cancelled, "document" the ledger's document
    // window holding typed text; "start": the copy signals itself as its main window shows, while
    // the start still runs, and holds no one; "rename:<name>": このPCの名前 saved as <name> while the
    // person is held.
    Copy startCopy(const QString &dataHome, const QString &mainDatabase = QString(), const QString &waiting = {})
    {
        Copy copy;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"ZELTA_TEST_DATA_HOME"_s, dataHome);
        environment.insert(u"ZELTA_TEST_MAIN_DATABASE"_s, mainDatabase);
        environment.insert(u"ZELTA_TEST_WAITING"_s, waiting);
        copy.process->setProcessEnvironment(environment);
        copy.process->setProgram(QCoreApplication::applicationFilePath());
        copy.process->setArguments({u"--gtest_filter="_s + kChildTest, u"--gtest_also_run_disabled_tests"_s});
        copy.process->start();
        if (!copy.process->waitForStarted(testing_support::waitCeilingMs()))
            return copy;
        while (copy.terminal.isEmpty() && copy.process->waitForReadyRead(testing_support::waitCeilingMs())) {
            while (copy.process->canReadLine()) {
                const QString line = QString::fromUtf8(copy.process->readLine()).trimmed();
                if (line.startsWith(u"terminal:"_s))
                    copy.terminal = line.mid(9);
            }
        }
        return copy;
    }
    // Sends the signal and waits for the copy to end; true when it ended of itself, passed.
    static bool endCopy(Copy &copy, int signal)
    {
        ::kill(pid_t(copy.process->processId()), signal);
        return copy.process->waitForFinished(testing_support::waitCeilingMs())
               && copy.process->exitStatus() == QProcess::NormalExit && copy.process->exitCode() == 0;
    }

    QTemporaryDir m_office;
    QTemporaryDir m_homes;
};

// A dialog that may refuse to be cancelled, as one that waits for its own button does.
class StubbornDialog final : public QDialog {
public:
    explicit StubbornDialog(bool stubborn) : m_stubborn(stubborn) {}
    void reject() override
    {
        if (!m_stubborn)
            QDialog::reject();
    }

private:
    bool m_stubborn;
};

// Sends the system's request to end to this process as the main window first shows.
class ShownSignal final : public QObject {
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!m_sent && event->type() == QEvent::Show && qobject_cast<shell::aMDI *>(watched)) {
            m_sent = true;
            ::raise(SIGTERM);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_sent = false;
};

// Runs the jobs of the batch window ticked, as F8 does.
void runBatch(admin::Bt01 &window, const QString &job)
{
    for (int row = 1; row <= window.jobs().maxRows(); ++row) {
        if (window.jobs().cellType(1, row) == int(platform::spread::CellType::CheckBox))
            window.jobs().setValue(1, row, std::int32_t(window.jobList()[size_t(row - 1)].caption == job));
    }
    window.fnMenu(2, 1);
}

// Holds the copy until the test has prepared what it is to meet: a line on its input.
void awaitGo()
{
    char line[8];
    [[maybe_unused]] const char *read = std::fgets(line, sizeof line, stdin);
}

// Run only by the tests below, in a program of its own.
TEST_F(Terminals, DISABLED_HoldsAPersonUntilTheSystemEndsIt)
{
    const QString dataHome = qEnvironmentVariable("ZELTA_TEST_DATA_HOME");
    const QString mainDatabase = qEnvironmentVariable("ZELTA_TEST_MAIN_DATABASE");
    const QString waiting = qEnvironmentVariable("ZELTA_TEST_WAITING");
    ASSERT_FALSE(dataHome.isEmpty());
    const auto ready = [] {
        std::printf("terminal:%s\n", qPrintable(Sys::sTrmNm));
        std::fflush(stdout);
    };
    if (waiting == u"start") {
        ShownSignal signal;
        qApp->installEventFilter(&signal);
        qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome));
        ASSERT_TRUE(start());
        qApp->removeEventFilter(&signal);
        ready();
        QApplication::exec();
        return;
    }
    if (mainDatabase.isEmpty()) {
        qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome));
        ASSERT_TRUE(start());
    } else {
        ASSERT_TRUE(startOn(dataHome, mainDatabase));
    }
    if (waiting == u"batch") {
        // 自動発番更新 runs into another terminal's write on the main database, and would wait for
        // it far longer than the end of work allows.
        auto *file = dynamic_cast<data::SqliteConnection *>(zSvr::instance().connection().get());
        ASSERT_NE(file, nullptr);
        file->database().setBusyTimeout(3600);
        auto *batch = qobject_cast<admin::Bt01 *>(chooseJob(u"一括"_s));
        ASSERT_NE(batch, nullptr);
        QTimer::singleShot(0, testing_support::testScope(), [batch, ready] {
            ready();
            awaitGo();
            runBatch(*batch, u"自動発番更新"_s);
        });
        QApplication::exec();
        return;
    }
    if (waiting == u"stuck") {
        // An operation that never comes to a safe point, the windows in use below it.
        QTimer::singleShot(0, testing_support::testScope(), [this, ready] {
            const Sys::CommandBusyScope busy;
            auto *batch = qobject_cast<admin::Bt01 *>(chooseJob(u"一括"_s));
            ready();
            awaitGo();
            QEventLoop never;
            never.exec();
            batch->jobs().setValue(1, 1, std::int32_t(0));
        });
        QApplication::exec();
        return;
    }
    windows::Dn12 *ledger = editPerson(u"1001"_s);
    ASSERT_NE(ledger, nullptr);
    ASSERT_FALSE(ledger->header().isProtected());
    if (waiting.isEmpty()) {
        ready();
    } else if (waiting.startsWith(u"rename:"_s)) {
        auto *settings = qobject_cast<admin::Nt01 *>(chooseJob(u"ﾃﾞ-ﾀ-ﾍﾞ-ｽ設定"_s));
        ASSERT_NE(settings, nullptr);
        settings->terminalName().setText(waiting.mid(7));
        ASSERT_TRUE(settings->GetData()) << messageTexts().join(u'|').toStdString();
        ready();
    } else if (waiting == u"document") {
        ledger->header().SetText(u"sz補足"_s, u"入力中"_s);
        testing_support::whenModalShown<documents::sbRtx>([this, ready](documents::sbRtx &separate) {
            separate.editor()->control()->setSelStart(0);
            QTest::keyClicks(separate.editor()->control()->editor(), u"draft"_s);
            // From now on no one answers a question, as when the user has gone.
            ui.whileShown = [] {
                QEventLoop unanswered;
                unanswered.exec();
            };
            ready();
        });
        QTimer::singleShot(0, testing_support::testScope(), [ledger] { ledger->fnMenu(3, 7); });
    } else {
        // An operation waits on a dialog when the signal comes, and stores a setting after it.
        QTimer::singleShot(0, testing_support::testScope(), [ready, waiting] {
            StubbornDialog dialog(waiting == u"stubborn");
            QTimer::singleShot(0, &dialog, ready);
            dialog.exec();
            core::yIni &settings = core::yIni::instance();
            settings.GetGtx(u"試験"_s);
            settings.SetVal(u"saAfterTheDialog"_s, u"stored"_s);
            settings.SetGtx();
        });
    }
    QApplication::exec();
}

// Two data folders on one computer and one database lock as two terminals: the second is shown
// the person the first holds read-only, naming the first, and takes it once the first has ended.
TEST_F(Terminals, TwoDataFoldersOnOneDatabaseLockAsTwoTerminals)
{
    Copy first = startCopy(m_homes.filePath(u"A"_s), shared());
    ASSERT_FALSE(first.terminal.isEmpty()) << "the first copy did not start";
    EXPECT_EQ(holder(shared(), u"1001"_s), first.terminal);

    ASSERT_TRUE(startOn(m_homes.filePath(u"B"_s), shared()));
    EXPECT_NE(Sys::sTrmNm, first.terminal);
    windows::Dn12 *ledger = editPerson(u"1001"_s);
    ASSERT_NE(ledger, nullptr);
    EXPECT_TRUE(ledger->header().isProtected());
    EXPECT_TRUE(panelTexts().join(u'|').contains(u"他のＰＣ("_s + first.terminal + u")で編集中"_s))
        << panelTexts().join(u'|').toStdString();
    EXPECT_EQ(holder(shared(), u"1001"_s), first.terminal);

    ASSERT_TRUE(endCopy(first, SIGTERM));
    EXPECT_EQ(holder(shared(), u"1001"_s), QString()) << "the first copy let the person go as it ended";
    editPerson(u"1001"_s);
    EXPECT_FALSE(ledger->header().isProtected());
    EXPECT_EQ(holder(shared(), u"1001"_s), Sys::sTrmNm);
}

// A copy killed outright while editing (SIGKILL: nothing of it runs) leaves its person held; its
// next start on the same data folder lets it go and says so, and leaves another terminal's alone.
TEST_F(Terminals, ALockOfACopyKilledWhileEditingIsLetGoAtItsNextStart)
{
    {
        platform::db::Database other;
        ASSERT_TRUE(other.open(shared(), {}));
        ASSERT_TRUE(other.execute(u"Update ms個人 Set sa排他='PC-OTHER' Where no個人=1002"_s));
    }
    const QString dataHome = m_homes.filePath(u"killed"_s);
    Copy copy = startCopy(dataHome, shared());
    ASSERT_FALSE(copy.terminal.isEmpty()) << "the copy did not start";
    EXPECT_FALSE(endCopy(copy, SIGKILL));
    ASSERT_EQ(holder(shared(), u"1001"_s), copy.terminal) << "the killed copy let nothing go";

    ASSERT_TRUE(startOn(dataHome, shared()));
    EXPECT_EQ(Sys::sTrmNm, copy.terminal);
    EXPECT_EQ(holder(shared(), u"1001"_s), QString());
    EXPECT_EQ(holder(shared(), u"1002"_s), u"PC-OTHER"_s);
    EXPECT_TRUE(messageTexts().join(u'|').contains(u"ﾛｯｸを解除しました\r端末名 "_s + copy.terminal + u":\r個人 1001\r"_s))
        << messageTexts().join(u'|').toStdString();
    editPerson(u"1001"_s);
    EXPECT_EQ(holder(shared(), u"1001"_s), copy.terminal) << "taken again by the same terminal";
}

// The system ends the program (a shutdown or logout: SIGTERM; the session gone: SIGHUP): the end
// of work runs, so the settings file is written and no person stays held. A dialog open at that
// moment is cancelled first and the operation that opened it finishes before the end runs; one
// that will not be cancelled is waited for a while only; a window holding typed text asks no one.
TEST_F(Terminals, TheSystemsSignalToEndRunsTheEndOfWork)
{
    const struct {
        const char *name;
        int signal;
        QString waiting;
        bool afterTheDialog;  // the operation that waited on a dialog went on to its end
    } cases[] = {
        {"SIGTERM", SIGTERM, {}, false},
        {"SIGHUP", SIGHUP, {}, false},
        {"SIGTERM over a dialog", SIGTERM, u"dialog"_s, true},
        {"SIGTERM over a dialog that will not close", SIGTERM, u"stubborn"_s, false},
        {"SIGTERM over typed text in the document window", SIGTERM, u"document"_s, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString dataHome = m_homes.filePath(QString::fromLatin1(c.name));
        Copy copy = startCopy(dataHome, QString(), c.waiting);
        ASSERT_FALSE(copy.terminal.isEmpty()) << "the copy did not start";
        const QString folder = dataHome + u"/pcVeskar/Zelta/"_s;
        ASSERT_EQ(holder(folder + u"Dbs/Lesson.mdb"_s, u"1001"_s), copy.terminal);
        ASSERT_TRUE(endCopy(copy, c.signal)) << copy.process->readAllStandardError().right(2000).toStdString();
        const QByteArray settings = contentOf(folder + u"User.xml"_s);
        EXPECT_TRUE(settings.startsWith("<?xml")) << "User.xml is written";
        EXPECT_EQ(settings.contains("<saAfterTheDialog>stored</saAfterTheDialog>"), c.afterTheDialog);
        EXPECT_EQ(holder(folder + u"Dbs/Lesson.mdb"_s, u"1001"_s), QString()) << "no person stays held";
        EXPECT_FALSE(QFileInfo::exists(folder + u"Zelta.lock"_s)) << "the data folder is free again";
    }
}

// The request while an operation runs never takes its windows from under it: a batch waiting on
// another terminal's write gives the wait up, rolls back, says so in its log and the program
// ends; an operation that does not stop is let be, and past the end's deadline the program keeps
// its settings, frees its data folder and ends where it stands. Either way the main database
// is whole and unchanged.
TEST_F(Terminals, TheSystemsSignalNeverEndsTheProgramUnderARunningOperation)
{
    const struct {
        const char *name;
        QString waiting;
        QString logged;  // the batch's last line in the local log, when it got to say one
    } cases[] = {
        {"a batch waiting on another terminal's write", u"batch"_s, u"ｴﾗ-発生により自動発番更新を中断しました"_s},
        {"an operation that does not stop", u"stuck"_s, QString()},
    };
    const QString counters = u"Select sk伝票, no伝票 From ka伝票 Order By sk伝票"_s;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString before = onFile(shared(), counters);
        const QString dataHome = m_homes.filePath(QString::fromLatin1(c.name));
        Copy copy = startCopy(dataHome, shared(), c.waiting);
        ASSERT_FALSE(copy.terminal.isEmpty()) << "the copy did not start";
        // Another terminal's write under way on the main database, then the copy goes on.
        QProcess other;
        other.start(u"sqlite3"_s, {u"-batch"_s, shared()});
        ASSERT_TRUE(other.waitForStarted(testing_support::waitCeilingMs()));
        other.write("BEGIN IMMEDIATE;\nDelete From ka伝票;\nSelect 'held';\n");
        ASSERT_TRUE(other.waitForReadyRead(testing_support::waitCeilingMs()));
        ASSERT_EQ(other.readAllStandardOutput().trimmed(), "held");
        copy.process->write("go\n");
        ASSERT_TRUE(copy.process->waitForBytesWritten(testing_support::waitCeilingMs()));
        const bool ended = endCopy(copy, SIGTERM);
        const QByteArray errors = copy.process->readAllStandardError();
        EXPECT_TRUE(ended) << errors.right(3000).toStdString();
        EXPECT_FALSE(errors.contains("Sanitizer")) << errors.right(3000).toStdString();

        other.write("ROLLBACK;\n.quit\n");
        other.closeWriteChannel();
        ASSERT_TRUE(other.waitForFinished(testing_support::waitCeilingMs()));
        EXPECT_EQ(shell_testing::integrityOf(shared()), u"ok"_s);
        EXPECT_EQ(onFile(shared(), counters), before) << "the counters are as they were";

        const QString folder = dataHome + u"/pcVeskar/Zelta/"_s;
        EXPECT_TRUE(contentOf(folder + u"User.xml"_s).startsWith("<?xml")) << "User.xml is written";
        EXPECT_FALSE(QFileInfo::exists(folder + u"Zelta.lock"_s)) << "the data folder is free again";
        if (!c.logged.isEmpty()) {
            EXPECT_TRUE(onFile(folder + u"Dbs/uLocal.mdb"_s, u"Select sMsg From zLog"_s).contains(c.logged));
        }
    }
}

// The request can come as soon as the program can be seen, while its start still runs: the start
// finishes, then the end of work runs as above.
TEST_F(Terminals, TheSystemsSignalWhileTheStartRunsWaitsForItsEnd)
{
    const QString dataHome = m_homes.filePath(u"starting"_s);
    Copy copy = startCopy(dataHome, QString(), u"start"_s);
    ASSERT_TRUE(copy.process->state() == QProcess::NotRunning
                || copy.process->waitForFinished(testing_support::waitCeilingMs()))
        << "the copy did not end";
    ASSERT_EQ(copy.process->exitStatus(), QProcess::NormalExit) << "the signal killed the copy outright";
    EXPECT_EQ(copy.process->exitCode(), 0) << copy.process->readAllStandardError().right(2000).toStdString();
    EXPECT_FALSE(copy.terminal.isEmpty()) << "the start finished";
    const QString folder = dataHome + u"/pcVeskar/Zelta/"_s;
    EXPECT_TRUE(contentOf(folder + u"User.xml"_s).startsWith("<?xml")) << "User.xml is written";
    EXPECT_FALSE(QFileInfo::exists(folder + u"Zelta.lock"_s)) << "the data folder is free again";
}

// A data folder's locks are its own whatever became of its name, its computer or its database:
// a copy killed outright (SIGKILL) while holding person 1001 after a change of the folder's
// terminal name, of the computer's name or of its database leaves the person free after the
// folder's next start, which says so. A start never lets go of a lock a running copy holds: not
// from a copy of its folder made at the same path on another computer (which is found to be a
// copy, and given a name of its own), nor after the running copy's lock file was deleted.
TEST_F(Terminals, AStartLetsGoOfEveryLockItsFolderLeftAndOfNoneARunningCopyHolds)
{
    enum class Change { Renamed, ComputerRenamed, DatabaseSwitched, CopiedToTheSamePathElsewhere, LockFileRemoved };
    const struct {
        const char *name;
        Change change;
        bool starts;    // the next start on the folder (or on its copy)
        bool released;  // person 1001 is free after it
    } cases[] = {
        {"このPCの名前 changed while holding, then killed", Change::Renamed, true, true},
        {"the computer renamed after a copy was killed", Change::ComputerRenamed, true, true},
        {"the data link switched to another database, then killed", Change::DatabaseSwitched, true, true},
        {"a copy of the running folder at its path on another computer", Change::CopiedToTheSamePathElsewhere, true, false},
        {"the running copy's Zelta.lock deleted", Change::LockFileRemoved, false, false},
    };
    const QString other = m_office.filePath(u"Other.mdb"_s);
    ASSERT_TRUE(QFile::copy(builtApData(u"Dbs/Lesson$$$.mdb"_s), other));
    const QString movedOrCopied = u"ﾌｫﾙﾀﾞを移動したのであれば｢はい｣"_s;
    // The user knows the copy for a copy; every other question is agreed to.
    ui.whileShown = [this, movedOrCopied] { ui.refuse = ui.messages.back().message.contains(movedOrCopied); };
    int i = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        onFile(shared(), u"Update ms個人 Set sa排他=''"_s);
        const QString home = m_homes.filePath(QStringLiteral("folder%1").arg(++i));
        const QString renamed = QStringLiteral("受付%1").arg(i);
        Copy copy = startCopy(home, shared(), c.change == Change::Renamed ? u"rename:"_s + renamed : QString());
        ASSERT_FALSE(copy.terminal.isEmpty()) << "the copy did not start";
        ASSERT_EQ(holder(shared(), u"1001"_s), copy.terminal);
        const QString folder = home + u"/pcVeskar/Zelta/"_s;
        QString startHome = home, startDatabase = shared();
        switch (c.change) {
        case Change::Renamed:
            EXPECT_FALSE(endCopy(copy, SIGKILL));
            break;
        case Change::ComputerRenamed: {
            EXPECT_FALSE(endCopy(copy, SIGKILL));
            onFile(folder + u"Dbs/uLocal.mdb"_s, u"Update ka共有 Set sa端末PC = 'OLD-HOST'"_s);
            QByteArray lock = contentOf(folder + u"Zelta.lock"_s);
            lock.replace('\n' + QSysInfo::machineHostName().toUtf8() + '\n', "\nOLD-HOST\n");
            QFile file(folder + u"Zelta.lock"_s);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(lock) == lock.size());
            break;
        }
        case Change::DatabaseSwitched:
            EXPECT_FALSE(endCopy(copy, SIGKILL));
            startDatabase = other;
            break;
        case Change::CopiedToTheSamePathElsewhere: {
            // The folder as another computer of the same name finds it at the same path: its
            // copy, which keeps that path as its own.
            startHome = home + u"-copy"_s;
            ASSERT_TRUE(QDir().mkpath(startHome + u"/pcVeskar"_s));
            ASSERT_EQ(QProcess::execute(u"cp"_s, {u"-a"_s, folder, startHome + u"/pcVeskar/Zelta"_s}), 0);
            onFile(startHome + u"/pcVeskar/Zelta/Dbs/uLocal.mdb"_s,
                   u"Update ka共有 Set sm端末場所 = '"_s + QFileInfo(startHome + u"/pcVeskar/Zelta"_s).canonicalFilePath() +
                       u"'"_s);
            break;
        }
        case Change::LockFileRemoved:
            ASSERT_TRUE(QFile::remove(folder + u"Zelta.lock"_s));
            break;
        }
        ui.messages.clear();
        EXPECT_EQ(startOn(startHome, startDatabase), c.starts) << messageTexts().join(u'|').toStdString();
        const QString said = messageTexts().join(u'|');
        EXPECT_EQ(holder(shared(), u"1001"_s), c.released ? QString() : copy.terminal) << said.toStdString();
        if (c.released) {
            EXPECT_TRUE(said.contains(u"ﾛｯｸを解除しました"_s) && said.contains(u"個人 1001"_s)) << said.toStdString();
            EXPECT_FALSE(said.contains(movedOrCopied)) << "the folder was neither moved nor copied";
        }
        switch (c.change) {
        case Change::Renamed:
            EXPECT_EQ(Sys::sTrmNm, renamed);
            break;
        case Change::ComputerRenamed:
            EXPECT_EQ(Sys::sTrmNm, copy.terminal);
            break;
        case Change::DatabaseSwitched:
            EXPECT_TRUE(said.contains(shared())) << "names the database the lock was on: " << said.toStdString();
            break;
        case Change::CopiedToTheSamePathElsewhere:
            EXPECT_NE(Sys::sTrmNm, copy.terminal);
            EXPECT_TRUE(said.contains(movedOrCopied)) << said.toStdString();
            break;
        case Change::LockFileRemoved:
            EXPECT_TRUE(said.contains(u"は既に起動しています"_s)) << said.toStdString();
            break;
        }
        if (c.starts)
            closeMainWindow();
        if (copy.process->state() != QProcess::NotRunning) {
            EXPECT_TRUE(endCopy(copy, SIGTERM));
        }
    }
}

// A batch that changes persons changes nothing while a person is held for editing, by another
// terminal or by a window of this program (which would save last year's flags over the new
// ones), and names the person and who holds it; once no one holds a person it runs.
TEST_F(Terminals, NoBatchChangesAnythingWhileAPersonIsHeld)
{
    const struct {
        const char *job;
        std::function<void()> run;
        QString state;  // what the job would change, read from the file
    } jobs[] = {
        {"年次更新",
         [this] {
             roster_testing::ScriptedInput year({u"2040"_s});
             qobject_cast<windows::Fb10 *>(chooseJob(u"年次更新"_s))->fnMenu(5, 1);
         },
         u"Select (Select Count(*) From tb賀状履歴 Where nk年次=2040), Sum(bo年賀), Sum(bo中元), Sum(bo喪中) From ms個人"_s},
        {"過去削除",
         [this] {
             roster_testing::ScriptedInput year({u"2022"_s});
             qobject_cast<windows::Fb10 *>(chooseJob(u"年次更新"_s))->fnMenu(6, 1);
         },
         u"Select Count(*) From tb賀状履歴 Where nk年次=2022"_s},
        {"自動発番更新", [this] { runBatch(*qobject_cast<admin::Bt01 *>(chooseJob(u"一括"_s)), u"自動発番更新"_s); },
         u"Select no伝票 From ka伝票 Where sk伝票='ms個人'"_s},
        {"Null Check", [this] { runBatch(*qobject_cast<admin::Bt01 *>(chooseJob(u"一括"_s)), u"Null Check"_s); },
         u"Select Count(*) From ms個人 Where sz補足 Is Null"_s},
    };
    // Something for each job to change.
    const auto prepare = [this] {
        for (const QString &sql : {u"Update ms個人 Set bo年賀=2 Where no個人=1002"_s, u"Delete From tb賀状履歴 Where nk年次=2040"_s,
                                   u"Insert Into tb賀状履歴 (nk年次, no個人) Select 2022, no個人 From ms個人 Where no個人 Not In"
                                   " (Select no個人 From tb賀状履歴 Where nk年次=2022)"_s,
                                   u"Update ka伝票 Set no伝票=99999 Where sk伝票='ms個人'"_s,
                                   u"Update ms個人 Set sz補足=Null Where no個人=1003"_s})
            onFile(shared(), sql);
    };
    Copy other = startCopy(m_homes.filePath(u"other"_s), shared());
    ASSERT_FALSE(other.terminal.isEmpty()) << "the other terminal did not start";
    ASSERT_TRUE(startOn(m_homes.filePath(u"here"_s), shared()));
    const QString person = onFile(shared(), u"Select sz個人 From ms個人 Where no個人=1001"_s);
    for (const bool heldHere : {false, true}) {
        if (heldHere) {
            ASSERT_TRUE(endCopy(other, SIGTERM));
            ASSERT_NE(editPerson(u"1001"_s), nullptr);
            ASSERT_EQ(holder(shared(), u"1001"_s), Sys::sTrmNm);
        }
        for (const auto &job : jobs) {
            SCOPED_TRACE(std::string(job.job) + (heldHere ? " held by a window here" : " held by another terminal"));
            prepare();
            const QString before = onFile(shared(), job.state);
            ui.messages.clear();
            job.run();
            EXPECT_EQ(onFile(shared(), job.state), before) << "nothing changed";
            const QString said = messageTexts().join(u'|');
            EXPECT_TRUE(said.contains(u"個人 1001 "_s + person)) << said.toStdString();
            EXPECT_TRUE(said.contains(heldHere ? u"このPC("_s + Sys::sTrmNm : u"他のPC("_s + other.terminal)) << said.toStdString();
            EXPECT_FALSE(zSvr::instance().connection()->inTransaction());
        }
    }
    // Let go, the person is changed by every job.
    closeMainWindow();
    ASSERT_TRUE(startOn(m_homes.filePath(u"here"_s), shared()));
    for (const auto &job : jobs) {
        SCOPED_TRACE(std::string(job.job) + " with no one holding a person");
        prepare();
        const QString before = onFile(shared(), job.state);
        job.run();
        EXPECT_NE(onFile(shared(), job.state), before);
    }
}

}  // namespace

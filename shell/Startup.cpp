#include "shell/Startup.h"

#include "data/ProgramDatabase.h"
#include "data/SqliteConnection.h"
#include "data/SysData.h"
#include "data/zClt.h"
#include "data/zSvr.h"
#include "services/CommonServicesImpl.h"

#include "platform/db/Database.h"
#include "platform/db/DatabaseFile.h"
#include "platform/db/Transaction.h"

#include "core/Convert.h"
#include "core/DiagnosticLog.h"
#include "core/Messages.h"
#include "core/Sys.h"
#include "core/UiHost.h"
#include "core/WholeFile.h"
#include "core/yIni.h"
#include "shell/Application.h"
#include "shell/DataFolder.h"
#include "shell/DatabaseChange.h"
#include "shell/Fld.h"
#include "shell/LeftLocks.h"
#include "shell/MainWindowPosition.h"
#include "shell/Shutdown.h"
#include "shell/Steps.h"
#include "shell/SyncDialog.h"
#include "shell/TerminalName.h"
#include "shell/TerminationSignals.h"
#include "shell/aJob.h"
#include "shell/aMDI.h"
#include "shell/aStr.h"
#include "shell/sbWait.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QTemporaryFile>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>

#include <unistd.h>

namespace Sys {
namespace {

const QString kCheckDataFolder = QStringLiteral("ﾕｰｻﾞｰﾃﾞｰﾀｰﾌｫﾙﾀﾞの指定(UserData.ini)を確認して下さい");

// Whether this run's start has finished: a request to end waits for it.
bool started = false;

// Start-up's own messages. The caption is left to the program's name.
void notice(const QString &text)
{
    syMsgBox(QStringLiteral("警告:") + text, nullptr, QString());
}

QString exeNameOf(const QString &programFile)
{
    QString name = QFileInfo(programFile).completeBaseName();
    if (name.right(3).toLower() == u"_dv")
        name.chop(3);
    return name;
}

// A database's template: in the data folder's Dbs, or else in the one the program brings.
QString templateOf(const QString &name)
{
    const QString file = name + QStringLiteral("$$$.mdb");
    for (const QString &folder : {sUsrFld + QStringLiteral("Dbs/"), sApFld + QStringLiteral("Dbs/")}) {
        if (QFileInfo(folder + file).isFile())
            return folder + file;
    }
    return QString();
}

// Says why a database file (or a template) is not one the program can use; false when it is,
// and then opened (when given) receives the connection that checked it.
bool refused(const QString &file, data::DatabaseKind kind, std::shared_ptr<data::SqliteConnection> *opened = nullptr)
{
    const data::DatabaseCheck check = data::checkProgramDatabase(file, kind, opened);
    if (check.isProgram())
        return false;
    // Another program's database may be the data folder's choice; a damaged one is only itself.
    const bool foreign = check.verdict == data::DatabaseCheck::Verdict::Foreign;
    notice((foreign ? kCheckDataFolder + u'\r' : QString()) + data::refusalText(file, check));
    return true;
}

// A database that could not be made from its template: said with the system's reason, when there
// is one, and kept in the log. False.
bool notCopied(const core::WriteFailure &failure)
{
    if (!failure.reason.isEmpty())
        core::DiagnosticLog::write(QStringLiteral("Sys"), QStringLiteral("provideDatabase"), failure.message());
    notice(kCheckDataFolder + u'\r' + failure.file + QStringLiteral(" を作成できません")
           + (failure.reason.isEmpty() ? QString() : u'\r' + failure.reason));
    return false;
}

// A database of the data folder, copied from its template (staged in copies) when it is missing
// or empty (a copy that never got its bytes). A template that is not the program's database is
// never copied: the copy would stay and fail every later start. A database that is another
// program's or damaged is refused before anything writes to it; one that is the program's stays
// open in checked, for its use.
bool provideDatabase(const QString &name, data::DatabaseKind databaseKind,
                     std::shared_ptr<data::SqliteConnection> &checked, core::CopySet &copies)
{
    using platform::db::DatabaseFileKind;
    const QString file = sUsrFld + QStringLiteral("Dbs/") + name + QStringLiteral(".mdb");
    const DatabaseFileKind kind = platform::db::databaseFileKind(file);
    if (kind == DatabaseFileKind::Empty && !QFile::remove(file)) {
        notice(kCheckDataFolder + u'\r' + file + QStringLiteral(" を作成できません"));
        return false;
    }
    if (kind == DatabaseFileKind::SQLite && refused(file, databaseKind, &checked))
        return false;
    if (kind != DatabaseFileKind::Missing && kind != DatabaseFileKind::Empty)
        return true;
    const QString source = templateOf(name);
    if (source.isEmpty()) {
        notice(kCheckDataFolder + u'\r' + file + QStringLiteral(" が見つかりません"));
        return false;
    }
    if (platform::db::databaseFileKind(source) != DatabaseFileKind::SQLite) {
        notice(kCheckDataFolder + u'\r' + source + QStringLiteral(" はﾃﾞｰﾀｰﾍﾞｰｽﾌｧｲﾙではありません"));
        return false;
    }
    if (refused(source, databaseKind))
        return false;
    const QString folder = sUsrFld + QStringLiteral("Dbs");
    const bool madeFolder = !QFileInfo::exists(folder);
    core::WriteFailure failure{file, {}};
    if (!QDir().mkpath(folder))
        return notCopied(failure);
    if (madeFolder)
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return copies.add(source, file, failure) || notCopied(failure);
}

// The databases copied from their templates take their names once the copies are on the disk.
bool placeDatabases(core::CopySet &copies)
{
    core::WriteFailure failure;
    return copies.finish(failure) || notCopied(failure);
}

// A data folder where nothing can be written loses the settings and the window position at
// the end: the user hears of it at the start.
void checkWritable(const QString &folder)
{
    QTemporaryFile probe(folder + QStringLiteral("XXXXXX.tmp"));
    if (probe.open())
        return;
    notice(QStringLiteral("ﾕｰｻﾞｰﾃﾞｰﾀｰﾌｫﾙﾀﾞ(") + folder
           + QStringLiteral(")に書き込めません\r設定と画面の位置は保存されません\rﾌｫﾙﾀﾞの権限を確認して下さい"));
}

// One copy of the program per data folder: copies on one folder share its terminal name, under
// which records are held for editing, so that each would overwrite the other's edits unwarned.
// False, after saying so, while another copy runs. A lock left on this computer by a copy that
// no longer runs (a crash) is taken over, also when the computer was renamed since; one left by
// another computer (a copy on a shared folder) only when the user agrees, as a network file
// system may not pass a lock between computers. A lock that cannot be taken at all
// (a full disk, a folder or another account's file in its place) would keep no second copy out:
// the start stops with the folder and the reason.
bool lockDataFolder(std::unique_ptr<shell::DataFolder> &held)
{
    using State = shell::DataFolder::State;
    auto lock = std::make_unique<shell::DataFolder>(sUsrFld, sUsrFld + sExeNm + QStringLiteral(".lock"));
    const auto unavailable = [&lock] {
        notice(QStringLiteral("ﾕｰｻﾞｰﾃﾞｰﾀｰﾌｫﾙﾀﾞ(") + sUsrFld + QStringLiteral(")のﾛｯｸを取れないので起動できません\r")
               + lock->failure() + QStringLiteral("\rﾛｯｸがないと、同じﾌｫﾙﾀﾞで二つ目の ") + sExeNm
               + QStringLiteral(" が起動して互いの保存を上書きします"));
        return false;
    };
    const State state = lock->acquire();
    const shell::DataFolder::Holder holder = lock->holder();
    const bool elsewhere = shell::DataFolder::elsewhere(holder);
    switch (state) {
    case State::Held:
        held = std::move(lock);
        return true;
    case State::Unavailable:
        return unavailable();
    case State::HeldElsewhere:
        notice(sExeNm + QStringLiteral(" は既に起動しています\r同じﾕｰｻﾞｰﾃﾞｰﾀｰﾌｫﾙﾀﾞ(") + sUsrFld
               + QStringLiteral(")で二つ目は起動できません")
               + (elsewhere ? QStringLiteral("\rｺﾝﾋﾟｭｰﾀｰ ") + holder.host + QStringLiteral(" で起動中です") : QString()));
        return false;
    case State::Left:
        break;
    }
    bool refused = false;
    syMsgBox(QStringLiteral("問合:ﾕｰｻﾞｰﾃﾞｰﾀｰﾌｫﾙﾀﾞ(") + sUsrFld + QStringLiteral(")にｺﾝﾋﾟｭｰﾀｰ ") + holder.host + QStringLiteral(" の ")
                 + sExeNm + QStringLiteral("(ﾌﾟﾛｾｽ ") + holder.pid
                 + QStringLiteral(")のﾛｯｸが残っていますが、そのﾌﾟﾛｸﾞﾗﾑは動いていません\r") + holder.host + QStringLiteral(" で ")
                 + sExeNm + QStringLiteral(" が起動していなければ、ﾛｯｸを引き継いで起動します\r引き継ぎますか"),
             &refused, QString());
    if (refused)
        return false;
    if (!lock->takeOver())
        return unavailable();
    held = std::move(lock);
    return true;
}

// The settings: a missing file is made for its owner alone; a damaged one is set aside and
// the start goes on with the defaults, saying where the damaged file was kept.
bool loadSettings()
{
    const QString settingsFile = sUsrFld + QStringLiteral("User.xml");
    const bool existed = QFileInfo::exists(settingsFile);
    core::yIni &settings = core::yIni::instance();
    bool settingsRead = false;
    settings.GetTxt(settingsFile, &settingsRead);
    // Settings that cannot be read are never overwritten: the program ends before it could.
    if (!settingsRead) {
        notice(QStringLiteral("ﾕｰｻﾞｰ環境ﾌｧｲﾙ(") + settingsFile
               + QStringLiteral(")を読み込めません\rﾌｧｲﾙとﾌｫﾙﾀﾞの権限を確認して下さい"));
        return false;
    }
    if (!existed)
        QFile::setPermissions(settings.fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (settings.loadedDamaged()) {
        const QString kept = settings.damagedCopy();
        syMsgBox(QStringLiteral("情報:ﾕｰｻﾞｰ環境ﾌｧｲﾙ(") + settingsFile + QStringLiteral(")が破損しているので、初期設定で起動します\r")
                     + (kept.isEmpty() ? QStringLiteral("破損したﾌｧｲﾙは書き換えずに残します")
                                       : QStringLiteral("破損したﾌｧｲﾙは ") + kept + QStringLiteral(" に保存しました")),
                 nullptr, QString());
    }
    return true;
}

// Passes everything to the user interface installed before it, noting whether a message was
// shown meanwhile.
class MessageWatch final : public UiHost {
public:
    MessageWatch() : m_host(uiHost()) { setUiHost(this); }
    ~MessageWatch() override { setUiHost(&m_host); }
    MessageWatch(const MessageWatch &) = delete;
    MessageWatch &operator=(const MessageWatch &) = delete;

    bool messageShown() const { return m_shown; }

    void refreshBusy(bool busy) override { m_host.refreshBusy(busy); }
    bool showMessage(const MessageRequest &request) override
    {
        m_shown = true;
        return m_host.showMessage(request);
    }
    void playSound(const QString &path) override { m_host.playSound(path); }
    void panelText(const QString &text, int kind) override { m_host.panelText(text, kind); }
    void progress(int value, std::optional<int> maximum) override { m_host.progress(value, maximum); }
    void setClipboardText(const QString &text) override { m_host.setClipboardText(text); }
    QString clipboardText() const override { return m_host.clipboardText(); }

private:
    UiHost &m_host;
    bool m_shown = false;
};

// Opens a database; a failure ends the program. The services explain the failures they know;
// for any other the user learns here why the program ends, with the reason they reported.
bool opened(const std::function<void(bool &failed)> &open)
{
    const MessageWatch watch;
    bool failed = false;
    open(failed);
    if (failed && !watch.messageShown()) {
        const QStringList reports = core::DiagnosticLog::recent();
        notice(QStringLiteral("ﾃﾞｰﾀｰﾍﾞｰｽを開けないので終了します\r")
               + (reports.isEmpty() ? QString() : reports.last().section(u'\t', 3)));
    }
    return !failed;
}

// Holds the data folder's lock as long as the main window lives.
class HeldLock final : public QObject {
public:
    HeldLock(std::unique_ptr<shell::DataFolder> lock, QObject *owner) : QObject(owner), m_lock(std::move(lock)) {}

private:
    std::unique_ptr<shell::DataFolder> m_lock;
};

QPointer<HeldLock> heldLock;

// The end while an operation still runs below: what can be kept without touching its windows
// or its databases, then the process ends at once.
[[noreturn]] void endUnderOperation()
{
    core::DiagnosticLog::write(QStringLiteral("Sys"), QStringLiteral("endWhenIdle"),
                               QStringLiteral("an operation was still running when the program had to end"));
    EndSession();
    delete heldLock.data();
    std::fflush(nullptr);
    ::_exit(0);
}

// The system's request to end (SIGTERM, SIGHUP) is carried out once no operation is under way,
// so that no database closes and no window goes under one: an open dialog is answered as
// cancelled (the operation that opened it then finishes), a running operation is asked to stop
// at its next safe point or let run to its end, and a wait for another terminal's lock gives up.
// Then the end of the session runs and the program quits. Nothing asks any more (no one may be
// there to answer). A dialog that will not end is not waited for past the deadline: the end then
// keeps its databases and writes only the settings. An operation still running at the deadline
// is never returned to: the settings are kept, the data folder freed and the program ends where
// it stands, its windows untouched (the engine undoes an unfinished transaction at the next
// open). A request while the start still runs waits for its end the same way.
void endWhenIdle(QObject *context, const QDeadlineTimer &deadline, const QPointer<QWidget> &refused = {})
{
    Sys::askOperationsToStop();
    if (shell::aMDI *main = shell::aMDI::instance())
        main->endWithoutQuestions();
    QWidget *modal = QApplication::activeModalWidget();
    if (modal && modal != refused && !deadline.hasExpired()) {
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
        const QPointer<QWidget> asked = modal;
        QTimer::singleShot(0, context, [context, deadline, asked] { endWhenIdle(context, deadline, asked); });
        return;
    }
    const bool running = Sys::operationRunning();
    if ((modal || running || bBusy || !started) && !deadline.hasExpired()) {
        QTimer::singleShot(100, context, [context, deadline, refused] { endWhenIdle(context, deadline, refused); });
        return;
    }
    if (running)
        endUnderOperation();
    EndSession();
    // A dialog that would not close refuses a quit as well: its loop is left without asking it.
    if (modal)
        QCoreApplication::exit(0);
    else
        QCoreApplication::quit();
}

// A quit that the end of work did not start (the session ends, the desktop asks the program
// to quit) runs the steps that ask nothing before Qt closes the windows.
class QuitWatch final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == qApp && event->type() == QEvent::Quit)
            EndSession();
        return QObject::eventFilter(watched, event);
    }
};

// The end of a start that cannot go on: no window stays.
bool stopped()
{
    if (shell::sbWait::shown())
        shell::sbWait::cEnd();
    return false;
}

// The database files the start has checked, open: each is opened once. Those copied from their
// templates are on their way to the disk meanwhile, under their staged names.
struct CheckedDatabases {
    std::shared_ptr<data::SqliteConnection> practice, local;
    // Personal data: each copy is the owner's alone, whatever the template allowed.
    core::CopySet copies{core::FileAccess::OwnerOnly};
};

// The program's values, its data folder (locked for this copy) with the two databases, the
// settings.
bool prepare(const QString &programFile, std::unique_ptr<shell::DataFolder> &lock, CheckedDatabases &checked)
{
    bRun = true;
    bBusy = true;
    iClpOpt = 15;
    sExeNm = exeNameOf(programFile);

    QString programFolder = QFileInfo(programFile).absolutePath();
    QString failure;
    if (!Fld::fdUsrFld(programFolder, &failure)) {
        notice(kCheckDataFolder + u'\r' + failure);
        return false;
    }
    if (!lockDataFolder(lock))
        return false;
    checkWritable(sUsrFld);
    if (!provideDatabase(QStringLiteral("Lesson"), data::DatabaseKind::Main, checked.practice, checked.copies)
        || !provideDatabase(QStringLiteral("uLocal"), data::DatabaseKind::Local, checked.local, checked.copies))
        return false;
    if (!loadSettings())
        return false;
    // The copies go to the disk while the wait banner is shown, once the settings are read: the
    // settings may log a line, whose sync would otherwise wait for the copies' bytes too.
    checked.copies.start();
    return true;
}

// The wait banner, the databases copied from their templates in place, the work area, the local
// and then the main database.
bool openDatabases(CheckedDatabases &checked)
{
    zClt &local = zClt::instance();
    zSvr &server = zSvr::instance();
    shell::sbWait::cMsg(QStringLiteral("起動中です しばらくお待ちください"));
    if (!placeDatabases(checked.copies))
        return false;
    local.A_ScrnSz(nScrL, nScrW, nScrT, nScrH);
    local.useChecked(std::move(checked.local));
    server.useChecked(std::move(checked.practice));
    if (!opened([&local](bool &failed) { local.D_Open(failed); }))
        return false;
    if (!opened([&server](bool &failed) { server.D_Open(failed); })) {
        local.D_Close();
        return false;
    }
    return true;
}

// The main window takes its title and place and shows the start window and the
// job panel; the program becomes idle.
void showMainWindow(shell::aMDI &main)
{
    const QString procedure = QStringLiteral("Main");
    main.setWindowTitle(sAppTtl);
    runStep(procedure, QStringLiteral("position"), [&main] { shell::restorePosition(main); });
    zClt::instance().nHwnd = &main;
    if (gPnlWd == 0)
        gPnlWd = 1350;

    // A desktop session that ends closes the databases and keeps the settings without asking;
    // so does the system's request to end (a shutdown, kill), and then the program quits. Caught
    // from the moment the window can be seen, so that no request then kills the program outright
    // (the data folder's lock left, the settings lost).
    auto *termination = new shell::TerminationSignals(&main);
    QObject::connect(termination, &shell::TerminationSignals::requested, termination,
                     [termination] { endWhenIdle(termination, QDeadlineTimer(std::chrono::seconds(20))); });
    qApp->installEventFilter(new QuitWatch(&main));
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, &main, [] { EndSession(); });
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, &main, [] { EndSession(); });

    oActFrm = main.startWindow();
    main.showMenusOf(main.startWindow());
    main.showConnection(sTrmNm, zSvr::instance().sSvr);
    main.show();
    main.startWindow()->show();
    runStep(procedure, QStringLiteral("aStart"), [&main] { main.jobPanel()->aStart(); });
    runStep(procedure, QStringLiteral("sjWav"),
            [] { sjWav(zClt::instance().PvGtCL(QStringLiteral("boWAV確認"))); });
    shell::sbWait::cEnd();
    main.layOutAfterStart();
    started = true;
}

// The records a start keeps in the local database, the database it opened and the terminal row,
// written in one transaction: each commit there waits on the disk for the journal, its folder and
// the file. Their message and question come first, outside it: a dialog inside would hold the
// file's lock while the user reads. A record counts as kept only once the commit is; one lost with
// a failed commit is said as its own failed write is. The lock column's width, read for the
// terminal name.
int keepStartRecords(const QString &procedure, const shell::DataFolder::Identity &here)
{
    std::optional<QString> record;
    std::optional<zClt::TerminalRow> row;
    int width = 0;
    runStep(procedure, QStringLiteral("database change"), [&record] { record = sayDatabaseChange(); });
    runStep(procedure, QStringLiteral("terminal name"), [&here, &width, &row] {
        width = lockColumnWidth();
        row = provideTerminalName(here, width);
    });
    runStep(procedure, QStringLiteral("start records"), [&record, &row] {
        platform::db::Database *local = zClt::instance().oLcDb();
        std::optional<platform::db::Transaction> records;
        if (local)
            records.emplace(*local);
        const bool recordWritten = record && keepDatabaseRecord(*record);
        const bool rowWritten = row && keepTerminalRow(*row);
        if (records && records->isActive() && !records->commit()) {
            const core::WriteFailure lost{zClt::localPath(), local->lastError().message};
            if (recordWritten)
                sayDatabaseRecordLost(lost);
            if (rowWritten)
                terminalRowLost(lost);
        }
    });
    return width;
}

}  // namespace

bool Main(const QString &programFile)
{
    services::installCommonServices();
    started = false;
    std::unique_ptr<shell::DataFolder> lock;
    CheckedDatabases checked;
    if (!prepare(programFile, lock, checked) || !openDatabases(checked))
        return stopped();

    const QString procedure = QStringLiteral("Main");
    const int width = keepStartRecords(procedure, lock->identity());
    runStep(procedure, QStringLiteral("syTrmLen"), [&width] { syTrmLen(width); });
    // Holding the data folder's lock, this copy owns every lock under the folder's names: an
    // earlier run's.
    runStep(procedure, QStringLiteral("releaseLeftLocks"), [] { releaseLeftLocks(); });
    runStep(procedure, QStringLiteral("b記号統一"),
            [] { b記号統一 = core::CBool(syKaVL(QStringLiteral("bo記号統一"))); });

    auto *main = new shell::aMDI;
    main->setAttribute(Qt::WA_DeleteOnClose);
    heldLock = new HeldLock(std::move(lock), main);
    hWndOwn = main;
    runStep(procedure, QStringLiteral("usStart"), [] { shell::application().usStart(); });
    runStep(procedure, QStringLiteral("lesson or sySyncCHk"), [] {
        if (iDbKnd == 0)
            sAppTtl += QStringLiteral(" (Lesson)");
        else if (bRefTb && core::CDbl(zClt::instance().PvGtNT(QStringLiteral("boSync"))) == 1)
            sySyncCHk();
    });
    showMainWindow(*main);
    return true;
}

void sySyncCHk()
{
    if (iDbKnd == 0)
        return;
    zSvr &server = zSvr::instance();
    const QString connected = server.sSvr;
    core::Variant smallest, largest, recorded, applied;
    server.R_PAry(QStringLiteral(" Select MIN(no更新) As nMn, MAX(no更新) As nMx From km更新"), smallest, largest);
    zClt::instance().R_PAry(QStringLiteral(" Select saSyDB,no更新 from ka共有 "), recorded, applied);

    const QString outOfStep = QStringLiteral("ｸﾗｲｱﾝﾄと同期が行われていないか\r");
    const QString runBatch = QStringLiteral("\r一括処理でｸﾗｲｱﾝﾄの同期を実行して下さい");
    if (core::CStr(recorded) != connected) {
        syMsgBox(outOfStep + QStringLiteral("ｻｰﾊﾞｰが変更になっています") + runBatch, nullptr, QString());
        return;
    }
    const qint64 last = core::CLng(applied);
    if (last == core::CLng(largest))
        return;
    if (core::CLng(smallest) > last + 1) {
        syMsgBox(outOfStep + QStringLiteral("ｸﾗｲｱﾝﾄの更新情報と連続していません") + runBatch, nullptr, QString());
        return;
    }
    core::Variant pending;
    server.R_PAry(QStringLiteral(" Select Count(*) From km更新 Where no更新 > ") + QString::number(last), pending);
    const std::int32_t rows = core::CLng(pending);
    if (rows <= 0)
        return;
    if (rows <= 1000) {
        shell::sbSyncAct(connected, core::CStr(recorded), core::CLng(largest), std::int32_t(last));
        bBusy = true;  // start-up is still running
        return;
    }
    syMsgBox(QStringLiteral("ﾏｽﾀ-の同期が必要な行数が ") + QString::number(rows)
                 + QStringLiteral("件あります  一括処理でｸﾗｲｱﾝﾄの同期を実行して下さい"),
             nullptr, QString());
}

}  // namespace Sys

/*
 * Gives each start-up test a private environment and takes it down again. The constructor points
 * the home variables into a temporary folder and installs the fake application and the hook
 * handler; the destructor undoes this. In between, start() and startOn() run Sys::Main, and
 * chooseJob() and closeMainWindow() act on the main window. The Sys values and the environment
 * belong to the whole process, so two fixtures must not be alive at once.
 */
#include "tests/shell/StartFixture.h"

#include "data/AppHooks.h"
#include "data/zClt.h"
#include "data/zSvr.h"

#include "platform/db/JetFunctions.h"
#include "platform/odbc/DataLink.h"

#include "core/Convert.h"
#include "core/Sys.h"
#include "core/yIni.h"
#include "shell/Startup.h"
#include "shell/aJob.h"
#include "shell/sbWait.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

namespace shell_testing {

// The member initialisers take the snapshot, so constructing a Saved is the whole save step; a
// value added here must also be put back in the destructor.
struct StartTest::Saved {
    QByteArray home = qgetenv("HOME"), dataHome = qgetenv("XDG_DATA_HOME"), configHome = qgetenv("XDG_CONFIG_HOME");
    bool bRun = Sys::bRun, bBusy = Sys::bBusy, bJbPnl = Sys::bJbPnl, bRefTb = Sys::bRefTb;
    float gPnlWd = Sys::gPnlWd;
    std::int16_t iDbKnd = Sys::iDbKnd;
    QString sExeNm = Sys::sExeNm, sAppTtl = Sys::sAppTtl, sUsrFld = Sys::sUsrFld, sApFld = Sys::sApFld,
            sWrkFld = Sys::sWrkFld, sActJob = Sys::sActJob, sTrmNm = Sys::sTrmNm;
    // Becomes null if the window is destroyed during the test, so the restore cannot bring back a
    // dangling pointer.
    QPointer<QObject> oActFrm = Sys::oActFrm;
    std::int32_t nScrL = Sys::nScrL, nScrT = Sys::nScrT, nScrW = Sys::nScrW, nScrH = Sys::nScrH;
};

StartTest::StartTest() : m_saved(std::make_unique<Saved>())
{
    const QString home = m_home.path();
    QDir().mkpath(home + QStringLiteral("/.local/share"));
    QDir().mkpath(home + QStringLiteral("/.config"));
    qputenv("HOME", QFile::encodeName(home));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home + QStringLiteral("/.local/share")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + QStringLiteral("/.config")));
    // The empty name yields the build's folder itself, so writing through this link would change
    // files that other tests use.
    QFile::link(builtApData(QString()), programFolder() + QStringLiteral("apData"));
    shell::setApplication(&application);
    // A hook called without arguments is logged as "name:". The lambda holds this, so the
    // destructor has to clear the handler.
    Usr::setHookHandler([this](const QString &name, Usr::HookArguments &arguments) {
        if (name == u"GtUsrIni")
            arguments.at(0) = defaultSettings;
        else
            application.hooks << name + u':' + (arguments.empty() ? QString() : core::CStr(arguments.front()));
    });
}

StartTest::~StartTest()
{
    if (shell::sbWait::shown())
        shell::sbWait::cEnd();
    zClt::instance().D_Close();
    zSvr::instance().D_Close();
    delete mainWindow();
    // Objects given to deleteLater() wait for an event loop; this deletes them while the fake
    // application and the hook handler are still installed.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    shell::setApplication(nullptr);
    Usr::setHookHandler({});

    // Restoring comes last, so that whatever the closing above wrote to these values is
    // overwritten.
    const Saved &s = *m_saved;
    qputenv("HOME", s.home);
    qputenv("XDG_DATA_HOME", s.dataHome);
    qputenv("XDG_CONFIG_HOME", s.configHome);
    Sys::bRun = s.bRun;
    Sys::bBusy = s.bBusy;
    Sys::bJbPnl = s.bJbPnl;
    Sys::bRefTb = s.bRefTb;
    Sys::gPnlWd = s.gPnlWd;
    Sys::iDbKnd = s.iDbKnd;
    Sys::sExeNm = s.sExeNm;
    Sys::sAppTtl = s.sAppTtl;
    Sys::sUsrFld = s.sUsrFld;
    Sys::sApFld = s.sApFld;
    Sys::sWrkFld = s.sWrkFld;
    Sys::sActJob = s.sActJob;
    Sys::sTrmNm = s.sTrmNm;
    Sys::oActFrm = s.oActFrm;
    Sys::nScrL = s.nScrL;
    Sys::nScrT = s.nScrT;
    Sys::nScrW = s.nScrW;
    Sys::nScrH = s.nScrH;
}

bool StartTest::start(const QString &name)
{
    // Each start is a new run: a title of the last one must not stay.
    Sys::sAppTtl.clear();
    return Sys::Main(programFolder() + name);
}

bool StartTest::startOn(const QString &dataHome, const QString &mainDatabase)
{
    const QString folder = dataHome + QStringLiteral("/pcVeskar/Zelta/");
    QDir().mkpath(folder + QStringLiteral("Dbs"));
    // Stays changed until the destructor, while dataFolder() and dataFile() go on naming the
    // folder below m_home.
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome));
    // The application's settings with lesson mode off, as the settings editor stores them.
    if (!QFileInfo::exists(folder + QStringLiteral("User.xml"))) {
        Usr::HookArguments arguments{QString()};
        Usr::usHook(QStringLiteral("GtUsrIni"), arguments);
        core::yIni settings;
        settings.GetTxt(folder + QStringLiteral("User.xml"));
        // The default "boLesson:1;" is cut out and the new entry appended, which gives
        // "boLesson:0;"; other entries keep their place in front.
        settings.SetGtx(QStringLiteral("環境設定"),
                        core::CStr(arguments[0]).replace(QStringLiteral("boLesson:1;"), QString()) + QStringLiteral("boLesson:0;"));
        settings.SetTxt();
    }
    return platform::odbc::DataLink::writeJet(folder + QStringLiteral("Dbs/Zelta.udl"), mainDatabase) && start();
}

QObject *StartTest::chooseJob(const QString &job)
{
    // A job without a matching entry triggers nothing, and the window that was already current is
    // returned.
    for (const shell::aMnu &e : mainWindow()->jobPanel()->entries()) {
        if (e.sJob == job && e.xMenu)
            e.xMenu->trigger();
    }
    QApplication::processEvents();
    return Sys::oActFrm.data();
}

void StartTest::closeMainWindow()
{
    if (mainWindow())
        mainWindow()->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QString StartTest::dataFolder() const
{
    return m_home.path() + QStringLiteral("/.local/share/pcVeskar/Zelta/");
}

QString StartTest::builtApData(const QString &name)
{
    return qEnvironmentVariable("ZELTA_APDATA") + u'/' + name;
}

QString StartTest::ownApData(const QStringList &files)
{
    const QString folder = programFolder() + QStringLiteral("apData/");
    // The trailing "/" is dropped because with it the path would mean the linked folder, not the
    // link. Only the link may be removed: emptying the folder behind it would delete the build's
    // files.
    if (QFileInfo(folder.chopped(1)).isSymLink())
        QFile::remove(folder.chopped(1));
    else
        QDir(folder).removeRecursively();
    for (const QString &name : files) {
        QDir().mkpath(QFileInfo(folder + name).absolutePath());
        QFile::copy(builtApData(name), folder + name);
    }
    // With an empty list the loop makes no folder, so apData is created here.
    QDir().mkpath(folder);
    return folder;
}

QStringList StartTest::firstColumn(const QString &sql)
{
    // R_Ary gets a local copy, as sql is const.
    QString query = sql;
    data::FieldRowArray rows;
    std::int32_t count = 0;
    zSvr::instance().R_Ary(query, rows, count);
    QStringList values;
    for (int r = 0; r < count; ++r)
        values << core::CStr(rows(0, r));
    return values;
}

QStringList StartTest::messageTexts() const
{
    QStringList texts;
    for (const Sys::MessageRequest &message : ui.messages)
        texts << message.message;
    return texts;
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString integrityOf(const QString &path)
{
    sqlite3 *db = nullptr;
    QString result;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        platform::db::registerJetFunctions(db) == SQLITE_OK) {
        sqlite3_stmt *check = nullptr;
        // If preparing fails, check stays null, the loop is skipped and the result is empty, never
        // "ok".
        sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr);
        while (check && sqlite3_step(check) == SQLITE_ROW)
            result += QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(check, 0)));
        sqlite3_finalize(check);
    }
    // Outside the condition because SQLite usually hands back a handle even when opening fails.
    sqlite3_close(db);
    return result;
}

}  // namespace shell_testing

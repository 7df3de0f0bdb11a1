#include "shell/Shutdown.h"

#include "data/AppHooks.h"
#include "data/zClt.h"
#include "data/zSvr.h"

#include "core/Busy.h"
#include "core/Convert.h"
#include "core/Messages.h"
#include "core/Sys.h"
#include "core/yIni.h"
#include "shell/MainWindowPosition.h"
#include "shell/Steps.h"
#include "shell/aMDI.h"

#include <QPointer>

namespace Sys {
namespace {

// A settings file that could not be written is said at the end of the work with its name and
// the reason; when the desktop session ends, the diagnostic log keeps both (the settings
// file's own line), as a message could not be answered.
void writeSettings(const QString &procedure, bool tellUser)
{
    runStep(procedure, QStringLiteral("User.xml"), [tellUser] {
        core::yIni &settings = core::yIni::instance();
        bool written = false;
        QString reason;
        settings.SetTxt(&written, &reason);
        if (!written && tellUser && !settings.fileName().isEmpty())
            syMsgBox(QStringLiteral("警告:ﾕｰｻﾞｰ環境ﾌｧｲﾙ(") + settings.fileName() + QStringLiteral(")に書き込めませんでした\r")
                         + reason + QStringLiteral("\r今回の設定は保存されていません"),
                     nullptr, QString());
    });
}

// The steps that ask nothing, in their order: the databases, the settings, the hook.
void closeAndKeep(const QString &procedure, bool tellUser)
{
    runStep(procedure, QStringLiteral("local database"), [] { zClt::instance().D_Close(); });
    runStep(procedure, QStringLiteral("main database"), [] { zSvr::instance().D_Close(); });
    writeSettings(procedure, tellUser);
    runStep(procedure, QStringLiteral("hook"), [] {
        Usr::HookArguments none;
        Usr::usHook(QStringLiteral("EndJob"), none);
    });
}

}  // namespace

void EndJob()
{
    if (bBusy || operationRunning())
        return;
    sActJob.clear();
    bBusy = true;
    const QString procedure = QStringLiteral("EndJob");
    const QPointer<shell::aMDI> main = shell::aMDI::instance();
    runStep(procedure, QStringLiteral("position"), [&main] {
        if (main)
            shell::offerToKeepPosition(*main);
    });
    runStep(procedure, QStringLiteral("compaction"), [] {
        if (syCmpChk()) {
            bool failed = false;
            zClt::instance().D_Cmpct(failed);
        }
    });
    bBusy = true;  // the position question left the busy state
    runStep(procedure, QStringLiteral("unload"), [&main] {
        if (main)
            main->unloadWindows();
    });
    closeAndKeep(procedure, true);
    // The main window closes last, after whatever the end had to say: a message shown once it
    // had gone would hold off the program's quit, and answering it would leave the program
    // running without a window.
    runStep(procedure, QStringLiteral("close"), [&main] {
        if (main)
            main->unload();
    });
}

// Errors of the size bookkeeping are ignored: at worst the database is compacted once more.
bool syCmpChk()
{
    zClt &local = zClt::instance();
    if (core::CDbl(local.PvGtNT(QStringLiteral("boCmpct"))) == 0)
        return false;
    core::Variant recorded;
    if (local.DbExeFild(QStringLiteral("ka共有"), QStringLiteral("nsLcSz"))) {
        local.R_PAry(QStringLiteral("Select nsLcSz From ka共有"), recorded);
    } else {
        local.D_ExeSq(QStringLiteral("Alter Table ka共有 Add nsLcSz Long"), nullptr, nullptr, true);
        local.D_ExeSq(QStringLiteral("Update ka共有 Set nsLcSz=0"), nullptr, nullptr, true);
    }
    const qint64 size = core::CLng(recorded);
    return size == 0 || local.DnLcDbSize() > 2 * size;
}

// A closed local database means the end has run already, or the start never got that far.
void EndSession()
{
    if (shell::aMDI *main = shell::aMDI::instance())
        main->endWithoutQuestions();
    if (!zClt::instance().oLcDb())
        return;
    const QString procedure = QStringLiteral("EndSession");
    if (bBusy || operationRunning()) {
        writeSettings(procedure, false);
        return;
    }
    sActJob.clear();
    bBusy = true;
    // The windows go first, asking nothing: each lets go of the records it holds.
    runStep(procedure, QStringLiteral("unload"), [] {
        if (shell::aMDI *main = shell::aMDI::instance())
            main->unloadWindows();
    });
    closeAndKeep(procedure, false);
}

}  // namespace Sys

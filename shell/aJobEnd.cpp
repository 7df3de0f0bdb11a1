// The end-of-work check, run by the job menu's "業務終了(&X)" and by the user's closing of the
// main window: the end question, then every open window's own question about its edits.
#include "shell/aJob.h"

#include "core/Messages.h"
#include "shell/Shutdown.h"
#include "shell/UserSettings.h"

namespace shell {

void aJob::aEndChk(bool *bNg)
{
    bool refused = false;
    if (userFlag(QStringLiteral("bo終了確認")))
        Sys::syMsgBox(QStringLiteral("業務を終了します"), &refused, QStringLiteral("業務終了"));
    if (!refused)
        refused = !mayCloseAll();
    if (!refused)
        Sys::EndJob();
    if (bNg)
        *bNg = refused;
}

// The current window is asked first; a hidden one that keeps its edits becomes current, so that
// the user sees what was kept.
bool aJob::mayCloseAll()
{
    QStringList open;
    for (const shell::aMnu &e : cMnu) {
        if (!e.xFrm)
            continue;
        if (e.iFlg == shell::aMnu::Current)
            open.prepend(e.sID);
        else
            open.append(e.sID);
    }
    for (const QString &key : open) {
        if (!mayCloseWindow(key)) {
            fn画面指定(key);
            return false;
        }
    }
    return true;
}

}  // namespace shell

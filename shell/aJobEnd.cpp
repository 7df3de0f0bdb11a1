// The end-of-work check, run by the job menu's "業務終了(&X)" and by the user's closing of the
// main window.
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
        Sys::EndJob();
    if (bNg)
        *bNg = refused;
}

}  // namespace shell

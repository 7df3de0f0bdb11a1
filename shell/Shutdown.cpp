#include "shell/Shutdown.h"

#include "core/ErrorReport.h"
#include "core/Sys.h"
#include "core/yIni.h"
#include "shell/Application.h"
#include "shell/aMDI.h"

#include <exception>
#include <functional>

namespace Sys {
namespace {

// A failed step is reported and the next one still runs: the settings must reach the file
// whatever happened before.
void step(const QString &what, const std::function<void()> &action)
{
    try {
        action();
    } catch (const std::exception &error) {
        sySysErr(QStringLiteral("EndJob"), what + QStringLiteral(": ") + QString::fromUtf8(error.what()));
    }
}

}  // namespace

void EndJob()
{
    if (bBusy)
        return;
    sActJob.clear();
    bBusy = true;
    step(QStringLiteral("unload"), [] {
        if (shell::aMDI *main = shell::aMDI::instance())
            main->unload();
    });
    step(QStringLiteral("User.xml"), [] { core::yIni::instance().SetTxt(); });
    step(QStringLiteral("hook"), [] {
        std::vector<core::Variant> none;
        shell::application().usHook(QStringLiteral("EndJob"), none);
    });
}

}  // namespace Sys

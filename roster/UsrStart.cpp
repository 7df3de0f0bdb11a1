// The start-up hook and the named hooks.
#include "roster/Usr.h"

#include "core/Convert.h"
#include "core/Sys.h"
#include "shell/UserSettings.h"
#include "shell/aJob.h"
#include "shell/aMDI.h"

#include <QDir>

namespace roster {

Usr &Usr::instance()
{
    static Usr application;
    return application;
}

void Usr::usStart()
{
    Sys::sUsrLvl = QStringLiteral("管理");
    Sys::sFdRel = QStringLiteral("bo喪中>sa喪中:喪中/sz個人>sa個人:個人名・かな/sk担当>sz担当:担当/");
    for (const QString &folder : {QStringLiteral("Doc"), QStringLiteral("Dbs"), QStringLiteral("宛名印刷")})
        QDir().mkpath(Sys::sUsrFld + folder);
    const QString title = core::CStr(shell::userSetting(QStringLiteral("sz表題")));
    Sys::sAppTtl = title.isEmpty() ? QString::fromUtf16(kDefaultTitle) : title;
    if (shell::aMDI *main = shell::aMDI::instance())
        usJobMnu(*main->jobPanel());
}

// "EndJob" releases what the application holds for the whole run; "D_Sync" and every other
// hook ask nothing of this application.
void Usr::usHook(const QString &, std::vector<core::Variant> &) {}

}  // namespace roster

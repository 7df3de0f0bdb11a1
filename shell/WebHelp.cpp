/*
 * Hands the hook one empty string to overwrite with a page name, then opens that page or the
 * fallback.
 */
#include "shell/WebHelp.h"

#include "core/Convert.h"
#include "core/Sys.h"
#include "data/AppHooks.h"
#include "shell/Fld.h"

namespace Sys {

void WebHelp(const QString &)
{
    Usr::HookArguments arguments{core::Variant(QString())};
    Usr::usHook(QStringLiteral("WebHelp"), arguments);
    QString page = arguments.empty() ? QString() : core::CStr(arguments.front());
    if (page.isEmpty()) {
        page = Sys::sExeNm.toLower();
        // Only one digit goes: "abc12" becomes "abc1".
        if (!page.isEmpty() && page.back() >= u'0' && page.back() <= u'9')
            page.chop(1);
    }
    Fld::fdHelpLnk(page);
}

}  // namespace Sys

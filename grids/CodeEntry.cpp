/*
 * Compares the typed text with what T_TrmSpc makes of it and acts on a difference alone, so an
 * entry that is already tidy causes neither a write nor a message.
 */
#include "grids/CodeEntry.h"

#include "data/zClt.h"

#include "core/Convert.h"
#include "core/Messages.h"
#include "core/Sys.h"

namespace grids {

void tidyCodeEntry(const QString &field, const QString &typed,
                   const std::function<void(const core::Variant &tidy)> &writeBack)
{
    if (!Sys::b記号統一)
        return;
    zClt &clt = zClt::instance();
    const QString prefix = clt.ksPfx(field);
    if (prefix != u"sa" && prefix != u"sk")
        return;
    core::Variant text = typed;
    clt.T_TrmSpc(text);
    if (core::CStr(text) == typed)
        return;
    writeBack(text);
    Sys::syMsgBox(QStringLiteral("ｺｰﾄﾞ･記号は半角･Caps･ｽﾍﾟｰｽは半角1個です"));
}

}  // namespace grids

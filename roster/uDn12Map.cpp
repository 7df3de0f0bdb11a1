// The person ledger's map tools: the person's address looked up on a web map, whose program may
// answer with a new map link, and the stored map link opened in the browser. Only an http or
// https address is ever taken or opened.
#include "roster/uDn12.h"

#include "windows/ledger/Dn12.h"

#include "output/zMap.h"
#include "slip/uDnp.h"

#include "platform/win/DesktopOpen.h"

#include "core/Busy.h"
#include "core/Convert.h"
#include "core/Messages.h"

namespace roster {

uDn12::MapTools &uDn12::mapTools()
{
    static MapTools tools;
    return tools;
}

void uDn12::fnMap検索(bool bYahoo)
{
    slip::uDnp &header = mFrm.header();
    const auto text = [&](const char16_t *field) { return core::CStr(header.GetText(QString::fromUtf16(field))); };
    QString line = QStringList{bYahoo ? QStringLiteral("YhMapA") : QStringLiteral("GgMapA"), text(u"sa郵便"),
                               text(u"sz住所1") + text(u"sz住所2"), text(u"sz勤務先"), text(u"saMap"),
                               QStringLiteral("0")}
                       .join(u'\t');
    if (mapTools().exchange)
        mapTools().exchange(line, bYahoo);
    else
        zMap().ActMap(line, bYahoo);
    // The answer is a change of the slip: a protected one keeps its stored link.
    const QString link = zMap::answeredLink(line);
    if (link.isEmpty() || mFrm.refusesChange())
        return;
    Sys::BusyScope busy;
    header.SetText(QStringLiteral("saMap"), core::Variant(link));
    header.EdtMd(QStringLiteral("修正"));
}

void uDn12::fnMapURL()
{
    const QString link = core::CStr(mFrm.header().GetText(QStringLiteral("saMap"))).trimmed();
    if (link.isEmpty())
        return;
    if (!zMap::isWebLink(link)) {
        Sys::syMsgBox(QStringLiteral("警告:地図のURLが http または https のｱﾄﾞﾚｽではないため開きません"));
        return;
    }
    if (mapTools().browse)
        mapTools().browse(link);
    else
        platform::win::openWithDesktop(link);
}

}  // namespace roster

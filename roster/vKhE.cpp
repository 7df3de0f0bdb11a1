/*
 * Supplies the maintenance dialog with the condition rows and query of one roster master, and
 * decides whether a code may be deleted. SetUsr has to run before eKhEDelRw, because the deletion
 * check builds its column and table names from the word SetUsr leaves in m_master.
 */
#include "roster/vKhE.h"

#include "roster/MasterUse.h"

#include "windows/dialogs/sbKhE.h"

#include "grids/uKhE.h"

#include "data/zClt.h"

#include "core/Convert.h"

namespace roster {

// The master is the table name from its third character on; "ms担当者" stands for ms担当.
void vKhE::SetUsr(QString &sTb, std::int16_t &iEd, QString &sJk, QString &sSQ, QString &, QString &)
{
    const QString master = sTb.mid(2);
    m_master.clear();
    if (master == u"担当者") {
        m_master = QStringLiteral("担当");
        iEd = 2;
        sJk = QStringLiteral("担当,ｺ-ﾄﾞ,N.sk担当/,名,N.sz担当/");
        sSQ = QStringLiteral("ms担当 N");
    } else if (master == u"区分1" || master == u"区分2" || master == u"敬称" || master == u"連絡") {
        m_master = master;
        iEd = 2;
        // The "?" marks the master's word: for 敬称 the field becomes N.sk敬称 and the query reads
        // ms敬称.
        sJk = QStringLiteral("区分,,N.sk?").replace(u'?', master);
        sSQ = QStringLiteral("Select N.sk?, N.gs並順, N.sz補足, N.dy更新 From ms? N Order By N.gs並順").replace(u'?', master);
    }
    zClt::instance().T_Wtrim(sJk, sSQ);
}

void vKhE::SetDef(bool) {}

void vKhE::eKhEDelRw(std::int32_t &nRw, bool &bCn)
{
    // Without a known master, bCn keeps the caller's value.
    if (m_master.isEmpty())
        return;
    const QString code = core::CStr(mFrm.table().GetText(QStringLiteral("sk") + m_master, nRw)).trimmed();
    bCn = !mayDeleteCode(QStringLiteral("ms") + m_master, code);
}

}  // namespace roster

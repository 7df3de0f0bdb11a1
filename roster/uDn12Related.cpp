// The person ledger's related-persons rule: a saved person whose workplace, address or
// telephone number changed is listed with the persons who held the old values, so that the
// change can be carried over to them. The persons are found inside the save, before the header
// is written, from the stored values as literals; the dialog opens after the commit, so that it
// never holds the write transaction open.
#include "roster/uDn12.h"

#include "windows/dialogs/sbKhF.h"
#include "windows/ledger/Dn12.h"

#include "slip/uDnp.h"

#include "shell/sbWait.h"

#include "data/FieldRowArray.h"
#include "data/zSvr.h"

#include "core/Convert.h"

#include <utility>

namespace roster {

void uDn12::eDnpPrUdt(QString &sEd, QString &vKy)
{
    if (sEd == u"削除")
        return;
    m_related.clear();
    QString sWhr;
    mFrm.header().GtKhFNos(QStringLiteral("sz勤務先,sz住所1_sz住所2,sa電話"), sWhr);
    bool numeric = false;
    const qlonglong key = vKy.toLongLong(&numeric);
    if (sWhr.isEmpty() || !numeric)
        return;
    QString sql = QStringLiteral("Select no個人 From ms個人") + QStringLiteral(" Where (no個人<>") + QString::number(key) +
                  QStringLiteral(") And (") + sWhr + u')';
    data::FieldRowArray rows;
    std::int32_t count = 0;
    zSvr::instance().R_Ary(sql, rows, count);
    if (count == 0)
        return;
    m_related = QString::number(key);
    for (std::int32_t row = 0; row < count; ++row)
        m_related += u',' + core::CStr(rows(0, row));
}

void uDn12::eFrmAftCmt(QString &sEd, QString &)
{
    fn更新日表示();
    const QString related = std::exchange(m_related, QString());
    if (sEd == u"削除" || related.isEmpty())
        return;
    const QString sql = QStringLiteral("Select K.no個人, K.bo確認, K.sz勤務先, K.sz事業所, K.sz肩書, K.sz個人, K.sa郵便, "
                                       "K.sz住所1, K.sz住所2, K.sa電話") +
                        QStringLiteral(" From ms個人 K Where K.no個人 in (") + related + u')';
    // The save's wait banner would stand over the dialog while the user works in it.
    shell::sbWait::cEnd();
    windows::sbKhF::Act(sql, related.section(u',', 0, 0), QStringLiteral("社名･住所･電話 変更時の関連更新確認"));
}

}  // namespace roster

// The person ledger's similar searches: the persons who share the workplace, the staff member or
// the first address line of the person shown, listed with their slip so that one can be corrected
// in place. The shown person's value goes into the list statement only as a quoted value.
#include "roster/uDn12.h"
#include "roster/JoinMarks.h"

#include "windows/dialogs/sbDnp.h"
#include "windows/ledger/Dn12.h"

#include "slip/uDnp.h"

#include "platform/db/SqlText.h"

#include "core/Convert.h"
#include "core/Messages.h"

namespace roster {

void uDn12::fn類似検索(const QString &field)
{
    slip::uDnp &header = mFrm.header();
    const QString key = core::CStr(header.GetText(QStringLiteral("no個人"))).trimmed();
    const QString value = core::CStr(header.GetText(field)).trimmed();
    if (value.isEmpty()) {
        Sys::syMsgBox(field.mid(2) + QStringLiteral("が未記入です"));
        return;
    }
    QString sql = QStringLiteral("Select K.no個人, K.sz勤務先_K.sz事業所_K.sz肩書 As sz勤務, K.sz個人") +
                  QStringLiteral(", K.sa郵便, K.sz住所1_K.sz住所2 As sz住所, T.sz担当") +
                  QStringLiteral(" From ms個人 K , ms担当 T Where K.sk担当=T.sk担当 And K.");
    sql = joinMarks(sql);
    sql += field + QStringLiteral("='?'");
    platform::db::fillPlaceholders(sql, {core::Variant(value)});

    QString sUdt;
    windows::sbDnp::Act(field.mid(2) + QStringLiteral(" 類似検索"), sql, fn個人SQL(), true, QString(),
                        QStringLiteral("個人"), QStringLiteral("no備考"), key, sUdt);
    if (sUdt == u"修正") {
        if (Sys::syAskOkCancel(QStringLiteral("更新を反映しますか")))
            mFrm.fnKensaku(key, true);
    } else if (sUdt == u"削除") {
        Sys::syMsgBox(QStringLiteral("現在の登録が削除されました"));
        mFrm.clearDeletedRecord();
    }
}

}  // namespace roster

// The person ledger's duplicate search: a workplace, name or telephone number entered on the
// header lists the other persons who hold a matching value, so that their contact data can be
// taken over, the matches listed in the window or one of them opened instead. The fields it
// runs on are those checked under "既存照合". What was typed reaches the statements only as the
// condition builder's literal, the chosen person only as a number.
#include "roster/uDn12.h"

#include "roster/JoinMarks.h"
#include "roster/PersonMaintenance.h"

#include "windows/ledger/Dn12.h"

#include "search/s_Snsh.h"
#include "slip/uDnp.h"

#include "data/FieldRowArray.h"
#include "data/zClt.h"
#include "data/zSvr.h"

#include "core/Convert.h"
#include "core/Messages.h"

namespace roster {
namespace {

// What one field's search lists, how it matches, what a take-over copies and where the cursor
// goes afterwards.
struct Dn12DupSearch {
    const char16_t *field;
    const char16_t *list;
    std::int16_t matchKind;
    const char16_t *takeOver;
    const char16_t *next;
};

const Dn12DupSearch kDn12DupSearches[] = {
    {u"sz勤務先",
     u"Select no個人, sz個人, sz勤務先_sz事業所 As sz勤務, sa郵便, sz住所1_sz住所2 As sz住所 From ms個人"
     u" Order By sz勤務先, sz事業所, no個人",
     3, u"Select sz勤務先, sz事業所, sa郵便, sa電話, saFax, sz住所1, sz住所2, saMap From ms個人 Where no個人=",
     u"sz事業所"},
    {u"sz個人",
     u"Select no個人, sz個人, sa電話, sa郵便, sz住所1_sz住所2 As sz住所 From ms個人 Order By sz個人, no個人", 4,
     u"Select sa電話, saFax, sa郵便, sz住所1, sz住所2, saMap From ms個人 Where no個人=", u""},
    {u"sa電話", u"Select no個人, sz個人, sa電話, sa郵便, sz住所1_sz住所2 As sz住所 From ms個人 Order By no個人", 5,
     u"Select sz個人, sa個人, saFax, sa郵便, sz住所1, sz住所2, saMap From ms個人 Where no個人=", u""},
};

const Dn12DupSearch *dn12DupSearchOf(const QString &field)
{
    for (const Dn12DupSearch &search : kDn12DupSearches) {
        if (field == QStringView(search.field))
            return &search;
    }
    return nullptr;
}

// The list of the window's candidates: its recent-rows query ordered by number, on the entry.
void listDn12Matches(windows::Dn12 &window, const Dn12DupSearch &search, const QString &sEn)
{
    zClt &clt = zClt::instance();
    QString sql = window.sQRcnt;
    qsizetype at = 0;
    if (Sys::syInStr(sql, QStringLiteral("Order"), &at))
        sql = sql.left(at - 1) + QStringLiteral(" Order By K.no個人");
    QString entry = sEn;
    bool local = false;
    clt.Q_EntWhr(sql, QStringLiteral("K.") + QString::fromUtf16(search.field), entry, &local, search.matchKind, false);
    data::FieldRowArray rows;
    std::int32_t count = 0;
    zSvr::instance().R_Ary(sql, rows, count);
    window.fnDnSnsho(rows);
}

}  // namespace

QString uDn12::fnDupListSql(const QString &field)
{
    const Dn12DupSearch *search = dn12DupSearchOf(field);
    return search ? joinMarks(QString::fromUtf16(search->list)) : QString();
}

QString uDn12::fnDupTakeOverSql(const QString &field)
{
    const Dn12DupSearch *search = dn12DupSearchOf(field);
    return search ? QString::fromUtf16(search->takeOver) : QString();
}

void uDn12::eDnpAsk(QString &sFL, QString &sEn, QString &, QString &sNxt, std::int16_t &iAns, bool &bMs)
{
    if ((sFL == u"sz勤務先" || sFL == u"sz個人") && sEn.isEmpty() && !bMs)
        return;
    if (sFL == u"sa郵便" || sFL == u"sz住所1") {
        iAns = 3;
        personmaintenance::completePersonAddress(mFrm.header(), sFL);
        return;
    }
    const Dn12DupSearch *search = dn12DupSearchOf(sFL);
    if (!search)
        return;
    iAns = 3;
    if (sEn.isEmpty() || !m_dupFields.contains(u'.' + sFL + u'.'))
        return;
    slip::uDnp &header = mFrm.header();
    const std::int32_t shown = core::CLng(header.sDno());
    const bool newSlip = shown == 0;
    sNxt.clear();

    zClt &clt = zClt::instance();
    QString sql = fnDupListSql(sFL);
    QString entry = sEn;
    bool local = false;
    clt.Q_EntWhr(sql, sFL, entry, &local, search->matchKind, false);
    if (!newSlip)
        clt.Q_WhrOrd(sql, QStringLiteral("no個人<>") + QString::number(shown));
    search::s_Snsh &dialog = search::s_Snsh::instance();
    if (dialog.iSQSet(sql, QStringLiteral("no個人"), sEn, false, false) == 2)
        return;

    std::int32_t top = 0, left = 0, height = 0;
    header.GtCllPs(top, left, height);
    data::Array2D answer;
    std::int16_t button = 0;
    dialog.Act(top, left, height, answer, button, sFL.mid(2) + QStringLiteral(" 検索"), newSlip);
    const std::int32_t chosen = answer.count2() > 1 ? core::CLng(answer(0, 1)) : 0;
    if (button == 1 && chosen > 0) {
        QString takeOver = fnDupTakeOverSql(sFL) + QString::number(chosen);
        header.StDnSql(takeOver);
        header.EdtMd(QStringLiteral("修正"));
    } else if (button == 2 && newSlip) {
        listDn12Matches(mFrm, *search, sEn);
    } else if (button == 3 && newSlip && chosen > 0) {
        mFrm.fnKensaku(QString::number(chosen), false);
    }
    sNxt = QString::fromUtf16(search->next);
}

}  // namespace roster

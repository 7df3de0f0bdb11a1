// The person ledger's local tools menu: the card and the address label of the person shown, the
// greeting history in the list viewer, the map tools, the similar searches, and the five masters
// in the master maintenance dialog.
#include "roster/uDn12.h"

#include "roster/LabelFiles.h"
#include "roster/LabelRows.h"

#include "windows/dialogs/sbKhE.h"
#include "windows/dialogs/sbKoh.h"
#include "windows/ledger/Dn12.h"

#include "slip/uDnp.h"

#include "data/zSvr.h"

#include "core/Convert.h"
#include "core/Messages.h"
#include "core/Sys.h"

namespace roster {
namespace {

// A master's entry, the table key the maintenance dialog takes ("ms担当者" stands for ms担当)
// and its caption.
struct Dn12Master {
    const char16_t *entry;
    const char16_t *table;
    const char16_t *caption;
};

const Dn12Master kDn12Masters[] = {
    {u"担当者ﾏｽﾀ", u"ms担当者", u"担当者 ﾏｽﾀﾒﾝﾃﾅﾝｽ"}, {u"区分1ﾏｽﾀ", u"ms区分1", u"区分1 ﾏｽﾀﾒﾝﾃﾅﾝｽ"},
    {u"区分2ﾏｽﾀ", u"ms区分2", u"区分2 ﾏｽﾀﾒﾝﾃﾅﾝｽ"},   {u"敬称ﾏｽﾀ", u"ms敬称", u"敬称 ﾏｽﾀﾒﾝﾃﾅﾝｽ"},
    {u"連絡区分ﾏｽﾀ", u"ms連絡", u"連絡区分 ﾏｽﾀﾒﾝﾃﾅﾝｽ"},
};

// The similar searches' entries and the header field each compares.
const std::pair<const char16_t *, const char16_t *> kDn12SimilarSearches[] = {
    {u"勤務先 類似検索", u"sz勤務先"}, {u"担当 類似検索", u"sk担当"}, {u"住所 類似検索", u"sz住所1"}};

// The plain message box of the ledger: OK only, the program's title as caption.
void dn12Notice(const QString &message)
{
    Sys::syMsgBox(message, nullptr, Sys::sAppTtl);
}

}  // namespace

void uDn12::SetLcMnu(QString &sLc)
{
    sLc = QStringLiteral("台帳出力|宛名印刷|賀状履歴|-|Yahoo Map 検索|Google Map 検索|-|MAP URLを開く|") +
          QStringLiteral("-|勤務先 類似検索|担当 類似検索|住所 類似検索|") +
          QStringLiteral("-|担当者ﾏｽﾀ|区分1ﾏｽﾀ|区分2ﾏｽﾀ|敬称ﾏｽﾀ|連絡区分ﾏｽﾀ");
}

void uDn12::RetLcMnu(QString &sCp)
{
    if (sCp == u"台帳出力")
        fn台帳出力();
    else if (sCp == u"宛名印刷")
        labels::atAtena(SlipHeaderRows(mFrm.header()), labels::LabelJob::PersonLedger);
    else if (sCp == u"賀状履歴")
        fn賀状履歴();
    else if (sCp == u"Yahoo Map 検索")
        fnMap検索(true);
    else if (sCp == u"Google Map 検索")
        fnMap検索(false);
    else if (sCp == u"MAP URLを開く")
        fnMapURL();
    else
        fnSearchOrMaster(sCp);
}

void uDn12::fnSearchOrMaster(const QString &sCp)
{
    for (const auto &[entry, field] : kDn12SimilarSearches) {
        if (sCp == QStringView(entry)) {
            fn類似検索(QString::fromUtf16(field));
            return;
        }
    }
    for (const Dn12Master &master : kDn12Masters) {
        if (sCp == QStringView(master.entry)) {
            windows::sbKhE::Act(QString::fromUtf16(master.table), QString::fromUtf16(master.caption));
            return;
        }
    }
}

// One line per year, oldest first; nothing to show is said in words.
void uDn12::fn賀状履歴()
{
    const std::int32_t number = core::CLng(mFrm.header().GetText(QStringLiteral("no個人")));
    if (number == 0) {
        dn12Notice(QStringLiteral("個人を特定できません"));
        return;
    }
    core::Variant count;
    zSvr::instance().R_PAry(QStringLiteral("Select Count(*) From tb賀状履歴 Where no個人=") + QString::number(number),
                            count);
    if (core::CLng(count) == 0) {
        dn12Notice(core::CStr(mFrm.header().GetText(QStringLiteral("sz個人"))) + QStringLiteral(" の履歴がありません"));
        return;
    }
    QString caption = QStringLiteral("賀状履歴");
    QString sql = QStringLiteral("Select T.nk年次, T.bo中元, T.bo中元U, T.bo歳暮, T.bo歳暮U, T.bo年賀, T.bo年賀U, T.bo暑中, "
                                 "T.bo暑中U") +
                  QStringLiteral(", T.bo喪中, T.sa喪中, T.sz賀状補足") +
                  QStringLiteral(" From tb賀状履歴 T Where T.no個人=") + QString::number(number) +
                  QStringLiteral(" Order By T.nk年次");
    windows::sbKoh::Act(caption, sql);
}

}  // namespace roster

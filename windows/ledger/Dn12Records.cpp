// Bringing a record into the slip entry window: opening one by its number, the search dialog and
// the recent records behind "抽出(&S)", clearing the slip, the first cursor position, and reading
// the record's document.
#include "windows/ledger/Dn12.h"

#include "documents/editor/uTxm.h"
#include "documents/messages/uMbx.h"

#include "search/So10.h"

#include "grids/uKoh.h"

#include "slip/uDnp.h"
#include "slip/uDnr.h"
#include "slip/uTbD.h"

#include "shell/sbWait.h"
#include "shell/uFky.h"

#include "data/FieldRowArray.h"
#include "data/zSvr.h"

#include "core/Busy.h"
#include "core/Convert.h"
#include "core/Messages.h"
#include "core/StepRunner.h"
#include "core/Sys.h"

namespace windows {

// Opens a record by its number. A number not stored clears the slip and its messages and is not
// announced to the controller. A record another terminal holds stays protected: the header never
// takes it over. Edits not yet saved are dropped only when the user agrees (never asked on the
// re-read after a save); a message being typed for the record shown is stored under it or
// dropped before another record opens, and when it can be neither nothing moves.
void Dn12::fnKensaku(const QString &sNo, bool bAftUdt)
{
    if (sNo.isEmpty())
        return;
    if (!bAftUdt && !editsMayBeDropped())
        return;
    // The page reloads the record it shows itself, asking as it does.
    if (core::Val(sNo) != m_messages->documentNumber() && !messagesLetGo())
        return;
    core::StepRunner step(m_reporter, QStringLiteral("fnKensaku"));
    if (!bAftUdt)
        step([&] { shell::sbWait::cMsg(sNo + QStringLiteral(" の登録を検索しています")); });
    bool bEr = false;
    step([&] {
        QString number = sNo;
        m_header->spAct(QStringLiteral("抽出"), number, bEr);
    });
    if (bEr) {
        step([&] { sj消去(1); });
    } else {
        for (int i = 0; i <= m_iMsUb; ++i)
            step([&] { sheet(i).spAct(QStringLiteral("抽出"), sNo); });
        step([&] { fnDocRd(); });
        step([&] { m_messages->mbAct(QStringLiteral("抽出"), sNo); });
        bool bLck = false;
        step([&] {
            QString number = sNo;
            controller().eFrmSlc(number, bLck);
        });
        step([&] { applyProtection(bLck); });
    }
    if (!bAftUdt)
        step([&] { shell::sbWait::cEnd(); });
}

// The controller's choice, or another terminal's lock, protects every view; otherwise the
// protection is lifted. A record held elsewhere shows as unchanged: nothing of it can be saved.
void Dn12::applyProtection(bool bLck)
{
    core::StepRunner step(m_reporter, QStringLiteral("fnKensaku"));
    const bool heldElsewhere = m_header->mode() == u"排他";
    const QString word = bLck || heldElsewhere ? QStringLiteral("保護") : QStringLiteral("解除");
    step([&] { m_header->spAct(QStringLiteral("保護"), word); });
    for (int i = 0; i <= m_iMsUb; ++i)
        step([&] { sheet(i).spAct(QStringLiteral("保護"), word); });
    if (heldElsewhere)
        step([&] { StEdtMn(2); });
    if (bLck) {
        step([&] { controller().EdtMode(3); });
        Sys::syPanelTx(QStringLiteral("読込専用です"), Sys::PanelKey);
    }
}

void Dn12::sj伝票参照(bool bRcnt)
{
    core::StepRunner step(m_reporter, QStringLiteral("sj伝票参照"));
    if (bRcnt) {
        data::FieldRowArray rows;
        step([&] {
            QString query = sQRcnt;
            std::int32_t count = 0;
            zSvr::instance().R_Ary(query, rows, count);
        });
        step([&] { m_candidates->dtAryEnt(rows); });
        return;
    }
    if (!m_search)
        return;
    // The dialog takes the input while it is shown, so the command's busy state waits meanwhile:
    // the dialog's views follow their sizes as it shows (views ignore resizes while the program
    // is busy), as the dialog would make the program idle itself once active.
    Sys::syEvent(0);
    step([&] { m_search->exec(); });
    Sys::syEvent(1);
    step([&] { fnKensaku(m_search->sAns, false); });
    step([&] { m_candidates->setActiveRow(m_search->nActRw); });
}

void Dn12::fn初期位置()
{
    core::StepRunner step(m_reporter, QStringLiteral("fn初期位置"));
    for (int i = 0; i <= m_iMsUb; ++i)
        step([&] { sheet(i).spAct(QStringLiteral("表頭")); });
    step([&] { m_toolbar->tbAct(QStringLiteral("表頭")); });
    Sys::syEvent(0);
    step([&] { m_header->spAct(QStringLiteral("表頭")); });
}

// iMd 0 also empties the candidate list; 1 keeps it (a number that was not found).
void Dn12::sj消去(int iMd)
{
    if (!messagesLetGo())
        return;
    core::StepRunner step(m_reporter, QStringLiteral("sj消去"));
    clearRecordViews();
    if (iMd == 0)
        step([&] { m_candidates->spAct(QStringLiteral("消去")); });
    step([&] { sjEdtMd(QStringLiteral("消去"), QString()); });
    Sys::syPanelTx(QStringLiteral("登録を初期化しました"), Sys::PanelNormal);
}

void Dn12::clearRecordViews()
{
    core::StepRunner step(m_reporter, QStringLiteral("sj消去"));
    step([&] { m_header->spAct(QStringLiteral("消去")); });
    for (int i = 0; i <= m_iMsUb; ++i)
        step([&] { sheet(i).spAct(QStringLiteral("消去")); });
    step([&] { fnDocClr(); });
    step([&] { m_messages->mbAct(QStringLiteral("消去")); });
}

// The record's document, by the number in its header cell; none for 0 or a number not stored.
void Dn12::fnDocRd()
{
    m_document->SetText(QString());
    const std::int32_t number = core::CLng(m_header->GetText(QStringLiteral("no備考")), 0);
    if (number == 0)
        return;
    bool found = false;
    core::Variant bytes;
    zSvr::instance().R_PAry_OLE(QStringLiteral("Select ob備考 From rt備考 Where no備考=") + QString::number(number),
                                found, {&bytes});
    if (!found || bytes.type() != core::Variant::Type::Bytes)
        return;
    m_document->bDcEdt(false);
    bool loaded = false;
    m_document->SetData(bytes.bytesValue(), loaded);
}

void Dn12::fnDocClr()
{
    m_document->SetText(QString());
    m_header->SetText(QStringLiteral("no備考"), core::Variant(std::int32_t(0)));
}

}  // namespace windows

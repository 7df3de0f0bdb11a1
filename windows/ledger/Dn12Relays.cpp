// The window's answers to its views: the header's and the detail sheets' events relayed one to
// one to the controller (the sheet's index added; what the controller writes into an argument
// goes back to the view), and the window's own reactions to the toolbar, the candidate list, the
// tab strip and the message box. Connections are direct: the arguments are references.
#include "windows/ledger/Dn12.h"

#include "windows/frame/UprightTabBar.h"

#include "documents/messages/uMbx.h"

#include "grids/uKoh.h"

#include "platform/spread/SpreadGrid.h"

#include "slip/uDnp.h"
#include "slip/uDnr.h"
#include "slip/uTbD.h"

#include "data/tSQL.h"

#include "core/Convert.h"

#include <QCursor>
#include <QMenu>

namespace windows {

void Dn12::connectViews()
{
    slip::uDnp *header = m_header;
    connect(header, &slip::uDnp::eAsk, this, [this](QString &sFL, QString &sEn, QString &sQ, QString &sNxt,
                                                    std::int16_t &iAns, bool &bMs) {
        controller().eDnpAsk(sFL, sEn, sQ, sNxt, iAns, bMs);
    });
    connect(header, &slip::uDnp::eChng, this,
            [this](core::Variant &vVL, QString &sCel, bool &bAsk) { controller().eDnpChng(vVL, sCel, bAsk); });
    // The header's row carries its document's number with every write but a delete; a delete
    // keeps the record's key for the rule that deletes the record's dependent rows after it.
    connect(header, &slip::uDnp::ePrUdt, this, [this](QString &sEd, QString &vKy) {
        if (sEd != u"削除")
            tSQL::instance().VLU(QStringLiteral("no備考"), m_header->GetText(QStringLiteral("no備考")));
        else
            tSQL::instance().TAG(m_header->keyField(), vKy);
        controller().eDnpPrUdt(sEd, vKy);
    });
    connect(header, &slip::uDnp::eAftUdt, this,
            [this](QString &sEd, QString &vKy) { controller().eDnpAftUdt(sEd, vKy); });
    connect(header, &slip::uDnp::eNewRow, this, [this] { controller().eDnpNewRow(); });
    // Enter on the header's end cell goes on in the first sheet, whichever was active.
    connect(header, &slip::uDnp::eEntTAB, this, [this] {
        if (m_iMsUb < 0)
            return;
        sheet(0).spAct(QStringLiteral("表頭"));
        sheet(0).setFocus();
    });
    connect(header, &slip::uDnp::eEntCell, this, [this](QString &sCel) { controller().eDnpEntCell(sCel); });
    connect(header, &slip::uDnp::eEdtMd, this, [this](QString &sAct, QString &sDno) { onEditMode(sAct, sDno); });
    connectSheet(0);

    connect(m_toolbar, &slip::uTbD::eSlctNo, this, [this](QString &sNo) { fnKensaku(sNo, false); });
    // The list's grid takes the keys that move through the candidates.
    connect(m_toolbar, &slip::uTbD::eFndEnt, this, [this] { m_candidates->GtObject().setFocus(); });
    connect(m_candidates, &grids::uKoh::eDblClick, this, &Dn12::openCandidate);
    // Whatever chose the tab (a click, the arrow keys, the wheel), its page shows.
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
        if (index >= 0)
            fnTabSw(index + 1);
    });
    connect(m_messages, &documents::uMbx::eMbxPop, this,
            [this](bool) { subMenu(QStringLiteral("mnJb"), 5)->popup(QCursor::pos()); });
}

void Dn12::connectSheet(int index)
{
    slip::uDnr *view = &sheet(index);
    view->installEventFilter(this);
    const auto i = std::int16_t(index);
    connect(view, &slip::uDnr::eAsk, this, [this, i](QString &sFL, QString &sEn, QString &sQ, QString &sNxt,
                                                     std::int16_t &iAns, bool &bMs, bool &bMlt) {
        controller().eDnrAsk(i, sFL, sEn, sQ, sNxt, iAns, bMs, bMlt);
    });
    // A change reported without a cell raises no event, but the slip is edited either way.
    connect(view, &slip::uDnr::eChng, this,
            [this, i](core::Variant &vVL, QString &sCel, std::int32_t &nRw, QString &sNxt, bool &bRt) {
                if (!sCel.isEmpty())
                    controller().eDnrChng(i, vVL, sCel, nRw, sNxt, bRt);
                sjEdtMd(QStringLiteral("修正"), QString());
            });
    connect(view, &slip::uDnr::ePrUdt, this, [this, i](QString &sEd, core::Variant &vKy, std::int32_t &nRw) {
        controller().eDnrPrUdt(i, sEd, vKy, nRw);
    });
    connect(view, &slip::uDnr::eAftUdt, this, [this, i](QString &sEd, core::Variant &vKy, std::int32_t &nRw) {
        controller().eDnrAftUdt(i, sEd, vKy, nRw);
    });
    connect(view, &slip::uDnr::eNewRow, this, [this, i] { controller().eDnrNewRow(i); });
    connect(view, &slip::uDnr::ePop, this, [this, index](QString &sDel, bool &bCpy, bool &bDel, bool &bUnd) {
        onSheetPopup(index, sDel, bCpy, bDel, bUnd);
    });
    connect(view, &slip::uDnr::eEntCell, this,
            [this, i](QString &sCel, std::int32_t &nRw) { controller().eDnrEntCell(i, sCel, nRw); });
}

bool Dn12::fnDnSnsho(const data::FieldRowArray &vAry)
{
    m_candidates->dtAryEnt(vAry);
    return true;
}

// A double click or Enter on a candidate opens the record whose key stands in its first column.
void Dn12::openCandidate(std::int32_t nR)
{
    const QString key = core::CStr(m_candidates->GetText(1, nR));
    if (!key.isEmpty())
        fnKensaku(key, false);
}

int Dn12::sheetOf(const QWidget *widget) const
{
    for (int i = 0; widget && i <= m_iMsUb; ++i) {
        if (m_sheets[std::size_t(i)] == widget || m_sheets[std::size_t(i)]->isAncestorOf(widget))
            return i;
    }
    return -1;
}

}  // namespace windows

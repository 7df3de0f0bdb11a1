// The slip entry window's layout: the stored text of its pane sizes and list widths, applied at
// load and after the main window changed size, the tab switch of the lower pane, and the two
// print options kept per job.
#include "windows/ledger/Dn12.h"

#include "windows/frame/LayoutText.h"
#include "windows/frame/UprightTabBar.h"

#include "documents/editor/uTxm.h"
#include "documents/messages/uMbx.h"

#include "grids/uKoh.h"

#include "slip/uDnp.h"
#include "slip/uDnr.h"
#include "slip/uTbD.h"

#include "shell/Panes.h"
#include "shell/uFky.h"

#include "services/StoredNotice.h"

#include "data/zClt.h"

#include "core/StepRunner.h"
#include "core/Sys.h"

#include <QAction>
#include <QLayout>
#include <QSignalBlocker>

namespace windows {
namespace {

const QString kHeaderHeight = QStringLiteral("pDnp/H");
const QString kHeaderWidth = QStringLiteral("pDnp/W");

}  // namespace

// 1 stores the layout (the window's text and the widths of each sheet laid out without a
// template); 0 applies the stored one at load; -1 lays out again for the window's new size.
void Dn12::sj位置(int iJb)
{
    core::StepRunner step(m_reporter, QStringLiteral("sj位置"));
    zClt &clt = zClt::instance();
    if (iJb == 1) {
        LayoutWriter text;
        step([&] { text.add(Sys::syPnGS(kHeaderHeight)); });
        step([&] { text.add(Sys::syPnGS(kHeaderWidth)); });
        step([&] { text.add(m_candidates->CoLsWd()); });
        step([&] { text.add(m_messages->CoLsWd()); });
        step([&] { text.add(m_toolbar->tbIndx()); });
        // Nothing is said of a layout kept; a refusal is, once.
        core::WriteFailure refused;
        bool stored = false;
        step([&] { stored = clt.M_StWd(text.text(), QString(), &refused); });
        for (int i = 0; stored && i <= m_iMsUb && i < m_sMsKnd.size(); ++i) {
            if (m_sMsKnd[i] == u'R')
                step([&] { stored = clt.M_StWd(sheet(i).CoLsWd(), QStringLiteral("uDnr") + QString::number(i), &refused); });
        }
        services::sayStored(services::kLayoutSetting, stored, refused, services::SayKept::No);
        return;
    }
    step([&] { Sys::syPnIni(); });
    QString stored;
    step([&] { stored = clt.MsGtWd(); });
    if (!stored.isEmpty() && iJb == 0) {
        LayoutReader fields(stored);
        step([&] { Sys::syPnSS(kHeaderHeight, fields.number(), true); });
        step([&] { Sys::syPnSS(kHeaderWidth, fields.number(), true); });
        step([&] { m_candidates->setCoLsWd(fields.field()); });
        step([&] { m_messages->setCoLsWd(fields.field()); });
        step([&] { m_toolbar->setTbIndx(std::int16_t(fields.restAsNumber())); });
    } else {
        step([&] {
            float width = 0, height = 0;
            m_header->GtTRowSZ(width, height);
            Sys::syPnSS(kHeaderHeight, height, true);
            Sys::syPnSS(kHeaderWidth, width, true);
        });
    }
    step([&] {
        setTabOrder(m_toolbar, m_header);
        setTabOrder(m_header, m_tabs);
        setTabOrder(m_tabs, m_candidates);
    });
    step([&] { m_toolbar->StSize(); });
    step([&] { m_header->StSize(); });
    step([&] { m_candidates->StSize(); });
    step([&] { m_keyBar->StSize(); });
}

// After a resize the header pane takes the header's natural size and is free again.
bool Dn12::fnFrmPos()
{
    sj位置(-1);
    fn巾解除();
    return true;
}

void Dn12::fn巾解除()
{
    core::StepRunner step(m_reporter, QStringLiteral("fn巾解除"));
    step([&] { Sys::syPnUnLk(kHeaderHeight + u',' + kHeaderWidth + u','); });
}

// Pages from 1: the detail sheets, then the document, then the messages. Exactly the chosen one
// is visible, in the pane "pDnr", and the strip shows it chosen.
void Dn12::fnTabSw(int iTab)
{
    for (int i = 0; i <= m_iMsUb; ++i)
        sheet(i).setVisible(iTab == i + 1);
    m_document->setVisible(iTab == m_iMsUb + 2);
    m_messages->setVisible(iTab == m_iMsUb + 3);
    QLayout &pane = *m_pagePane->layout();
    while (QLayoutItem *item = pane.takeAt(0))
        delete item;
    QWidget *page = nullptr;
    if (iTab == m_iMsUb + 3)
        page = m_messages;
    else if (iTab == m_iMsUb + 2)
        page = m_document;
    else if (iTab >= 1 && iTab <= m_iMsUb + 1)
        page = &sheet(iTab - 1);
    m_shownPage = page ? iTab : 0;
    if (!page)
        return;
    pane.addWidget(page);
    if (iTab <= m_iMsUb + 1)
        sheet(iTab - 1).StSize();
    const QSignalBlocker quiet(m_tabs);
    m_tabs->setCurrentIndex(iTab - 1);
}

QWidget *Dn12::pageInPane() const
{
    const QLayoutItem *item = m_pagePane->layout()->itemAt(0);
    return item ? item->widget() : nullptr;
}

// 1 stores the two check marks under the job they were read for; 0 reads them for the current job.
void Dn12::fnXML(int iJb)
{
    core::StepRunner step(m_reporter, QStringLiteral("fnXML"));
    zClt &clt = zClt::instance();
    QAction *preview = menuItem(QStringLiteral("mnUsr3"), 2);
    QAction *printOnSave = menuItem(QStringLiteral("mnUsr3"), 3);
    QString previewValue = QStringLiteral("0"), printValue = QStringLiteral("0");
    if (iJb == 1) {
        previewValue = preview->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
        printValue = printOnSave->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
        core::WriteFailure refused;
        bool stored = true;
        step([&] { stored = clt.M_XML(QStringLiteral("PrVw"), previewValue, m_sXmlJb, 1, &refused); });
        if (stored)
            step([&] { stored = clt.M_XML(QStringLiteral("UdPr"), printValue, m_sXmlJb, 1, &refused); });
        services::sayStored(QStringLiteral("印刷の設定"), stored, refused, services::SayKept::No);
        return;
    }
    m_sXmlJb = Sys::sActJob;
    step([&] { clt.M_XML(QStringLiteral("PrVw"), previewValue, m_sXmlJb, 0); });
    step([&] { clt.M_XML(QStringLiteral("UdPr"), printValue, m_sXmlJb, 0); });
    preview->setChecked(previewValue == u"1");
    printOnSave->setChecked(printValue == u"1");
}

}  // namespace windows

// The stored layout of the table and card window and its view modes. The layout text holds, each
// followed by "|": "1" with the card shown ("0" hidden), the pick list's width (0 without one),
// the condition pane's height, the card's width (while hidden, the width it had), the column
// widths of the table, the card and the conditions, and the table's frozen columns. The table
// can be enlarged over the whole window, and the card hidden and shown again.
#include "windows/tables/Fe10.h"

#include "windows/frame/LayoutText.h"

#include "search/uJkn.h"
#include "search/uLtJ.h"

#include "grids/uSho.h"

#include "shell/PaneSplitter.h"
#include "shell/Panes.h"
#include "shell/uFky.h"

#include "services/StoredNotice.h"

#include "data/zClt.h"

#include "core/StepRunner.h"
#include "core/Sys.h"

#include <QAction>
#include <QApplication>
#include <QSplitter>

#include <algorithm>

namespace windows {
namespace {

const QString kFe10PickListWidth = QStringLiteral("pLtJ/W");
const QString kFe10ConditionHeight = QStringLiteral("pJkn/H");
const QString kFe10CardWidth = QStringLiteral("pSho/W");
// The card's design width, and the least it comes back with.
constexpr double kFe10DesignCardWidth = 5325;
constexpr double kFe10LeastCardWidth = 3000;

}  // namespace

// iJb: 0 applies the stored layout (at the opening), 1 stores it, any other value re-sizes the
// views. A stored text with fewer values leaves the rest as it is.
void Fe10::fn位置(int iJb)
{
    core::StepRunner step(m_reporter, QStringLiteral("fn位置"));
    zClt &clt = zClt::instance();
    if (iJb == 1) {
        step([&] { m_conditions->JknWidth(); });
        LayoutWriter text;
        step([&] { text.add(m_bLtJ ? Sys::syPnGS(kFe10PickListWidth) : 0.0); });
        step([&] { text.add(Sys::syPnGS(kFe10ConditionHeight)); });
        step([&] { text.add(m_cardHidden ? m_cardWidth : Sys::syPnGS(kFe10CardWidth)); });
        step([&] { text.add(m_table->CoLsWd()); });
        step([&] { text.add(m_card->CoLsWd()); });
        step([&] { text.add(m_conditions->CoLsWd()); });
        step([&] { text.add(m_table->ColsFrzn()); });
        const QString shown = m_cardHidden ? QStringLiteral("0|") : QStringLiteral("1|");
        core::WriteFailure refused;
        bool stored = false;
        step([&] { stored = clt.M_StWd(shown + text.text(), QString(), &refused); });
        services::sayStored(services::kLayoutSetting, stored, refused);
        return;
    }
    if (iJb == 0) {
        step([&] { Sys::syPnIni(); });
        QString stored;
        step([&] { stored = clt.MsGtWd(); });
        if (stored.isEmpty()) {
            if (m_bLtJ)
                step([&] { Sys::syPnSS(kFe10PickListWidth, kDesignPickListWidth, false); });
            step([&] { Sys::syPnSS(kFe10ConditionHeight, kDesignConditionHeight, false); });
            step([&] { Sys::syPnSS(kFe10CardWidth, kFe10DesignCardWidth, false); });
        } else {
            LayoutReader fields(stored);
            if (fields.field() != u"1") {
                step([&] { fn詳細(false); });
                QApplication::processEvents();
            }
            const float width = fields.number();
            if (m_bLtJ)
                step([&] { Sys::syPnSS(kFe10PickListWidth, width, false); });
            const float height = fields.number();
            step([&] { Sys::syPnSS(kFe10ConditionHeight, height, false); });
            const float cardWidth = fields.number();
            m_cardWidth = cardWidth;
            if (!m_cardHidden)
                step([&] { Sys::syPnSS(kFe10CardWidth, cardWidth, false); });
            step([&] { m_table->setCoLsWd(fields.field()); });
            step([&] { m_card->setCoLsWd(fields.field()); });
            step([&] { m_conditions->setCoLsWd(fields.field()); });
            step([&] { m_table->setColsFrzn(std::int32_t(fields.restAsNumber())); });
            QApplication::processEvents();
        }
    }
    if (m_bLtJ)
        step([&] { m_pickList->StSize(); });
    step([&] { m_keyBar->StSize(); });
    step([&] { m_conditions->StSize(); });
    step([&] {
        if (m_enlarged)
            m_table->setGeometry(rect());
        m_table->StSize();
    });
    if (!m_cardHidden)
        step([&] { m_card->StSize(); });
}

// iNdx 6: the table beside the card under the conditions; 7: the table over the whole window.
void Fe10::fn表示(int iNdx)
{
    core::StepRunner step(m_reporter, QStringLiteral("fn表示"));
    // A click has moved the check already: the window's own mode says what is shown.
    const bool enlarge = iNdx == 7;
    menuItem(QStringLiteral("mnView"), 6)->setChecked(!enlarge);
    menuItem(QStringLiteral("mnView"), 7)->setChecked(enlarge);
    if (enlarge == m_enlarged)
        return;
    m_enlarged = enlarge;
    if (!enlarge) {
        step([&] {
            m_rows->insertWidget(0, m_table);
            m_splitter->show();
            m_table->StSize();
        });
        return;
    }
    step([&] {
        m_splitter->hide();
        m_table->setParent(this);
        m_table->setGeometry(rect());
        m_table->show();
        m_table->StSize();
    });
}

// Hiding takes the card's pane out and remembers its width; showing puts it back beside the
// table, at least 3000 twips wide.
bool Fe10::fn詳細(std::optional<bool> vShow)
{
    core::StepRunner step(m_reporter, QStringLiteral("fn詳細"));
    const bool wasHidden = m_cardHidden;
    const bool hide = vShow ? !*vShow : !m_cardHidden;
    step([&] {
        menuItem(QStringLiteral("mnView"), 8)
            ->setText(QStringLiteral("ｶ-ﾄﾞを") + (hide ? QStringLiteral("表示(&D)") : QStringLiteral("隠す(&H)")));
    });
    const bool present = m_splitter->hasPane(QStringLiteral("pSho"));
    if (hide && present) {
        step([&] { m_cardWidth = Sys::syPnGS(kFe10CardWidth); });
        step([&] { removePane(QStringLiteral("pSho"), *m_card); });
    } else if (!hide && !present) {
        step([&] {
            // Shown first: a hidden pane takes no room to size.
            m_splitter->addPane(QStringLiteral("pSho"), m_card, m_rows);
            m_card->show();
            Sys::syPnSS(kFe10CardWidth, std::max(m_cardWidth, kFe10LeastCardWidth), false);
            m_card->StSize();
        });
    }
    m_cardHidden = hide;
    // The table takes the card's room, or gives it back; views do not follow resizes while busy.
    step([&] {
        m_rows->refresh();
        m_table->StSize();
    });
    return wasHidden;
}

}  // namespace windows

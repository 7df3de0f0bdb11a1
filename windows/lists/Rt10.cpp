// The frame of the report list window and its life cycle: the views in their panes, the opening
// that asks the controller for the report's definitions, the stored layout, the activation and
// the unload. Every step of these is guarded: a failing step is reported and the next one runs.
#include "windows/lists/Rt10.h"

#include "windows/frame/LayoutText.h"

#include "search/uJkn.h"
#include "search/uLtJ.h"

#include "grids/uKhR.h"

#include "shell/Layout.h"
#include "shell/PaneSplitter.h"
#include "shell/Panes.h"
#include "shell/uFky.h"

#include "services/StoredNotice.h"

#include "data/zClt.h"

#include "core/Messages.h"
#include "core/StepRunner.h"
#include "core/Sys.h"

#include <QAction>

namespace windows {
namespace {

const QString kRt10ConditionHeight = QStringLiteral("pJkn/H");
const QString kRt10ConditionWidth = QStringLiteral("pJkn/W");
// The condition pane's design size, in twips, while no layout is stored.
constexpr float kRt10DesignConditionHeight = 645;
constexpr float kRt10DesignConditionWidth = 8880;

}  // namespace

void Rt10::buildViews()
{
    m_pickList = new search::uLtJ(this);
    m_conditions = new search::uJkn(this);
    m_report = new grids::uKhR(this);
    addConditionPanes(QStringLiteral("pLtj"), m_pickList, m_conditions);
    m_splitter->addPane(QStringLiteral("pKhR"), m_report);
    addKeyBarPane(m_report);
}

Rt10::~Rt10()
{
    unload();
}

void Rt10::Form_Load()
{
    core::StepRunner step(m_reporter, QStringLiteral("Form_Load"));
    step([&] { setUpKeys(keys()); });
    QString sQH, sQM, sPs, sJk, sJK1, sJK2, sSrt;
    std::int32_t nLft = 0;
    step([&] { controller().SetUsr(sQH, sQM, sPs, sJk, sJK1, sJK2, nLft, sSrt); });
    m_bLtJ = !(sJK1 + sJK2).isEmpty();
    step([&] { Sys::syFmMove(*this); });
    step([&] {
        if (m_bLtJ) {
            m_pickList->cOn(sJK1, sJK2);
            setTabOrder(m_pickList, m_conditions);
        } else if (m_splitter->hasPane(QStringLiteral("pLtj"))) {
            removePane(QStringLiteral("pLtj"), *m_pickList);
        }
    });
    step([&] { m_conditions->cOn(sJk, sQH); });
    step([&] { m_report->cOn(sQH, sQM, sPs, nLft); });
    step([&] { setUpLocalTools(menuItem(QStringLiteral("mnJb"), 2)); });
    step([&] {
        menuItem(QStringLiteral("mnSelc"), 3)->setVisible(!sSrt.isEmpty());
        setUpSortMenu(sSrt, menuItem(QStringLiteral("mnSelc"), 4));
    });
    step([&] { fn位置(0); });
    Sys::syPanelTx(QStringLiteral("対象を指定して下さい"), Sys::PanelNormal);
    prEdtMode(1);
}

// The cursor goes to the value of the first condition.
void Rt10::Form_Activate()
{
    core::StepRunner step(m_reporter, QStringLiteral("Form_Activate"));
    step([&] { m_conditions->spAct(QStringLiteral("表頭")); });
}

void Rt10::Form_Unload()
{
    core::StepRunner step(m_reporter, QStringLiteral("Form_Unload"));
    step([&] { m_conditions->cOff(); });
    step([&] { m_report->cOff(); });
    step([&] { m_pickList->cOff(); });
    step([&] { m_keyBar->cOff(); });
    m_controller.release();
}

// A value still being typed into a condition counts for the command.
void Rt10::commitTyping()
{
    m_conditions->commitTyping();
}

// The stored fields, in order: the condition pane's height and width (the width applies only
// beside a pick list), the conditions' and the report's column widths.
void Rt10::fn位置(int iJb)
{
    core::StepRunner step(m_reporter, QStringLiteral("fn位置"));
    zClt &clt = zClt::instance();
    if (iJb == 1) {
        step([&] { m_conditions->JknWidth(); });
        LayoutWriter text;
        step([&] { text.add(Sys::syPnGS(kRt10ConditionHeight)); });
        step([&] { text.add(Sys::syPnGS(kRt10ConditionWidth)); });
        step([&] { text.add(m_conditions->CoLsWd()); });
        step([&] { text.add(m_report->CoLsWd()); });
        core::WriteFailure refused;
        bool stored = false;
        step([&] { stored = clt.M_StWd(text.text(), QString(), &refused); });
        services::sayStored(services::kLayoutSetting, stored, refused);
        return;
    }
    step([&] { Sys::syPnIni(); });
    if (iJb == 0) {
        QString stored;
        step([&] { stored = clt.MsGtWd(); });
        LayoutReader fields(stored);
        const double height = stored.isEmpty()
            ? conditionPaneHeight(kRt10DesignConditionHeight, *m_conditions, m_bLtJ ? m_pickList : nullptr)
            : fields.number();
        step([&] { Sys::syPnSS(kRt10ConditionHeight, height, false); });
        const float width = stored.isEmpty() ? kRt10DesignConditionWidth : fields.number();
        if (m_bLtJ)
            step([&] { Sys::syPnSS(kRt10ConditionWidth, width, false); });
        if (!stored.isEmpty()) {
            step([&] { m_conditions->setCoLsWd(fields.field()); });
            step([&] { m_report->setCoLsWd(fields.field()); });
        }
    }
    if (m_bLtJ)
        step([&] { m_pickList->StSize(); });
    step([&] { m_conditions->StSize(); });
    step([&] { m_report->StSize(); });
    step([&] { m_keyBar->StSize(); });
}

}  // namespace windows

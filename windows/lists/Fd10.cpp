// The frame of the checked list window and its life cycle: the views in their panes, the opening
// that asks the controller for the job's definitions, the stored layout, the activation and the
// unload. Every step of these is guarded: a failing step is reported and the next one runs.
#include "windows/lists/Fd10.h"

#include "windows/frame/LayoutText.h"

#include "search/uJkn.h"
#include "search/uLtJ.h"

#include "slip/uDnr.h"

#include "shell/Layout.h"
#include "shell/PaneSplitter.h"
#include "shell/Panes.h"
#include "shell/uFky.h"

#include "services/StoredNotice.h"

#include "data/zClt.h"

#include "core/StepRunner.h"
#include "core/Sys.h"

#include <QAction>

namespace windows {
namespace {

const QString kFd10PickListWidth = QStringLiteral("pLtJ/W");
const QString kFd10ConditionHeight = QStringLiteral("pJkn/H");
// The panes' design sizes, in twips, while no layout is stored.
constexpr float kFd10DesignPickListWidth = 1365;
constexpr float kFd10DesignConditionHeight = 810;

}  // namespace

void Fd10::buildViews()
{
    m_pickList = new search::uLtJ(this);
    m_conditions = new search::uJkn(this);
    m_rows = new slip::uDnr(this);
    addConditionPanes(QStringLiteral("pLtj"), m_pickList, m_conditions);
    m_splitter->addPane(QStringLiteral("pDnr"), m_rows);
    addKeyBarPane(m_rows);
}

Fd10::~Fd10()
{
    unload();
}

void Fd10::Form_Load()
{
    core::StepRunner step(m_reporter, QStringLiteral("fn初期"));
    QString sJk, sSQ, sJK1, sJK2, sFL, sSrt;
    bool bVew = false;
    step([&] { controller().SetUsr(sJk, sSQ, sJK1, sJK2, sFL, sSrt, bVew); });
    m_bVew = bVew;
    step([&] { fnFkySet(); });
    if (sJK1 != u"@" && sSrt.isEmpty())
        step([&] { zClt::instance().Q_AddOrd(sSQ); });
    step([&] { m_conditions->cOn(sJk, sSQ); });
    step([&] { Sys::syFmMove(*this); });
    m_bLtJ = !(sJK1 + sJK2).isEmpty();
    step([&] {
        if (m_bLtJ) {
            m_pickList->cOn(sJK1, sJK2);
            setTabOrder(m_pickList, m_conditions);
        } else if (m_splitter->hasPane(QStringLiteral("pLtj"))) {
            removePane(QStringLiteral("pLtj"), *m_pickList);
        }
    });
    step([&] { m_rows->cOn(sSQ, sFL, QString(), QString(), QString(), m_bVew, false); });
    step([&] {
        menuItem(QStringLiteral("mnJb"), 2)->setVisible(!m_bVew);
        menuItem(QStringLiteral("mnEdit"), 1)->setVisible(!m_bVew);
    });
    step([&] { setUpLocalTools(menuItem(QStringLiteral("mnJb"), 3)); });
    step([&] { setUpSortMenu(sSrt, menuItem(QStringLiteral("mnSelc"), 5)); });
    forgetDataState(-1);
    prEdtMode(1);
    step([&] { fn位置(0); });
    step([&] { controller().SetDef(false); });
}

// The cursor goes to the value of the first condition.
void Fd10::Form_Activate()
{
    core::StepRunner step(m_reporter, QStringLiteral("Form_Activate"));
    step([&] { m_conditions->spAct(QStringLiteral("表頭")); });
}

void Fd10::Form_Unload()
{
    core::StepRunner step(m_reporter, QStringLiteral("Form_Unload"));
    step([&] { m_conditions->cOff(); });
    step([&] { m_pickList->cOff(); });
    step([&] { m_rows->cOff(); });
    step([&] { m_keyBar->cOff(); });
    m_controller.release();
}

// The stored fields, in order: the pick list's width (0 without a pick list), the condition
// pane's height and the conditions' column widths. Every mode but saving restores them.
void Fd10::fn位置(int iJb)
{
    core::StepRunner step(m_reporter, QStringLiteral("fn位置"));
    zClt &clt = zClt::instance();
    if (iJb == 1) {
        step([&] { m_conditions->JknWidth(); });
        LayoutWriter text;
        step([&] { text.add(m_bLtJ ? Sys::syPnGS(kFd10PickListWidth) : 0.0); });
        step([&] { text.add(Sys::syPnGS(kFd10ConditionHeight)); });
        step([&] { text.add(m_conditions->CoLsWd()); });
        core::WriteFailure refused;
        bool stored = false;
        step([&] { stored = clt.M_StWd(text.text(), QString(), &refused); });
        services::sayStored(services::kLayoutSetting, stored, refused);
        return;
    }
    step([&] { Sys::syPnIni(); });
    QString stored;
    step([&] { stored = clt.MsGtWd(); });
    LayoutReader fields(stored);
    const float width = stored.isEmpty() ? kFd10DesignPickListWidth : fields.number();
    if (m_bLtJ)
        step([&] { Sys::syPnSS(kFd10PickListWidth, width, false); });
    const double height = stored.isEmpty()
        ? conditionPaneHeight(kFd10DesignConditionHeight, *m_conditions, m_bLtJ ? m_pickList : nullptr)
        : fields.number();
    step([&] { Sys::syPnSS(kFd10ConditionHeight, height, false); });
    if (!stored.isEmpty())
        step([&] { m_conditions->setCoLsWd(fields.field()); });
    if (m_bLtJ)
        step([&] { m_pickList->StSize(); });
    step([&] { m_keyBar->StSize(); });
    step([&] { m_conditions->StSize(); });
    step([&] { m_rows->StSize(); });
}

// A condition or a row value still being typed counts for the command.
void Fd10::commitTyping()
{
    m_conditions->commitTyping();
    m_rows->grid().setEditing(false);
}

}  // namespace windows

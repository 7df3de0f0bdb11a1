// The frame of the search list window and its life cycle: the views in their panes, the opening
// that asks the controller for the job's definitions (again, as a reset, when a filter was
// chosen), the stored layout, the first activation and the unload. Every step of these is
// guarded: a failing step is reported and the next one runs.
#include "windows/lists/Fs10.h"

#include "windows/frame/LayoutText.h"

#include "search/uJkn.h"
#include "search/uLtJ.h"

#include "grids/uKoh.h"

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

const QString kPickListWidth = QStringLiteral("pLtJ/W");
const QString kConditionHeight = QStringLiteral("pJkn/H");

}  // namespace

Fs10::Fs10(QWidget *parent) : ListWindow(QStringLiteral("Fs10"), menuDesign(), commandGroups(), sharedItems(), parent)
{
    buildViews();
    connectViews();
    connectMenus();
}

Fs10::~Fs10()
{
    unload();
}

void Fs10::buildViews()
{
    m_pickList = new search::uLtJ(this);
    m_conditions = new search::uJkn(this);
    m_list = new grids::uKoh(this);
    // A list of many columns shows them all on a common screen, as the editable table does.
    m_list->setFitsToWindow(true);
    addConditionPanes(QStringLiteral("pLtj"), m_pickList, m_conditions);
    m_splitter->addPane(QStringLiteral("pKoh"), m_list);
    addKeyBarPane(m_list);
}

void Fs10::Form_Load()
{
    fn初期(false);
}

// The cursor goes to the value of the first condition.
void Fs10::Form_Activate()
{
    core::StepRunner step(m_reporter, QStringLiteral("Form_Activate"));
    step([&] { m_conditions->spAct(QStringLiteral("表頭")); });
}

void Fs10::Form_Unload()
{
    core::StepRunner step(m_reporter, QStringLiteral("Form_Unload"));
    step([&] { m_conditions->cOff(); });
    step([&] { m_pickList->cOff(); });
    step([&] { m_list->cOff(); });
    step([&] { m_keyBar->cOff(); });
    m_sFlt.clear();
    m_controller.release();
}

// bRst: a filter was chosen; the conditions and the list are built again in this window, and
// the tools, the sort menu, the data state and the graph stay as they are.
void Fs10::fn初期(bool bRst)
{
    core::StepRunner step(m_reporter, QStringLiteral("fn初期"));
    zClt &clt = zClt::instance();
    step([&] { setUpKeys(keys()); });
    if (bRst)
        step([&] { m_keyBar->SetEnbByMenu(); });

    QString sJk, sSQ, sJK1, sJK2, sSrt, sFmr = m_sFmr, sGrp = m_sGrp;
    float gRwHi = m_gRwHi;
    step([&] { controller().SetUsr(sJk, sSQ, sJK1, sJK2, sSrt, gRwHi, sFmr, sGrp); });
    m_gRwHi = gRwHi;
    if (!bRst) {
        m_sFmr = sFmr;
        m_sGrp = sGrp;
    }
    step([&] {
        if (!sSQ.contains(QLatin1String("Select"), Qt::CaseInsensitive))
            clt.Q_GtMsSq(sSQ);
        if (sJK1 != u"@" && sSrt.isEmpty())
            clt.Q_AddOrd(sSQ);
    });
    step([&] { setUpPagingItems(); });
    step([&] {
        for (int i = 0; i < filterItemCount(); ++i)
            setFilterItemVisible(i, false);
        clt.M_FltChk(sSQ, m_sFlt, sJk);
    });
    if (bRst) {
        // Not painted while they are rebuilt; hidden, they would give their panes away.
        m_conditions->setUpdatesEnabled(false);
        m_list->setUpdatesEnabled(false);
        step([&] {
            m_conditions->spAct(QStringLiteral("消去"));
            m_list->spAct(QStringLiteral("消去"));
            m_list->spAct(QStringLiteral("非連結"));
        });
    }
    step([&] { m_conditions->cOn(sJk, sSQ); });
    step([&] { Sys::syFmMove(*this); });
    step([&] {
        m_bLtJ = !(sJK1.isEmpty() && sJK2.isEmpty());
        if (m_bLtJ) {
            m_pickList->cOn(sJK1, sJK2);
            setTabOrder(m_pickList, m_conditions);
        } else if (m_splitter->hasPane(QStringLiteral("pLtj"))) {
            removePane(QStringLiteral("pLtj"), *m_pickList);
        }
    });
    step([&] { m_list->cOn(sSQ, QString(), 15, false, QString(), m_gRwHi); });
    step([&] { m_list->spAct(QStringLiteral("参照条件")); });
    if (bRst) {
        step([&] { fn位置(0); });
        m_conditions->setUpdatesEnabled(true);
        m_list->setUpdatesEnabled(true);
        return;
    }
    step([&] { setUpLocalTools(menuItem(QStringLiteral("mnJb"), 2)); });
    step([&] { setUpSortMenu(sSrt, menuItem(QStringLiteral("mnSelc"), 5)); });
    forgetDataState(-1);
    prEdtMode(1);
    step([&] { fn位置(0); });
    step([&] { controller().SetDef(false); });
    step([&] { setUpGraph(); });
}

// A letter graph "column.type.text|field.field" prepares its column and keeps "type.field.field";
// a bar graph "*.unit.column" draws bars of the column, each "|" a unit.
void Fs10::setUpGraph()
{
    if (m_sGrp.isEmpty())
        return;
    const qsizetype bar = m_sGrp.indexOf(u'|');
    if (bar >= 0) {
        const QStringList parts = (m_sGrp.left(bar).trimmed() + QStringLiteral("..")).split(u'.');
        m_list->SetGrphF(parts[0], parts[1], parts[2]);
        m_sGrp = parts[1] + u'.' + m_sGrp.mid(bar + 1);
        return;
    }
    menuItem(QStringLiteral("mnView"), 7)->setVisible(true);
    const QStringList parts = (m_sGrp + QStringLiteral("..")).split(u'.');
    if (parts[0] == u"*")
        m_list->SetGrph(std::int32_t(parts[1].toDouble()), core::Variant(parts[2]));
}

// The stored fields, in order: the pick list's width (0 without one), the condition pane's
// height, the list's and the conditions' column widths, the list's frozen columns. While a
// filter is in force the filter keeps its own.
void Fs10::fn位置(int iJb)
{
    core::StepRunner step(m_reporter, QStringLiteral("fn位置"));
    zClt &clt = zClt::instance();
    if (iJb == 1) {
        step([&] { m_conditions->JknWidth(); });
        LayoutWriter text;
        step([&] { text.add(m_bLtJ ? Sys::syPnGS(kPickListWidth) : 0.0); });
        step([&] { text.add(Sys::syPnGS(kConditionHeight)); });
        step([&] { text.add(m_list->CoLsWd()); });
        step([&] { text.add(m_conditions->CoLsWd()); });
        step([&] { text.add(m_list->ColsFrzn()); });
        core::WriteFailure refused;
        bool stored = false;
        step([&] {
            stored = m_sFlt.isEmpty() ? clt.M_StWd(text.text(), QString(), &refused)
                                      : clt.M_StWdFt(text.text(), m_sFlt, &refused);
        });
        services::sayStored(services::kLayoutSetting, stored, refused);
        return;
    }
    if (iJb == 0) {
        step([&] { Sys::syPnIni(); });
        QString stored;
        step([&] { stored = m_sFlt.isEmpty() ? clt.MsGtWd() : clt.MsGtWdFt(m_sFlt); });
        if (!stored.isEmpty()) {
            LayoutReader fields(stored);
            const float width = fields.number();
            if (m_bLtJ)
                step([&] { Sys::syPnSS(kPickListWidth, width, false); });
            const float height = fields.number();
            step([&] { Sys::syPnSS(kConditionHeight, height, false); });
            step([&] { m_list->setCoLsWd(fields.field()); });
            step([&] { m_conditions->setCoLsWd(fields.field()); });
            step([&] { m_list->setColsFrzn(std::int32_t(fields.restAsNumber())); });
        } else {
            if (m_bLtJ)
                step([&] { Sys::syPnSS(kPickListWidth, kDesignPickListWidth, false); });
            step([&] { Sys::syPnSS(kConditionHeight, kDesignConditionHeight, false); });
        }
    }
    if (m_bLtJ)
        step([&] { m_pickList->StSize(); });
    step([&] { m_conditions->StSize(); });
    step([&] { m_list->StSize(); });
    step([&] { m_keyBar->StSize(); });
}

}  // namespace windows

// The frame of the editable table window and its life cycle: the views in their panes, the
// opening that asks the controller for the job's definitions, the stored layout (which in output
// mode rebuilds the panes without the conditions), the first activation, the unload and the
// screen description. Every step of these is guarded: a failing step is reported and the next
// one runs.
#include "windows/tables/Fe05.h"

#include "windows/frame/LayoutText.h"
#include "windows/frame/ScreenDescription.h"

#include "search/uJkn.h"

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

const QString kFe05ConditionHeight = QStringLiteral("pJkn/H");
constexpr double kFe05OutputKeyBarHeight = 360;

}  // namespace

Fe05::Fe05(QWidget *parent)
    : EditTableWindow(QStringLiteral("Fe05"), menuDesign(), commandGroups(), sharedItems(), parent)
{
    buildViews();
    connectViews();
    menuItem(QStringLiteral("mnEdit"), 14)->setChecked(true);
}

Fe05::~Fe05()
{
    unload();
}

void Fe05::buildViews()
{
    m_conditions = new search::uJkn(this);
    m_table = new grids::uKhE(this);
    m_splitter->addPane(QStringLiteral("pJkn"), m_conditions);
    m_splitter->addPane(QStringLiteral("pKhE"), m_table);
    addKeyBarPane(m_table);
}

void Fe05::Form_Load()
{
    fn初期();
}

// The cursor goes to the first condition, or in output mode to the table.
void Fe05::Form_Activate()
{
    core::StepRunner step(m_reporter, QStringLiteral("Form_Activate"));
    if (outputMode())
        step([&] { m_table->spAct(QStringLiteral("表頭")); });
    else
        step([&] { m_conditions->spAct(QStringLiteral("表頭")); });
}

void Fe05::Form_Unload()
{
    core::StepRunner step(m_reporter, QStringLiteral("Form_Unload"));
    step([&] { m_conditions->cOff(); });
    step([&] { m_table->cOff(); });
    step([&] { m_keyBar->cOff(); });
    m_controller.release();
}

void Fe05::fn初期()
{
    core::StepRunner step(m_reporter, QStringLiteral("fn初期"));
    zClt &clt = zClt::instance();
    step([&] { setUpPagingItems(); });
    QString sJk, sSQ, sLk, sUnLk;
    std::int16_t iEdt = 0;
    step([&] { controller().SetUsr(sJk, sSQ, iEdt, sLk, sUnLk); });
    step([&] {
        relayPreUpdate(controller().hasPreUpdateRule(),
                       [this](QString &sEdt, QString &sTb, QString &sKy, std::int32_t &nR) {
                           controller().eKhEPrUdt(sEdt, sTb, sKy, nR);
                       });
    });
    step([&] {
        if (!sSQ.contains(QLatin1String("Select"), Qt::CaseInsensitive))
            clt.Q_GtMsSq(sSQ);
    });
    m_iEdt = iEdt;
    if (outputMode())
        m_conditions->hide();
    else
        step([&] { m_conditions->cOn(sJk, sSQ); });
    step([&] {
        QStringList cCn;
        QString sAns;
        clt.M_FmEls(sSQ, m_iEdt, cCn, sAns, sLk, sUnLk);
        m_table->cOn(this, sSQ, cCn, sAns);
    });
    forgetDataState(-1);
    step([&] { setUpLocalTools(menuItem(QStringLiteral("mnJb"), 4)); });
    step([&] {
        menuItem(QStringLiteral("mnJb"), 1)->setVisible(!outputMode());
        for (int index : {1, 2, 7, 8, 10, 11, 12, 13, 14, 15})
            menuItem(QStringLiteral("mnEdit"), index)->setVisible(!outputMode());
    });
    step([&] { fnFky(); });
    step([&] { controller().SetDef(true); });
    step([&] { Sys::syFmMove(*this); });
    step([&] { fn位置(0); });
    prEdtMode(1);
}

// The stored fields, in order: below output mode the condition pane's height, the table's
// column widths, the conditions' column widths and the table's frozen columns; in output mode
// the table's widths and frozen columns only.
void Fe05::fn位置(int iJb)
{
    core::StepRunner step(m_reporter, QStringLiteral("fn位置"));
    zClt &clt = zClt::instance();
    if (iJb == 1) {
        LayoutWriter text;
        if (!outputMode())
            step([&] { text.add(Sys::syPnGS(kFe05ConditionHeight)); });
        step([&] { text.add(m_table->CoLsWd()); });
        if (!outputMode())
            step([&] { text.add(m_conditions->CoLsWd()); });
        step([&] { text.add(m_table->ColsFrzn()); });
        core::WriteFailure refused;
        bool stored = false;
        step([&] { stored = clt.M_StWd(text.text(), QString(), &refused); });
        services::sayStored(services::kLayoutSetting, stored, refused);
        return;
    }
    if (iJb == 0) {
        step([&] { Sys::syPnIni(); });
        QString stored;
        step([&] { stored = clt.MsGtWd(); });
        LayoutReader fields(stored);
        if (!outputMode()) {
            const float height = stored.isEmpty() ? kDesignConditionHeight : fields.number();
            step([&] { Sys::syPnSS(kFe05ConditionHeight, height, false); });
        }
        if (!stored.isEmpty()) {
            step([&] { m_table->setCoLsWd(fields.field()); });
            if (!outputMode())
                step([&] { m_conditions->setCoLsWd(fields.field()); });
            step([&] { m_table->setColsFrzn(std::int32_t(fields.restAsNumber())); });
        }
    }
    if (outputMode()) {
        // Without conditions the table takes their room; a second call finds the pane gone.
        step([&] {
            Sys::syPnUnLk(QStringLiteral("pKhE/H,pFky/H"));
            if (m_splitter->hasPane(QStringLiteral("pJkn")))
                removePane(QStringLiteral("pJkn"), *m_conditions);
            Sys::syPnSS(QStringLiteral("pFky/H"), kFe05OutputKeyBarHeight, false);
        });
    } else {
        step([&] { m_conditions->StSize(); });
    }
    step([&] { m_table->StSize(); });
    step([&] { m_keyBar->StSize(); });
}

void Fe05::fnDxml()
{
    QString sJk, sSQ, sLk, sUnLk;
    std::int16_t iEdt = m_iEdt;
    controller().SetUsr(sJk, sSQ, iEdt, sLk, sUnLk);
    m_conditions->DxmJkn(sJk);
    writeScreenDescription(*this, m_reporter, askDxmlFile, [&](zDxm &writer) {
        writer.Val(QStringLiteral("sJkn"), sJk);
        writer.Val(QStringLiteral("sSql"), sSQ);
        writer.Val(QStringLiteral("iEdt"), iEdt);
        writer.Val(QStringLiteral("sLck"), sLk);
        writer.Val(QStringLiteral("sUlk"), sUnLk);
        writer.Val(QStringLiteral("bRet"), m_table->rowsHeld() > 0);
    });
}

}  // namespace windows

// The frame of the table and card window and its life cycle: the views in their panes (pick list
// and conditions across the top, the table beside the card, the key bar at the foot), the opening
// that asks the controller for the job's definitions, the first activation, the unload and the
// screen description. Every step of these is guarded: a failing step is reported and the next
// one runs.
#include "windows/tables/Fe10.h"

#include "windows/frame/ScreenDescription.h"

#include "search/uJkn.h"
#include "search/uLtJ.h"

#include "grids/uSho.h"

#include "shell/FieldLookups.h"
#include "shell/Layout.h"
#include "shell/PaneSplitter.h"
#include "shell/uFky.h"

#include "data/zClt.h"

#include "core/StepRunner.h"
#include "core/Sys.h"

#include <QAction>
#include <QSplitter>

namespace windows {

Fe10::Fe10(QWidget *parent)
    : EditTableWindow(QStringLiteral("Fe10"), menuDesign(), commandGroups(), sharedItems(), parent)
{
    // The order matters: buildViews creates the table and the card, and connectViews needs them as
    // senders, because Qt makes no connection from a null object.
    buildViews();
    connectViews();
    connectMenus();
    menuItem(QStringLiteral("mnEdit"), 14)->setChecked(true);
    menuItem(QStringLiteral("mnView"), 6)->setChecked(true);
}

Fe10::~Fe10()
{
    // Called here and not left to the base destructor: once this destructor is done, virtual calls
    // no longer reach the overrides of Fe10 and m_controller is gone.
    unload();
}

void Fe10::buildViews()
{
    m_pickList = new search::uLtJ(this);
    m_conditions = new search::uJkn(this);
    m_table = new grids::uKhE(this);
    m_card = new grids::uSho(this);
    addConditionPanes(QStringLiteral("pLtJ"), m_pickList, m_conditions);
    m_rows = m_splitter->addSplitter(Qt::Horizontal);
    m_splitter->addPane(QStringLiteral("pKhE"), m_table, m_rows);
    m_splitter->addPane(QStringLiteral("pSho"), m_card, m_rows);
    // Index 0 is the table, the first pane added to m_rows, so it is the table that takes up added
    // width.
    m_rows->setStretchFactor(0, 1);
    addKeyBarPane(m_rows);
}

void Fe10::SetHeadTxt(const QString &sFd, const QString &sTx)
{
    m_table->SetHeadTxt(sFd, sTx);
    m_card->SetText(1, sFd, sTx);
}

void Fe10::Form_Load()
{
    fn初期();
}

void Fe10::Form_Activate()
{
    core::StepRunner step(m_reporter, QStringLiteral("Form_Activate"));
    step([&] { m_conditions->spAct(QStringLiteral("表頭")); });
}

// Unloading never asks: closing through the job panel has asked already.
void Fe10::Form_Unload()
{
    core::StepRunner step(m_reporter, QStringLiteral("Form_Unload"));
    step([&] { m_conditions->cOff(); });
    step([&] { m_pickList->cOff(); });
    step([&] { m_table->cOff(); });
    step([&] { m_card->cOff(); });
    step([&] { m_keyBar->cOff(); });
    step([&] { shell::fieldLookups().syUnldLk(); });
    // The controller goes last, so that an event raised by a view while it is switched off still
    // finds it.
    m_controller.release();
}

// The answers of SetUsr feed the later steps: sSQ and the field lists reach conditions, card and
// table, so a view set up earlier would get empty definitions.
void Fe10::fn初期()
{
    core::StepRunner step(m_reporter, QStringLiteral("fn初期"));
    zClt &clt = zClt::instance();
    step([&] { fnFky(); });
    QString sJk, sSQ, sJK1, sJK2, sLk, sUnLk;
    std::int16_t iEd = 0;
    step([&] { controller().SetUsr(sJk, sSQ, iEd, sJK1, sJK2, sLk, sUnLk, m_sCryA); });
    step([&] {
        relayPreUpdate(controller().hasPreUpdateRule(),
                       [this](QString &sEdt, QString &sTb, QString &sKy, std::int32_t &nR) {
                           controller().eKhEPrUdt(sEdt, sTb, sKy, nR);
                       });
    });
    // This has to precede M_FmEls below, which takes the level as an argument. It stays 0 when the
    // controller sets none.
    m_iEdt = iEd;
    step([&] { menuItem(QStringLiteral("mnUsr"), 1)->setEnabled(!m_sCryA.isEmpty()); });
    step([&] { setUpPagingItems(); });
    step([&] { Sys::syFmMove(*this); });
    step([&] {
        // Text without the word Select, in upper or lower case, counts as a table name and goes
        // through Q_GtMsSq; "select a from b" is passed on as it is.
        if (!sSQ.contains(QLatin1String("Select"), Qt::CaseInsensitive))
            clt.Q_GtMsSq(sSQ);
    });
    step([&] { m_conditions->cOn(sJk, sSQ); });
    step([&] {
        // One non-empty text of the two is enough. fn抽出 tests this flag before it asks the pick
        // list for a condition, so a removed pane is not consulted there.
        m_bLtJ = !(sJK1 + sJK2).isEmpty();
        if (m_bLtJ) {
            m_pickList->cOn(sJK1, sJK2);
            setTabOrder(m_pickList, m_conditions);
        } else if (m_splitter->hasPane(QStringLiteral("pLtJ"))) {
            removePane(QStringLiteral("pLtJ"), *m_pickList);
        }
    });
    QStringList cCn;
    QString sEls;
    // The card and the table both take cCn and sEls from this one call, which keeps card row n in
    // line with table column n + 3.
    step([&] { clt.M_FmEls(sSQ, m_iEdt, cCn, sEls, sLk, sUnLk); });
    step([&] {
        // The test looks at the text before the first tab of sEls, or at all of it when there is
        // no tab.
        const bool reference = clt.KbFrnKy(sEls.section(u'\t', 0, 0));
        menuItem(QStringLiteral("mnFile"), 7)->setVisible(reference);
        menuItem(QStringLiteral("mnFile"), 8)->setVisible(reference);
    });
    step([&] { m_card->cOn(sSQ, cCn, sEls); });
    step([&] { m_table->cOn(this, sSQ, cCn, sEls); });
    step([&] { tableCommand(QStringLiteral("参照条件")); });
    // This relies on m_sCryA as SetUsr filled it; when that is empty, the choice and its fields
    // stay empty too.
    step([&] { sjGtCry(); });
    step([&] { setUpLocalTools(menuItem(QStringLiteral("mnJb"), 4)); });
    step([&] { fn位置(0); });
    step([&] { controller().SetDef(false); });
    forgetDataState(-1);
    prEdtMode(1);
}

void Fe10::fnDxml()
{
    QString sJk, sSQ, sJK1, sJK2, sLk, sUnLk, sCryA;
    // Starting from the level in force means that a controller which leaves iEd alone gets m_iEdt
    // written out. sCryA is a local so that the window's own m_sCryA stays as it was.
    std::int16_t iEd = m_iEdt;
    controller().SetUsr(sJk, sSQ, iEd, sJK1, sJK2, sLk, sUnLk, sCryA);
    m_conditions->DxmJkn(sJk);
    writeScreenDescription(*this, m_reporter, askDxmlFile, [&](zDxm &writer) {
        writer.Val(QStringLiteral("sJkn"), sJk);
        writer.Val(QStringLiteral("sSql"), sSQ);
        writer.Val(QStringLiteral("iEdt"), iEd);
        writer.Val(QStringLiteral("sLck"), sLk);
        writer.Val(QStringLiteral("sUlk"), sUnLk);
        if (m_bLtJ) {
            writer.Val(QStringLiteral("sJk1"), sJK1);
            writer.Val(QStringLiteral("sJk2"), sJK2);
            writer.Val(QStringLiteral("iLdx"), m_pickList->iLstNdx());
        }
        writer.Val(QStringLiteral("bRet"), m_table->rowsHeld() > 0);
    });
}

}  // namespace windows

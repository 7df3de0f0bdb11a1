// The master maintenance dialog's frame and life cycle: opening for a table with the job name
// swapped, the loading that asks the controller what to show, the first activation, the stored
// layout of seven fields, the pane procedures and the unload. Each step of these is guarded: a
// failing step is reported and the next one runs.
#include "windows/dialogs/sbKhE.h"

#include "windows/frame/WindowFrame.h"

#include "windows/frame/DialogFrame.h"

#include "search/uJkn.h"

#include "grids/uKoh.h"

#include "shell/PaneSplitter.h"
#include "shell/TwipsGeometry.h"
#include "shell/uFky.h"

#include "services/StoredNotice.h"

#include "data/zClt.h"

#include "core/Busy.h"
#include "core/Messages.h"
#include "core/StepRunner.h"
#include "core/Sys.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QSplitter>
#include <QVBoxLayout>

namespace windows {
namespace {

const QString kKhEConditionPane = QStringLiteral("pJkn/H");
// The design size, in twips.
constexpr double kKhEWidth = 11175;
constexpr double kKhEHeight = 8280;
constexpr float kKhEConditionHeight = 1110;

// The pane name and direction of a reference "pJkn/H".
Qt::Orientation khEDirection(const QString &reference)
{
    return reference.right(1).compare(QLatin1String("W"), Qt::CaseInsensitive) == 0 ? Qt::Horizontal : Qt::Vertical;
}

}  // namespace

sbKhE::sbKhE(QWidget *parent) : KhDialog(QStringLiteral("sbKhE"), menuDesign(), commandGroups(), parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    m_splitter = new shell::PaneSplitter(Qt::Vertical, this);
    layout->addWidget(m_splitter);
    uJkn = new search::uJkn(this);
    uFky = new shell::uFky(this);
    m_splitter->addPane(QStringLiteral("pJkn"), uJkn);
    m_splitter->addPane(QStringLiteral("pKhE"), uKhE);
    // The pane takes its content's name: the bar keeps its own.
    auto *keys = new QWidget;
    auto *keysLayout = new QVBoxLayout(keys);
    keysLayout->setContentsMargins(0, 0, 0, 0);
    keysLayout->addWidget(uFky);
    m_splitter->addPane(QStringLiteral("pFky"), keys);
    auto *root = m_splitter->findChild<QSplitter *>(QString(), Qt::FindDirectChildrenOnly);
    root->setStretchFactor(root->indexOf(uKhE), 1);
    addDialogMenuBar(*this, *m_menus);
    menuItem(QStringLiteral("mnEdit"), 14)->setChecked(true);
    shell::resizeTwips(*this, kKhEWidth, kKhEHeight);
    connectViews();
}

sbKhE::~sbKhE()
{
    Form_Unload();
}

void sbKhE::Act(const QString &sTb, const QString &sCp)
{
    BusyHandBack busy;
    JobNameSwap job;
    JobNameSwap::swapTo(sTb, QStringLiteral("_Ke"));
    sbKhE dialog(QApplication::activeWindow());
    dialog.Form_Load(sTb, sCp);
    busy.takeInput();
    dialog.exec();
}

void sbKhE::Form_Load(const QString &sTb, const QString &sCp)
{
    core::StepRunner step(m_reporter, QStringLiteral("Form_Load"));
    zClt &clt = zClt::instance();
    m_sTb = sTb;
    setWindowTitle(sCp);
    QString table = sTb, sJk, sSQ, sLk, sUnLk;
    std::int16_t iEd = 0;
    step([&] { controller().SetUsr(table, iEd, sJk, sSQ, sLk, sUnLk); });
    m_iEd = iEd;
    step([&] {
        const QString count = grids::fullWidthCount(clt.nKmx);
        menuItem(QStringLiteral("mnSelc"), 1)->setText(QStringLiteral("次の ") + count + QStringLiteral("件 (&N)"));
        menuItem(QStringLiteral("mnSelc"), 2)->setText(QStringLiteral("前の ") + count + QStringLiteral("件 (&P)"));
    });
    step([&] {
        if (!Sys::syInStr(sSQ, QStringLiteral("Select")))
            clt.Q_GtMsSq(sSQ);
    });
    step([&] { uJkn->cOn(sJk, sSQ); });
    step([&] { setUpTable(sSQ, m_iEd, sLk, sUnLk); });
    step([&] { bindKeys(); });
    fn位置(0);
    step([&] { controller().SetDef(false); });
    m_state = -1;
    sj状態(1);
}

void sbKhE::showEvent(QShowEvent *event)
{
    KhDialog::showEvent(event);
    Form_Activate();
}

// The first activation lays the condition header out and frees the condition pane's height.
void sbKhE::Form_Activate()
{
    if (m_activated)
        return;
    core::StepRunner step(m_reporter, QStringLiteral("Form_Activate"));
    step([&] { uJkn->spAct(QStringLiteral("表頭")); });
    step([&] { PnSL(kKhEConditionPane); });
    m_activated = true;
    Sys::syEvent(0);
}

// The dialog's close rejects it, which asks about pending edits.
void sbKhE::closeEvent(QCloseEvent *event)
{
    KhDialog::closeEvent(event);
    if (event->isAccepted())
        Form_Unload();
}

void sbKhE::Form_Unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    core::StepRunner step(m_reporter, QStringLiteral("Form_Unload"));
    step([&] { uJkn->cOff(); });
    step([&] { uKhE->cOff(); });
    step([&] { uFky->cOff(); });
}

// The seven fields: the place and size, the condition pane's height, the table's and the
// conditions' column widths.
void sbKhE::fn位置(int iJb)
{
    core::StepRunner step(m_reporter, QStringLiteral("fn位置"));
    zClt &clt = zClt::instance();
    if (iJb == 1) {
        step([&] { uJkn->JknWidth(); });
        QString text;
        step([&] { addPlace(text); });
        step([&] { clt.T_xsf(text, PnGS(kKhEConditionPane)); });
        step([&] { clt.T_xsf(text, uKhE->CoLsWd()); });
        step([&] { clt.T_xsf(text, uJkn->CoLsWd()); });
        core::WriteFailure refused;
        bool stored = false;
        step([&] { stored = clt.M_StWd(text, QString(), &refused); });
        services::sayStored(services::kLayoutSetting, stored, refused);
        return;
    }
    step([&] {
        m_splitter->setBorderStyle(1);
        m_splitter->setSplitterBarWidth(3);
        // The key bar keeps its own height, whatever the dialog's size.
        m_splitter->setPaneSize(QStringLiteral("pFky"), Qt::Vertical, uFky->barHeightTwips());
        m_splitter->setPaneLocked(QStringLiteral("pFky"), Qt::Vertical, true);
    });
    QString stored;
    step([&] { stored = clt.MsGtWd(); });
    // A layout without a usable size is taken as damaged: the design's stands in for all of it.
    bool placed = false;
    if (!stored.isEmpty())
        step([&] { placed = restorePlace(stored); });
    if (!placed) {
        step([&] { PnSS(kKhEConditionPane, kKhEConditionHeight, false); });
        step([&] { centreOnMainWindow(*this); });
    } else {
        step([&] { PnSS(kKhEConditionPane, clt.TgLfw(stored, QStringLiteral("|")), false); });
        step([&] { uKhE->setCoLsWd(clt.TsLwd(stored, QStringLiteral("|"))); });
        step([&] { uJkn->setCoLsWd(clt.TsLwd(stored, QStringLiteral("|"))); });
    }
    m_activated = false;
    step([&] { uFky->StSize(); });
    step([&] { uJkn->StSize(1); });
    step([&] { uKhE->StSize(1); });
}

float sbKhE::PnGS(const QString &reference) const
{
    const std::optional<double> size = m_splitter->paneSize(reference.chopped(2), khEDirection(reference));
    return size ? float(*size) : 0;
}

void sbKhE::PnSS(const QString &reference, float value, bool lock)
{
    const QString pane = reference.chopped(2);
    const Qt::Orientation direction = khEDirection(reference);
    if (m_splitter->setPaneSize(pane, direction, value) && lock)
        m_splitter->setPaneLocked(pane, direction, true);
}

void sbKhE::PnSL(const QString &references)
{
    for (const QString &reference : references.split(u',', Qt::SkipEmptyParts))
        m_splitter->setPaneLocked(reference.section(u'/', 0, 0), khEDirection(reference), false);
}

}  // namespace windows

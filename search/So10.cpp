#include "search/So10.h"

#include "search/uJkn.h"

#include "slip/SlipWindow.h"
#include "slip/StepRunner.h"

#include "grids/uKoh.h"

#include "shell/StoredFrame.h"
#include "shell/TwipsGeometry.h"
#include "shell/WebHelp.h"
#include "shell/aMDI.h"

#include "services/StoredNotice.h"

#include "data/FieldRowArray.h"
#include "data/zClt.h"

#include "platform/win/Twips.h"

#include "core/Busy.h"
#include "core/Convert.h"
#include "core/Sys.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace search {

namespace {

constexpr double kDesignedWidth = 10170;
constexpr double kDesignedHeight = 5445;
constexpr double kDesignedPane = 1800;  // the condition pane's height until a layout is stored

// The main window's top-left corner in screen twips; the screen's origin while there is none.
QPoint mainCorner()
{
    if (const shell::aMDI *main = shell::aMDI::instance())
        return shell::frameGeometryTwips(*main).topLeft();
    return {};
}

}  // namespace

So10::So10(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_menuBar(new QMenuBar(this)), m_splitter(new QSplitter(Qt::Vertical, this)), m_pane(new QWidget(m_splitter)),
      m_conditions(new uJkn(m_pane)), m_list(new grids::uKoh(m_splitter))
{
    setObjectName(QStringLiteral("So10"));
    setModal(true);
    m_splitter->setObjectName(QStringLiteral("Splitter"));
    m_pane->setObjectName(QStringLiteral("pJkn"));
    auto *paneLayout = new QVBoxLayout(m_pane);
    paneLayout->setContentsMargins(0, 0, 0, 0);
    paneLayout->addWidget(m_conditions);
    m_splitter->addWidget(m_pane);
    m_splitter->addWidget(m_list);
    m_splitter->setChildrenCollapsible(false);
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(m_menuBar);
    layout->addWidget(m_splitter);
    createMenus();
    shell::resizeTwips(*this, kDesignedWidth, kDesignedHeight);
    const int pane = platform::win::twipsToPixels(kDesignedPane, this);
    m_splitter->setSizes({pane, std::max(1, platform::win::twipsToPixels(kDesignedHeight, this) - pane)});

    connect(m_list, &grids::uKoh::eDblClick, this, [this](std::int32_t) { closeWithOk(); }, Qt::DirectConnection);
    connect(m_list, &grids::uKoh::ePopSQ, this,
            [this](QString &sWhr) { search(sWhr, QStringLiteral("uKoh_ePopSQ")); }, Qt::DirectConnection);
}

void So10::createMenus()
{
    const auto add = [this](QMenu *menu, const QString &caption, const QKeySequence &keys = {}) {
        QAction *action = menu->addAction(caption);
        action->setShortcut(keys);
        // The dialog holds every item too, so that its keys work while the menu is closed.
        addAction(action);
        return action;
    };
    QMenu *file = m_menuBar->addMenu(QStringLiteral("操作(&F)"));
    m_jb[0] = file->menuAction();
    m_file[3] = add(file, QStringLiteral("?"));
    m_file[3]->setCheckable(true);
    m_file[3]->setVisible(false);
    m_file[4] = add(file, QStringLiteral("位置保存"), QKeySequence(Qt::Key_F8));
    m_file[5] = file->addSeparator();
    m_file[6] = add(file, QStringLiteral("終了"), QKeySequence(Qt::CTRL | Qt::Key_F9));
    QMenu *select = m_menuBar->addMenu(QStringLiteral("抽出"));
    m_jb[1] = select->menuAction();
    m_selc[0] = add(select, QStringLiteral("抽出の実行"), QKeySequence(Qt::Key_F4));
    m_selc[1] = select->addSeparator();
    m_selc[2] = add(select, QStringLiteral("抽出条件の初期化"), QKeySequence(Qt::Key_F2));
    m_jb[2] = m_menuBar->addAction(QStringLiteral("ﾍﾙﾌﾟ(&H)"));

    // The toggle item's check mark is its whole state: it decides whether the extra
    // condition applies to the next search.
    connect(m_file[4], &QAction::triggered, this, [this] { fn位置(1); });
    connect(m_file[6], &QAction::triggered, this, &So10::reject);
    connect(m_selc[0], &QAction::triggered, this, [this] { search(QString(), QStringLiteral("mnSelc_Click")); });
    connect(m_selc[2], &QAction::triggered, this, &So10::clearConditions);
    connect(m_jb[2], &QAction::triggered, this, [] { Sys::WebHelp(); });
}

QAction *So10::mnJb(int index) const
{
    return index >= 0 && index < int(m_jb.size()) ? m_jb[size_t(index)] : nullptr;
}

QAction *So10::mnFile(int index) const
{
    return index >= 0 && index < int(m_file.size()) ? m_file[size_t(index)] : nullptr;
}

QAction *So10::mnSelc(int index) const
{
    return index >= 0 && index < int(m_selc.size()) ? m_selc[size_t(index)] : nullptr;
}

void So10::SetUsr(const QString &sJkn, QString sSQL, bool bRt, const QString &sCpt, const QString &sWh)
{
    slip::StepRunner step(m_reporter, QStringLiteral("SetUsr"));
    m_definition = sJkn;
    m_sql = sSQL;
    m_toggleCaption = sCpt;
    m_extraCondition = sWh;
    m_returnRows = bRt;
    if (!m_setUp)
        step([&] { setUp(); });
    step([&] { setWindowTitle(Sys::sActJob + QStringLiteral(" 参照")); });
    step([&] {
        QAction *toggle = m_file[3];
        toggle->setVisible(!sCpt.isEmpty());
        toggle->setText(sCpt.isEmpty() ? QStringLiteral("?") : sCpt);
        toggle->setChecked(!sCpt.isEmpty());
    });
}

void So10::setUp()
{
    m_setUp = true;
    QString definition = m_definition;
    QString sql = m_sql;
    m_conditions->cOn(definition, sql);
    m_list->cOn(m_sql);
    m_list->spAct(QStringLiteral("参照条件"));
    fn位置(0);
}

void So10::unload()
{
    hide();
    m_definition.clear();
    m_sql.clear();
    sAns.clear();
    m_toggleCaption.clear();
    m_conditions->cOff();
    m_list->cOff();
    m_setUp = false;
}

void So10::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || !isActiveWindow())
        return;
    m_conditions->spAct(QStringLiteral("表頭"));
    Sys::syEvent(0);
}

// The conditions' fragment, the extra condition while the toggle is checked, then the extra
// text (a list header's fragment). A condition error reads nothing: the grid has said why.
void So10::search(const QString &extra, const QString &procedure)
{
    slip::StepRunner step(m_reporter, procedure);
    QString where;
    bool failed = false;
    if (!step([&] { m_conditions->AdWhr(where, failed); }) || failed)
        return;
    const auto join = [&where](const QString &more) {
        where = where.isEmpty() ? more : where + QStringLiteral(" And ") + more;
    };
    if (!m_extraCondition.isEmpty() && m_file[3]->isChecked())
        join(m_extraCondition);
    if (!extra.isEmpty())
        join(extra);
    data::FieldRowArray rows;
    step([&] { m_list->dbSlcAry(where, rows); });
    // The slip window gets the rows read, also when the user declined to show them here.
    if (m_returnRows) {
        step([&] {
            if (slip::SlipWindow *window = slip::currentSlipWindow())
                window->fnDnSnsho(rows);
        });
    }
}

void So10::clearConditions()
{
    slip::StepRunner step(m_reporter, QStringLiteral("mnSelc_Click"));
    step([&] { m_conditions->spAct(QStringLiteral("消去")); });
    step([&] { m_list->spAct(QStringLiteral("消去")); });
}

// Ok answers the list's current row: the row it remembers, else its active row, else the first.
void So10::closeWithOk()
{
    grids::zSpr &helper = m_list->helper();
    nActRw = helper.nTmpRow > 0 ? helper.nTmpRow : (m_list->ActiveRow() > 0 ? m_list->ActiveRow() : 1);
    sAns = core::CStr(m_list->GetText(core::Variant(1), nActRw));
    done(QDialog::Accepted);
}

void So10::reject()
{
    nActRw = 0;
    done(QDialog::Rejected);
}

QString So10::layoutKey() const
{
    return m_returnRows ? QStringLiteral("so") : QStringLiteral("sm");
}

void So10::fn位置(int iJb)
{
    slip::StepRunner step(m_reporter, QStringLiteral("fn位置"));
    zClt &clt = zClt::instance();
    if (iJb == 1) {
        core::WriteFailure refused;
        bool stored = false;
        step([&] {
            const QRect outer = shell::frameGeometryTwips(*this);
            const QPoint corner = mainCorner();
            So10Layout layout{double(outer.left() - corner.x()), double(outer.top() - corner.y()),
                              double(outer.width()), double(outer.height()),
                              double(shell::geometryTwips(*m_pane).height()), m_list->CoLsWd()};
            stored = clt.M_StWd(layoutText(layout), layoutKey(), &refused);
        });
        services::sayStored(services::kLayoutSetting, stored, refused, services::SayKept::No);
    } else {
        step([&] {
            if (const std::optional<So10Layout> layout = readLayout(clt.MsGtWd(layoutKey())))
                placeSaved(*layout);
        });
    }
    step([&] { layOutViews(); });
}

void So10::placeSaved(const So10Layout &layout)
{
    m_pending = layout;
    m_list->setCoLsWd(layout.widths);
    if (isVisible())
        applyPending();
}

// A restored place and size are given to the outer frame, and the splitter shares out a new
// total by the old proportions: both are applied once the dialog is shown, when its frame and
// the splitter's real height are known.
void So10::applyPending()
{
    if (!m_pending)
        return;
    const So10Layout saved = *m_pending;
    m_pending.reset();
    const QPoint corner = mainCorner();
    const double left = std::nearbyint(saved.left + corner.x());
    const double top = std::max(kLowestTop, std::nearbyint(saved.top + corner.y()));
    // A layout without a usable size is taken as damaged: the design's sizes stay, panes too.
    if (!shell::placeStoredFrame(*this, QRectF(left, top, saved.width, saved.height), shell::StoredSize::Outer))
        return;
    layout()->activate();
    const int pane = platform::win::twipsToPixels(saved.pane, this);
    const int total = m_splitter->height() - m_splitter->handleWidth();
    if (total > 0)
        m_splitter->setSizes({pane, std::max(1, total - pane)});
}

void So10::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    applyPending();
}

void So10::layOutViews()
{
    m_conditions->JknWidth();
    m_conditions->StSize(1);
    m_list->StSize();
}

}  // namespace search

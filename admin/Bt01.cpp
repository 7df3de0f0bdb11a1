// The batch-job window: its menus and keys, the job grid built from the controller's list, ticking
// the jobs and the run. The jobs themselves are in Bt01Jobs.cpp, the log in Bt01Log.cpp.
#include "admin/Bt01.h"

#include "platform/spread/SpreadGrid.h"
#include "platform/win/Twips.h"

#include "shell/PaneSplitter.h"
#include "shell/Panes.h"
#include "shell/Layout.h"
#include "shell/uFky.h"

#include "core/StepRunner.h"
#include "core/Sys.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>

namespace admin {
namespace {

using platform::spread::Block;
using platform::spread::CellStyle;
using platform::spread::CellType;

const windows::MenuItemDesign kBt01Menus[] = {
    {u"jbMain", 0, u"業務(&S)", nullptr},
    {u"mnJb", 0, u"操作(&F)", nullptr},
    {u"mnFile", 0, u"全てのｼﾞｮﾌﾞを選択(&A)", u"mnJb", 0, "F4"},
    {u"mnFile", 1, u"実行(&G)", u"mnJb", 0, "F8"},
    {u"mnFile", 2, u"-", u"mnJb", 0},
    {u"mnFile", 3, u"この画面を終了(&X)", u"mnJb", 0, "Ctrl+F9"},
    {u"mnJb", 2, u"表示(&V)", nullptr},
    {u"mnView", 0, u"表示切替", u"mnJb", 2, "F5"},
    {u"mnView", 1, u"より以前のﾛｸﾞ", u"mnJb", 2, "F6"},
    {u"mnView", 2, u"より以降のﾛｸﾞ", u"mnJb", 2, "F7"},
    {u"mnWin", 0, u"ﾍﾙﾌﾟ(&H)", nullptr},
};

const windows::CommandGroup kBt01CommandGroups[] = {{u"mnFile", 2}, {u"mnView", 7}, {u"mnWin", 8}};

const windows::KeyBinding kBt01Keys[] = {
    {u"F1", 8, 0, u"ﾍﾙﾌﾟ"}, {u"F4", 2, 0, u"全て選択"}, {u"F5", 7, 0, u"切替"}, {u"F6", 7, 1, u"↑"},
    {u"F7", 7, 2, u"↓"},    {u"F8", 2, 1, u"実行"},     {u"C9", 2, 3, u"終了"},
};

const QString kSelectAll = QStringLiteral("全てのｼﾞｮﾌﾞを選択(&A)");
const QString kRun = QStringLiteral("実行(&G)");
const QString kStop = QStringLiteral("停止(&S)");
// A separator row's height, in the grid's units.
constexpr double kSeparatorHeight = 2.73;
// The check-box column's width, in characters.
constexpr double kJobCaptionWidth = 16;

bool hiddenJob(const QString &caption)
{
    return (caption.contains(u"ﾏｽﾀ-DB最適化") && Sys::iDbKnd == 3)
           || (caption.contains(u"ｸﾗｲｱﾝﾄ同期") && Sys::iDbKnd == 0);
}

}  // namespace

Bt01::Bt01(QWidget *parent)
    : ListWindow(QStringLiteral("Bt01"), kBt01Menus, kBt01CommandGroups,
                 {.exit = 3, .windowList = -1, .help = 0, .saveLayout = -1}, parent)
{
    buildViews();
}

Bt01::~Bt01()
{
    unload();
}

void Bt01::buildViews()
{
    m_jobs = new platform::spread::SpreadGrid(this);
    m_jobs->setObjectName(QStringLiteral("vJob"));
    m_jobs->setMaxCols(2);
    m_jobs->setMaxRows(0);
    m_jobs->setRowHeadersVisible(false);
    m_jobs->setColHeadersVisible(false);
    m_jobs->setColWidth(1, kJobCaptionWidth);

    // The log pane: the caption strip beside whichever log list is shown.
    auto *logs = new QWidget(this);
    auto *row = new QHBoxLayout(logs);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_caption = new QLabel(logs);
    m_caption->setObjectName(QStringLiteral("SSPanel1"));
    m_caption->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_caption->setFrameShape(QFrame::Panel);
    m_caption->setFrameShadow(QFrame::Raised);
    m_caption->setFixedWidth(platform::win::twipsToPixels(330, this));
    m_caption->setWordWrap(true);
    const QFont logFont(QStringLiteral("ＭＳ ゴシック"), 10);
    m_current = new QListWidget(logs);
    m_current->setObjectName(QStringLiteral("List1_0"));
    m_current->setFont(logFont);
    m_stored = new QListWidget(logs);
    m_stored->setObjectName(QStringLiteral("List1_1"));
    m_stored->setFont(logFont);
    m_stored->hide();
    row->addWidget(m_caption);
    row->addWidget(m_current, 1);
    row->addWidget(m_stored, 1);

    m_splitter->addPane(QStringLiteral("pJob"), m_jobs);
    m_splitter->addPane(QStringLiteral("pLst"), logs);
    addKeyBarPane(logs);
}

void Bt01::Form_Load()
{
    core::StepRunner step(m_reporter, QStringLiteral("fn初期"));
    core::StepRunner keys(m_reporter, QStringLiteral("SetFky"));
    keys([&] { setUpKeys(kBt01Keys); });
    QString sJb;
    step([&] { controller().SetUsr(sJb, m_bDoki, m_bRept); });
    step([&] { Sys::syFmMove(*this); });
    step([&] { m_jobList = parseBt01Jobs(sJb); });
    step([&] { fillJobs(); });
    step([&] { fn切替(false); });
    step([&] { Sys::syPnIni(); });
    step([&] { m_keyBar->StSize(); });
}

void Bt01::Form_Unload()
{
    core::StepRunner step(m_reporter, QStringLiteral("Form_Unload"));
    step([&] { m_keyBar->cOff(); });
    m_controller.release();
    m_runningJob.clear();
}

// One row per entry: a ticked box with the caption and the description beside it, or a thin
// separator. Rows the database mode rules out stay hidden.
void Bt01::fillJobs()
{
    platform::spread::SpreadGrid &grid = *m_jobs;
    grid.setMaxRows(int(m_jobList.size()));
    double total = 0;
    for (int row = 1; row <= grid.maxRows(); ++row) {
        const Bt01Job &job = m_jobList[size_t(row - 1)];
        const Block cells{1, row, 2, row};
        grid.setLocked(cells, true);
        if (hiddenJob(job.caption)) {
            grid.setRowHidden(row, true);
        } else if (!job.isSeparator()) {
            grid.setCellType({1, row, 1, row}, CellType::CheckBox);
            CellStyle box;
            box.caption = job.caption;
            box.locked = false;
            grid.setStyle({1, row, 1, row}, box);
            grid.setCellType({2, row, 2, row}, CellType::StaticText);
            grid.setValue(2, row, job.description);
        } else {
            grid.setCellType(cells, CellType::StaticText);
            grid.addSpan(1, row, 2, 1);
            grid.setRowHeight(row, kSeparatorHeight);
        }
        if (!grid.rowHidden(row))
            total += grid.rowHeight(row);
        if (grid.cellType(1, row) == int(CellType::CheckBox))
            grid.setValue(1, row, std::int32_t(0));
    }
    // The grid as tall as its rows (23 twips per unit of height), its description column as wide as
    // the pane leaves (eight twips-per-pixel units to a character).
    const double gridHeight = total * 23;
    const double twipsPerPixel = platform::win::pixelsToTwips(1, this);
    const double paneWidth = Sys::syPnGS(QStringLiteral("pJob/W"));
    grid.setColWidth(2, std::max(1.0, (paneWidth - 280) / twipsPerPixel / 8 - grid.colWidth(1)));
    Sys::syPnSS(QStringLiteral("pJob/H"), gridHeight + 100, false);
}

// Run when visible, a check box and ticked.
bool Bt01::runsRow(int row) const
{
    return !m_jobs->rowHidden(row) && m_jobs->cellType(1, row) == int(CellType::CheckBox)
           && core::CLng(m_jobs->cellValue(1, row)) == 1;
}

void Bt01::fnMenu(int group, int index)
{
    if (group == 2 && index == 1 && !m_runningJob.isEmpty()) {
        core::StepRunner step(m_reporter, QStringLiteral("fn実行"));
        step([&] { fn実行(); });
        return;
    }
    ListWindow::fnMenu(group, index);
}

void Bt01::command(int group, int index)
{
    switch (group * 100 + index) {
    case 200: fn選択(); break;
    case 201: fn実行(); break;
    case 700: fn切替(); break;
    case 701: sj過去(-1); break;
    case 702: sj過去(1); break;
    default: break;
    }
}

void Bt01::fn選択()
{
    core::StepRunner step(m_reporter, QStringLiteral("fn選択"));
    QAction *item = menuItem(QStringLiteral("mnFile"), 0);
    const bool tick = item->text() == kSelectAll;
    step([&] {
        for (int row = 1; row <= m_jobs->maxRows(); ++row) {
            if (m_jobs->cellType(1, row) == int(CellType::CheckBox))
                m_jobs->setValue(1, row, std::int32_t(tick ? 1 : 0));
        }
    });
    item->setText(tick ? QStringLiteral("全てのｼﾞｮﾌﾞを選択解除(&C)") : kSelectAll);
}

// Starts the batch of the ticked rows, or, while one runs, asks it to stop. The run item stays
// enabled through the batch so that the stop can be given; closing the window cannot. It reads
// "停止(&S)" until the batch has returned: a second press only repeats the stop.
void Bt01::fn実行()
{
    QAction *item = menuItem(QStringLiteral("mnFile"), 1);
    if (!m_runningJob.isEmpty()) {
        BatAct(m_runningJob, std::nullopt);
        return;
    }
    item->setText(kStop);
    if (!m_currentView)
        fn切替(false);
    QString list;
    const bool backwards = Sys::sActJob == u"ｻｰﾊﾞｰ更新";
    for (int i = 1; i <= m_jobs->maxRows(); ++i) {
        const int row = backwards ? m_jobs->maxRows() + 1 - i : i;
        if (runsRow(row))
            list += m_jobList[size_t(row - 1)].caption + u',';
    }
    const windows::MenuStateCall closing[] = {{2, u"3", false}};
    windows::applyMenuStates(*m_keyBar, closing);
    BatAct(Sys::sActJob, list);
    const windows::MenuStateCall closingAgain[] = {{2, u"3", true}};
    windows::applyMenuStates(*m_keyBar, closingAgain);
    item->setText(kRun);
}

void Bt01::fn位置(int)
{
    core::StepRunner step(m_reporter, QStringLiteral("fn位置"));
    step([&] { m_keyBar->StSize(); });
}

// The window has no data states.
std::span<const windows::MenuStateCall> Bt01::dataStateCalls(int) const
{
    return {};
}

}  // namespace admin

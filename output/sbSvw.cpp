/*
 * Previews and prints a grid with the settings of the current job. load puts print properties on
 * the caller's grid, fills the controls and reads the stored choices; SetDc then turns the
 * controls into m_options, builds a new GridPrinter from them and gives it to the preview. A
 * changed combo box, orientation button or margin box leads back to SetDc, while menu items,
 * function keys and page keys meet in fnMenu. Printing uses a copy of the same m_options, so paper
 * and margins match the preview. Form_Unload stores the choices and lets go of the grid.
 */
#include "output/sbSvw.h"

#include "output/GridPreview.h"
#include "output/PaperList.h"
#include "platform/win/Printers.h"
#include "output/PrintSettings.h"

#include "platform/spread/SpreadGrid.h"
#include "shell/WebHelp.h"
#include "shell/uFky.h"

#include "data/AppHooks.h"
#include "data/zClt.h"

#include "core/Busy.h"
#include "core/Convert.h"
#include "core/ErrorReport.h"
#include "core/Sys.h"

#include <QComboBox>
#include <QDateTime>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace output {

using platform::win::printerList;
using platform::win::currentPrinter;
using platform::win::setCurrentPrinter;

namespace {

using platform::spread::PrintOptions;

// In twips, 1440 to the inch: 500 is about 8.8 mm and 200 about 3.5 mm.
constexpr int kDefaultMargins[4] = {500, 200, 500, 200};  // top, bottom, left, right (twips)

// Reads one stored margin. Text that is no number gives 0, halves go to the even neighbour ("12.5"
// gives 12), and values outside 16 bits stop at the limit ("70000" gives 32767).
std::int16_t roundedShort(const QString &text)
{
    const double value = std::nearbyint(text.trimmed().toDouble());
    return std::int16_t(std::clamp(value, double(std::numeric_limits<std::int16_t>::min()),
                                   double(std::numeric_limits<std::int16_t>::max())));
}

QString mainTitle()
{
    if (QWidget *main = zClt::instance().nHwnd.data(); main && !main->windowTitle().isEmpty())
        return main->windowTitle();
    return Sys::sAppTtl;
}

// The date and time as a Japanese office's system writes them, whatever the desktop's language.
QString footerText()
{
    // Taken once, so that date and time belong to the same moment even at midnight.
    const QDateTime now = QDateTime::currentDateTime();
    return QStringLiteral("Print Out : ") + now.toString(QStringLiteral("yyyy/MM/dd")) + QStringLiteral(".. ")
           + now.toString(QStringLiteral("H:mm:ss"));
}

}  // namespace

sbSvw::sbSvw(QWidget *parent) : OutputWindow(parent)
{
    setObjectName(QStringLiteral("sbSvw"));
    frPrn = new QFrame(this);
    frPrn->setObjectName(QStringLiteral("frPrn"));
    auto *grid = new QGridLayout(frPrn);
    grid->setContentsMargins(4, 2, 4, 2);
    const QStringList listLabels{QStringLiteral("ﾌﾟﾘﾝﾀ :"), QStringLiteral("用紙 :"), QStringLiteral("ﾍﾟｰｼﾞ方向 :")};
    for (int i = 0; i < 3; ++i) {
        cbPrn[size_t(i)] = new QComboBox(frPrn);
        cbPrn[size_t(i)]->setObjectName(QStringLiteral("cbPrn%1").arg(i));
        grid->addWidget(new QLabel(listLabels[i], frPrn), i, 0);
        grid->addWidget(cbPrn[size_t(i)], i, 1);
        // activated comes only from the user's choice, not from setCurrentIndex, so filling the
        // lists in load and fnPrnDt does not start SetDc for each control. The clicked signal of
        // the orientation buttons has the same effect.
        connect(cbPrn[size_t(i)], &QComboBox::activated, this, [this] { SetDc(); });
    }
    cbPrn[0]->setMinimumContentsLength(24);
    grid->addWidget(new QLabel(QStringLiteral("用紙方向 :"), frPrn), 0, 2);
    for (int i = 0; i < 2; ++i) {
        opOren[size_t(i)] = new QRadioButton(i == 0 ? QStringLiteral("縦") : QStringLiteral("横"), frPrn);
        grid->addWidget(opOren[size_t(i)], 0, 3 + 2 * i);
        connect(opOren[size_t(i)], &QRadioButton::clicked, this, [this] { SetDc(); });
    }
    grid->addWidget(new QLabel(QStringLiteral("  余白        (Twips)"), frPrn), 1, 2, 1, 4);
    const QStringList marginLabels{QStringLiteral("上 :"), QStringLiteral("下 :"), QStringLiteral("左 :"), QStringLiteral("右 :")};
    for (int i = 0; i < 4; ++i) {
        txMrgn[size_t(i)] = new QLineEdit(frPrn);
        txMrgn[size_t(i)]->setObjectName(QStringLiteral("txMrgn%1").arg(i));
        txMrgn[size_t(i)]->setAlignment(Qt::AlignRight);
        txMrgn[size_t(i)]->setMaxLength(5);
        txMrgn[size_t(i)]->setMaximumWidth(60);
        // The margin boxes have no signal connected; eventFilter notices when one loses the focus
        // and applies it then.
        txMrgn[size_t(i)]->installEventFilter(this);
        // Top and bottom on one line, left and right under them.
        grid->addWidget(new QLabel(marginLabels[i], frPrn), 2 + i / 2, 2 + 2 * (i % 2), Qt::AlignRight);
        // The index order top, bottom, left, right is shared with kDefaultMargins, the stored text
        // and SetDc. Index 1 lands in row 2, column 5, and index 2 in row 3, column 3.
        grid->addWidget(txMrgn[size_t(i)], 2 + i / 2, 3 + 2 * (i % 2));
    }
    grid->setColumnStretch(6, 1);
    vPreview = new GridPreview(this);
    vPreview->setObjectName(QStringLiteral("vPreview"));
    // The preview can change the page by itself; iPage follows here so that the next step in
    // fnMenu starts from the page in view.
    connect(vPreview, &GridPreview::pageChanged, this, [this](int page) {
        iPage = std::int16_t(page);
        fnPgChk();
    });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(menuBar());
    layout->addWidget(frPrn);
    layout->addWidget(vPreview, 1);
    layout->addWidget(uFky);
    // 15 twips make one pixel at 96 dots per inch.
    uFky->setFixedHeight(int(uFky->barHeightTwips() / 15));
    buildMenus();
    bindPageKeys([this](int step) { fnMenu(10, step > 0 ? 2 : 1); });
    resize(900, 640);
}

sbSvw::~sbSvw() = default;

// The numbers 2, 7 and 10 are the menu numbers fnMenu switches on, and the position in each list
// is its iNdx. The separator counts as a position, which makes leaving the window item 3 of menu
// 2. Moving an item means changing fnMenu and fnFkySet too.
void sbSvw::buildMenus()
{
    QMenu *file = addMenu(QStringLiteral("操作(&F)"), QStringLiteral("mnFile"), 2,
                          {{QStringLiteral("全頁印刷(&P)"), QStringLiteral("F3")},
                           {QStringLiteral("現在頁印刷(&G)"), QStringLiteral("F4")},
                           {QStringLiteral("-"), {}},
                           {QStringLiteral("この画面を終了(&X)"), QStringLiteral("Ctrl+F9")}});
    QMenu *view = addMenu(QStringLiteral("表示(&V)"), QStringLiteral("mnView"), 7,
                          {{QStringLiteral("標準(&D)"), QStringLiteral("Ctrl+F1")},
                           {QStringLiteral("全体(&F)"), QStringLiteral("Ctrl+F2")},
                           {QStringLiteral("巾合わせ(&W)"), QStringLiteral("Ctrl+F3")},
                           {QStringLiteral("高さ合わせ(&H)"), QStringLiteral("Ctrl+F4")},
                           {QStringLiteral("複数頁(&M)"), {}}});
    QMenu *page = addMenu(QStringLiteral("ﾍﾟ-ｼﾞ(&G)"), QStringLiteral("mnPage"), 10,
                          {{QStringLiteral("先頭頁(&F)"), QStringLiteral("Ctrl+F5")},
                           {QStringLiteral("前の頁(&N)"), QStringLiteral("Ctrl+F6")},
                           {QStringLiteral("次の頁(&P)"), QStringLiteral("Ctrl+F7")},
                           {QStringLiteral("最終頁(&L)"), QStringLiteral("Ctrl+F8")}});
    // Holds the fourth place in the menu row, so that Help stays at index 4, the index it passes
    // to fnMenu.
    auto *unused = new QAction(this);
    unused->setVisible(false);
    auto *help = new QAction(QStringLiteral("ﾍﾙﾌﾟ(&H)"), this);
    setTopMenus(QStringLiteral("mnJb"), {file->menuAction(), view->menuAction(), page->menuAction(), unused, help});
    connect(help, &QAction::triggered, this, [this] { fnMenu(1, 4); });
}

// Each entry names a key, the menu and item passed on to fnMenu, and the caption. The C keys
// repeat the Ctrl shortcuts of buildMenus (C9 is Ctrl+F9, leaving the window), so both tables must
// be changed together.
void sbSvw::fnFkySet()
{
    bindKeys({{u"F1", 1, 4, u"ﾍﾙﾌﾟ"},   {u"F3", 2, 0, u"全印刷"},  {u"F4", 2, 1, u"現印刷"}, {u"C9", 2, 3, u"終了"},
                {u"C1", 7, 0, u"標準"},   {u"C2", 7, 1, u"全体"},    {u"C3", 7, 2, u"巾合"},   {u"C4", 7, 3, u"高合"},
                {u"C5", 10, 0, u"先頭頁"}, {u"C6", 10, 1, u"前頁"},  {u"C7", 10, 2, u"次頁"},  {u"C8", 10, 3, u"最終頁"}});
}

void sbSvw::Act(platform::spread::SpreadGrid &xSp, const QString &sCp)
{
    load(xSp, sCp);
    exec();
}

// The lists must be filled before fnPrnDt can select in them, and setUpGrid must have reset
// m_options before SetDc writes paper and margins into it. SetDc runs here only if fnPrnDt found
// the wanted printer to be the current one already; otherwise showEvent does it once.
void sbSvw::load(platform::spread::SpreadGrid &xSp, const QString &sCp)
{
    placeAsSubWindow();
    fnFkySet();
    {
        Sys::syEvent(1);
        m_grid = &xSp;
        startOpening();
        // The colours handed over before printing is set up stay on the grid with the rest.
        xSp.setProperty("printColors", QVariantList{-1, -1, 14213340, -1});
        cbPrn[0]->clear();
        cbPrn[0]->addItems(printerList().names());
        cbPrn[1]->clear();
        // The position in this list is used as the paper's index by paperPoints, printRange and
        // fnPrnDt, so the entries must stay in the order of paperList.
        for (const PaperEntry &entry : paperList())
            cbPrn[1]->addItem(entry.text, entry.code);
        // The position is both the stored value and, through a cast in SetDc, the PageOrder, so
        // the order of these three texts is fixed.
        cbPrn[2]->clear();
        cbPrn[2]->addItems({QStringLiteral("自動"), QStringLiteral("下方向"), QStringLiteral("横方向")});
        setUpGrid(sCp);
        fnPrnDt(false);
        Sys::syEvent(0);
    }
    if (bDcDone)
        SetDc();
}

// The print settings that stay on the caller's grid after the window has closed.
void sbSvw::setUpGrid(const QString &caption)
{
    platform::spread::SpreadGrid &grid = *m_grid;
    grid.setProperty("printAbortQuestion", QStringLiteral("印刷を中止しますか?"));
    grid.setProperty("printJobName", QStringLiteral("ｽﾌﾟﾚｯﾄﾞｼｰﾄ"));
    grid.setProperty("printRange", 0);
    // With an empty caption a header already on the grid stays, and it is read back into m_options
    // below and printed.
    if (!caption.isEmpty())
        grid.setProperty("printHeader", caption);
    grid.setProperty("printFooter", footerText());
    for (const char *option : {"printColHeaders", "printRowHeaders", "printGridLines", "printBorder", "printColor",
                               "printUseDataMax"})
        grid.setProperty(option, true);
    grid.setProperty("printShadows", false);
    // Starts from the defaults, so that margins in force for an earlier grid do not carry over
    // into this one.
    m_options = PrintOptions();
    m_options.jobName = grid.property("printJobName").toString();
    m_options.header = grid.property("printHeader").toString();
    m_options.footer = grid.property("printFooter").toString();
}

// Storing writes the controls under the job's name. Loading collects values from three sources,
// where later ones win: the defaults, the GtSprOrien hook for title and orientation, and the
// stored row. It only sets the controls and bDcDone; nothing reaches printer or preview before
// SetDc.
void sbSvw::fnPrnDt(bool bStore)
{
    if (bStore) {
        PrintSettingsRow row;
        row.printer = cbPrn[0]->currentText();
        row.paper = cbPrn[1]->currentText();
        QStringList margins;
        for (QLineEdit *box : txMrgn)
            margins << box->text();
        row.margins = margins.join(u',');
        row.orientation = storedOrientation(orientation());
        row.adjust = cbPrn[2]->currentIndex();
        PrintSettings::write(Sys::sActJob, row);
        return;
    }
    const PrintSettingsRow stored = PrintSettings::read(Sys::sActJob).value_or(PrintSettingsRow());
    // The hook finds an empty title and false in its arguments. If it leaves them so, the main
    // window's title is used and the page starts as landscape.
    Usr::HookArguments hook{core::Variant(QString()), core::Variant(false)};
    Usr::usHook(QStringLiteral("GtSprOrien"), hook);
    const QString title = core::CStr(hook[0]);
    bool portrait = core::CBool(hook[1]);
    std::array<std::int16_t, 4> margins{};
    for (size_t i = 0; i < 4; ++i)
        margins[i] = std::int16_t(kDefaultMargins[i]);
    int order = 0;
    int paper = 0;
    // A stored row counts only with printer, paper and margins all present; otherwise its
    // orientation and page order are ignored as well.
    if (!stored.printer.isEmpty() && !stored.paper.isEmpty() && !stored.margins.isEmpty()) {
        // "300,,250" gives top 300, bottom 0 because the part is there but empty, left 250, and
        // right keeps 200.
        const QStringList parts = stored.margins.split(u',');
        // A part that is missing keeps its default.
        for (int i = 0; i < 4 && i < parts.size(); ++i)
            margins[size_t(i)] = roundedShort(parts[i]);
        portrait = stored.orientation == 0;
        order = stored.adjust;
        // A paper name that is not in the list falls back to the first entry.
        paper = std::max(0, paperIndex(stored.paper));
    }
    QString printer = stored.printer;
    // The stored printer must match a list entry exactly. If it is missing or gone, the one named
    // in the setting saRepPrn is tried, and if that is not found either, the first entry is
    // selected below.
    int position = printer.isEmpty() ? -1 : cbPrn[0]->findText(printer, Qt::MatchExactly);
    if (position < 0) {
        printer = core::CStr(zClt::instance().PvGtCL(QStringLiteral("saRepPrn")));
        position = cbPrn[0]->findText(printer, Qt::MatchExactly);
    }
    // True means that load may lay out the pages at once; false leaves the first SetDc to
    // showEvent. The wanted name is compared, not the entry finally selected.
    bDcDone = currentPrinter() == printer;
    for (size_t i = 0; i < 4; ++i)
        txMrgn[i]->setText(QString::number(margins[i]));
    opOren[0]->setChecked(portrait);
    opOren[1]->setChecked(!portrait);
    cbPrn[0]->setCurrentIndex(std::max(0, position));
    cbPrn[1]->setCurrentIndex(paper);
    cbPrn[2]->setCurrentIndex(std::clamp(order, 0, 2));
    // The printer the list shows, which the print goes to: the stored or set one may be gone.
    setWindowTitle((title.isEmpty() ? mainTitle() : title) + QStringLiteral(" [ ") + cbPrn[0]->currentText()
                   + QStringLiteral(" ]"));
}

PageOrientation sbSvw::orientation() const
{
    return opOren[0]->isChecked() ? PageOrientation::Portrait : PageOrientation::Landscape;
}

QSizeF sbSvw::paperPoints() const
{
    return output::paperPoints(cbPrn[1]->currentIndex(), orientation());
}

// Brings printer, m_options, grid properties and preview in line with the controls. A call that
// arrives while the program is busy, or without a grid, does nothing, so an event raised during
// the work cannot start it again.
void sbSvw::SetDc()
{
    if (Sys::bBusy || !m_grid)
        return;
    Sys::NestedBusyScope busy;
    if (cbPrn[0]->currentIndex() >= 0)
        setCurrentPrinter(cbPrn[0]->currentText());
    // Must come before the margin check, because fits measures against this paper.
    m_options.paper = paperPoints();
    // A margin the grid cannot take keeps its value; margins the paper cannot hold (no room
    // left between them) are refused whole and the boxes show the ones in force.
    std::array<int, 4> margins{m_options.marginTop, m_options.marginBottom, m_options.marginLeft, m_options.marginRight};
    for (size_t i = 0; i < 4; ++i) {
        bool ok = false;
        const int value = txMrgn[i]->text().trimmed().toInt(&ok);
        if (ok && value >= 0)
            margins[i] = value;
    }
    // Points times 20 are twips. A4 upright is about 595 x 842 points, so 11900 x 16840 twips: top
    // 9000 with bottom 8000 is refused, 9000 with 7000 passes. The sums must stay below the paper
    // size, as equality would leave no room to print.
    const auto fits = [this](const std::array<int, 4> &m) {
        const QSizeF twips = m_options.paper * 20.0;
        return double(m[0]) + m[1] < twips.height() && double(m[2]) + m[3] < twips.width();
    };
    const bool refused = !fits(margins);
    if (refused) {
        // The margins in force may themselves be too large after a change to a smaller paper; then
        // the defaults take over.
        margins = {m_options.marginTop, m_options.marginBottom, m_options.marginLeft, m_options.marginRight};
        if (!fits(margins))
            std::copy(std::begin(kDefaultMargins), std::end(kDefaultMargins), margins.begin());
        for (size_t i = 0; i < 4; ++i)
            txMrgn[i]->setText(QString::number(margins[i]));
    }
    m_options.marginTop = margins[0];
    m_options.marginBottom = margins[1];
    m_options.marginLeft = margins[2];
    m_options.marginRight = margins[3];
    m_options.order = PrintOptions::PageOrder(std::clamp(cbPrn[2]->currentIndex(), 0, 2));
    m_grid->setProperty("printMargins", QVariantList{m_options.marginTop, m_options.marginBottom, m_options.marginLeft,
                                                     m_options.marginRight});
    m_grid->setProperty("printPageOrder", int(m_options.order));
    auto pages = std::make_unique<platform::spread::GridPrinter>(*m_grid, m_options);
    // The count has to be read before the printer object is moved into the preview. It stops at
    // 32767, the most iPgCnt can hold.
    iPgCnt = std::int16_t(std::min(pages->pageCount(), int(std::numeric_limits<std::int16_t>::max())));
    vPreview->setPages(std::move(pages), m_options.paper);
    // The page is taken from the preview after the new pages are in, since their number may have
    // changed.
    iPage = std::int16_t(vPreview->page());
    fnPgChk();
    // Comes after fnPgChk, which may write its first or last page message to the same panel.
    if (refused)
        fnPnlTx(QStringLiteral("余白が用紙に収まりません"), Sys::PanelWarning);
}

// State 1 is the first page and 3 the last; any other state shows no message here but still goes
// to StPgKy, so the paging keys follow each page change.
void sbSvw::fnPgChk()
{
    const int state = pageState(iPage, iPgCnt);
    if (state == 1)
        fnPnlTx(QStringLiteral("最初の頁です"));
    else if (state == 3)
        fnPnlTx(QStringLiteral("最後の頁です"));
    StPgKy(state);
}

// Entry point for menus, function keys and page keys. Leaving the window is handled before the
// busy scope opens, so that closing and the storing it brings do not run under it.
void sbSvw::fnMenu(int iMenu, int iNdx)
{
    if (Sys::bBusy)
        return;
    if (iMenu == 2 && iNdx == 3) {
        close();
        return;
    }
    Sys::BusyScope busy;
    switch (iMenu) {
    case 10: {
        int page = iPage;
        if (iNdx == 0)
            page = 1;
        else if (iNdx == 1)
            page -= 1;
        else if (iNdx == 2)
            page += 1;
        else if (iNdx == 3)
            page = iPgCnt;
        // Stepping back from page 1 gives 0 and is brought back to 1. With no pages at all the
        // upper bound is still 1, as clamp needs a range that is not reversed.
        page = std::clamp(page, 1, std::max<int>(1, iPgCnt));
        iPage = std::int16_t(page);
        vPreview->setPage(page);
        fnPgChk();
        break;
    }
    case 7: {
        // In the order of the items in the view menu. Multiple pages means a block of two by two,
        // set before the view is switched.
        static constexpr int views[] = {GridPreview::NormalSize, GridPreview::WholePage, GridPreview::PageWidth,
                                        GridPreview::PageHeight, GridPreview::MultiplePages};
        if (iNdx >= 0 && iNdx < 5) {
            if (iNdx == 4) {
                vPreview->setPagesAcross(2);
                vPreview->setPagesDown(2);
            }
            vPreview->setView(views[iNdx]);
        }
        break;
    }
    case 2:
        if (iNdx == 0) {
            m_grid->setProperty("printRange", 0);
            fnPnlTx(QStringLiteral("全ﾍﾟ-ｼﾞを印刷します"));
            // A last page of 0 asks for the whole run; the branch below passes the shown page as
            // both first and last.
            printRange(1, 0);
        } else if (iNdx == 1) {
            m_grid->setProperty("printRange", 3);
            fnPnlTx(QStringLiteral("現在のﾍﾟ-ｼﾞを印刷します"));
            printRange(vPreview->page(), vPreview->page());
        }
        break;
    case 1:
        if (iNdx == 4)
            Sys::WebHelp();
        break;
    default:
        break;
    }
}

// Prints from a new GridPrinter on a copy of m_options, so the page range does not touch the
// preview's settings. If aimPrinter does not come back ready, nothing is printed and its state
// goes to reportPrint; otherwise the result of the printing replaces it.
void sbSvw::printRange(int first, int last)
{
    if (!m_grid)
        return;
    QPrinter printer(QPrinter::HighResolution);
    platform::win::PrintTarget target = platform::win::aimPrinter(printer, currentPrinter(), Sys::sActJob, this);
    if (target.state == platform::win::PrintTarget::Ready) {
        // Full page and zero margins keep the printer from adding its own, because the margins
        // already stand in the options.
        printer.setFullPage(true);
        printer.setPageLayout(QPageLayout(pageSizeOf(cbPrn[1]->currentIndex()), layoutOrientation(orientation()),
                                          QMarginsF(0, 0, 0, 0)));
        PrintOptions options = m_options;
        options.firstPage = first;
        options.lastPage = last;
        target = platform::spread::GridPrinter(*m_grid, options).print(printer);
    }
    reportPrint(target, QStringLiteral("fnMenu"));
}

// Does the first SetDc if load left it out. The flag is set afterwards, so showing the window
// again does not repeat it.
void sbSvw::showEvent(QShowEvent *event)
{
    OutputWindow::showEvent(event);
    if (!bDcDone) {
        SetDc();
        bDcDone = true;
    }
}

bool sbSvw::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in a margin box acts as Tab; leaving a box applies the settings.
    for (QLineEdit *box : txMrgn) {
        if (watched != box)
            continue;
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // Moving the focus on also makes this box lose it, so Enter applies the margin
                // through the FocusOut branch. Returning true keeps the key from being handled
                // further.
                focusNextChild();
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            SetDc();
        }
    }
    return OutputWindow::eventFilter(watched, event);
}

// The controls are stored while they still hold the job's choices. Clearing m_grid makes a second
// call do nothing and turns later SetDc calls away.
void sbSvw::Form_Unload()
{
    if (!m_grid)
        return;
    fnPrnDt(true);
    forgetPageKeyState();
    m_grid = nullptr;
}

}  // namespace output

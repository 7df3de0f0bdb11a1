/*
 * Runs the preview window for one slip: load hands the grid to DpView, applies the job's stored
 * settings or else a printer named by a hook, and either prints at once or lets Act show the
 * window modally. Menu entries and function keys meet in fnMenu as a menu number and an index, and
 * most go on to rpAct as a command word. DpView holds the real state, so after a change the boxes,
 * caption and page panel are read back from it. fnExit compares that state with the stored row and
 * writes it when it differs.
 */
#include "output/sbDvw.h"

#include "output/PrintSettings.h"
#include "output/SlipPreview.h"

#include "shell/MenuArray.h"

#include "platform/slipgrid/SlipGrid.h"
#include "shell/WebHelp.h"
#include "shell/sbWait.h"
#include "shell/uFky.h"

#include "data/AppHooks.h"

#include "core/Busy.h"
#include "core/Convert.h"
#include "core/ErrorReport.h"
#include "core/Sys.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace output {
namespace {

// The text is shown in the combo box and the value travels as the item's data, which Combo1_Click
// reads back.
struct ListEntry {
    const char16_t *text;
    int value;
};

// Positive values are percentages; the two negative ones select a fitting mode, -1 for page width
// and -2 for the whole page, and Combo1_Click tests for them.
constexpr ListEntry kZooms[] = {{u"500%", 500}, {u"200%", 200}, {u"150%", 150}, {u"100%", 100},     {u"75%", 75},
                                {u"50%", 50},   {u"25%", 25},   {u"10%", 10},   {u"ﾍﾟｰｼﾞ幅", -1}, {u"ﾍﾟｰｼﾞ全体", -2}};
// The tens digit is the number of pages down and the units digit the number across, so 12 is one
// down and two across.
constexpr ListEntry kLayouts[] = {
    {u"縦1 × 横1", 11}, {u"縦1 × 横2", 12}, {u"縦2 × 横1", 21}, {u"縦2 × 横2", 22}, {u"その他...", 99}};
// The order must follow the zoom menu in buildMenus and the menu 13 keys in fnFkySet, because
// fnMenu indexes this array with the entry's position: index 1 is 125%.
constexpr int kMenuZooms[] = {150, 125, 100, 75, 50};

// Clamps before the cast, since converting a double outside the 16-bit range is undefined: 40000
// becomes 32767. The cast drops any fraction, so callers round first.
std::int16_t shortOf(double value)
{
    return std::int16_t(std::clamp(value, double(std::numeric_limits<std::int16_t>::min()),
                                   double(std::numeric_limits<std::int16_t>::max())));
}

}  // namespace

sbDvw::sbDvw(QWidget *parent) : OutputWindow(parent)
{
    setObjectName(QStringLiteral("sbDvw"));
    DpView = new SlipPreview(this);
    DpView->setObjectName(QStringLiteral("DpView"));
    // Page moves made in the preview itself also arrive here, which keeps the page panel and the
    // page keys in step without each command updating them.
    connect(DpView, &SlipPreview::pageChanged, this, [this] { ShowPage(); });
    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto *grid = new QGridLayout(Frame1);
    grid->setContentsMargins(4, 2, 4, 2);
    grid->setVerticalSpacing(1);
    grid->addWidget(new QLabel(QStringLiteral("余白 (1/10mm)"), Frame1), 0, 0, 1, 4);
    const QStringList sides{QStringLiteral("左"), QStringLiteral("上"), QStringLiteral("下"), QStringLiteral("右")};
    // The index order left, top, bottom, right is the one DpView's margins and the stored margin
    // text use, so the boxes cannot be reordered alone.
    for (int i = 0; i < 4; ++i) {
        auto *box = new QLineEdit(QStringLiteral("0"), Frame1);
        box->setObjectName(QStringLiteral("Text1_%1").arg(i));
        box->setAlignment(Qt::AlignCenter);
        box->setMaximumWidth(48);
        box->setToolTip(sides[i]);
        box->installEventFilter(this);
        Text1[size_t(i)] = box;
        grid->addWidget(new QLabel(sides[i], Frame1), 1, i, Qt::AlignCenter);
        grid->addWidget(box, 2, i);
    }
    grid->addWidget(new QLabel(QStringLiteral("ｽﾞ-ﾑ        表示         自動調整"), Frame1), 0, 4, 1, 3);
    for (int i = 0; i < 2; ++i) {
        Combo1[size_t(i)] = new QComboBox(Frame1);
        Combo1[size_t(i)]->setObjectName(QStringLiteral("Combo1_%1").arg(i));
    }
    Combo1[1]->setEditable(true);
    // A typed percentage is a zoom to apply, not an entry to add to the list.
    Combo1[1]->setInsertPolicy(QComboBox::NoInsert);
    Combo1[1]->setToolTip(QStringLiteral("表示倍率"));
    for (const ListEntry &entry : kZooms)
        Combo1[1]->addItem(QString::fromUtf16(entry.text), entry.value);
    Combo1[0]->setToolTip(QStringLiteral("ﾏﾙﾁﾍﾟｰｼﾞ表示"));
    for (const ListEntry &entry : kLayouts)
        Combo1[0]->addItem(QString::fromUtf16(entry.text), entry.value);
    // QComboBox emits activated for a user's choice only, so setting the index or the text from
    // code does not come back through Combo1_Click.
    connect(Combo1[1], &QComboBox::activated, this, [this] { Combo1_Click(1); });
    // Enter on a typed percentage that is no entry of the list: the list does not activate it.
    connect(Combo1[1]->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        if (Combo1[1]->findText(Combo1[1]->currentText(), Qt::MatchExactly) < 0)
            Combo1_Click(1);
    });
    connect(Combo1[0], &QComboBox::activated, this, [this] { Combo1_Click(0); });
    Check1 = new QCheckBox(Frame1);
    // QCheckBox emits clicked for user action and not for setChecked, so load can set the box
    // without triggering a refit.
    connect(Check1, &QCheckBox::clicked, this, [this] { Check1_Click(); });
    grid->addWidget(Combo1[1], 1, 4, 2, 1);
    grid->addWidget(Combo1[0], 1, 5, 2, 1);
    grid->addWidget(Check1, 1, 6, 2, 1, Qt::AlignCenter);

    auto *strip = new QHBoxLayout;
    strip->setContentsMargins(0, 0, 0, 0);
    strip->addWidget(Frame1);
    strip->addWidget(uFky, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(menuBar());
    layout->addWidget(DpView, 1);
    layout->addLayout(strip);
    buildMenus();
    // Goes through fnMenu like the menu entries, so the busy test covers these keys too; a
    // positive step is index 2, the next page, and other steps are index 1, the previous one.
    bindPageKeys([this](int step) { fnMenu(10, step > 0 ? 2 : 1); });
    resize(900, 640);
}

sbDvw::~sbDvw() = default;

// An entry's place in its list is the index fnMenu acts on, so separators count as well: the exit
// entry is index 5 of menu 2. Inserting an entry means changing fnMenu and fnFkySet too.
void sbDvw::buildMenus()
{
    QMenu *file = addMenu(QStringLiteral("操作(&F)"), QStringLiteral("mnFile"), 2,
                          {{QStringLiteral("印刷設定(&U)"), QStringLiteral("F3")},
                           {QStringLiteral("印刷(ﾀﾞｲｱﾛｸﾞ)"), {}},
                           {QStringLiteral("印刷(&P)"), QStringLiteral("F4")},
                           {QStringLiteral("-"), {}},
                           {QStringLiteral("-"), {}},
                           {QStringLiteral("この画面を終了(&X)"), QStringLiteral("Ctrl+F9")}});
    // Two separators stand side by side; hiding one instead of removing it keeps the exit entry at
    // index 5.
    menuArray(QStringLiteral("mnFile"))->item(4)->setVisible(false);
    QMenu *zoom = addMenu(QStringLiteral("ｽﾞ-ﾑ(&Z)"), QStringLiteral("mnZoom"), 13,
                          {{QStringLiteral("150%"), QStringLiteral("Ctrl+F4")},
                           {QStringLiteral("125%"), QStringLiteral("Ctrl+F5")},
                           {QStringLiteral("100%"), QStringLiteral("Ctrl+F6")},
                           {QStringLiteral("75%"), QStringLiteral("Ctrl+F7")},
                           {QStringLiteral("50%"), QStringLiteral("Ctrl+F8")}});
    QMenu *display = addMenu(QStringLiteral("表示(&D)"), QStringLiteral("mnDisp"), 12,
                             {{QStringLiteral("拡大"), QStringLiteral("Ctrl+F1")},
                              {QStringLiteral("ﾍﾟ-ｼﾞ全体"), QStringLiteral("Ctrl+F2")},
                              {QStringLiteral("巾合わせ"), QStringLiteral("Ctrl+F3")}});
    // Zoom hangs below the display menu but keeps its own menu number 13, so its entries do not
    // mix with the indexes of menu 12.
    display->addMenu(zoom);
    menuArray(QStringLiteral("mnDisp"))->append(zoom->menuAction());
    QMenu *page = addMenu(QStringLiteral("ﾍﾟ-ｼﾞ(&G)"), QStringLiteral("mnPage"), 10,
                          {{QStringLiteral("先頭頁(&F)"), QStringLiteral("F5")},
                           {QStringLiteral("前頁(&P)"), QStringLiteral("F6")},
                           {QStringLiteral("次頁(&N)"), QStringLiteral("F7")},
                           {QStringLiteral("最終頁(&L)"), QStringLiteral("F8")}});
    auto *help = new QAction(QStringLiteral("ﾍﾙﾌﾟ(&H)"), this);
    connect(help, &QAction::triggered, this, [this] { fnMenu(1, 3); });
    setTopMenus(QStringLiteral("mnJb"), {file->menuAction(), display->menuAction(), page->menuAction(), help});
}

// Each row gives a key, the menu number and index it sends, and its label. The pairs must match
// buildMenus: F4 sends 2 and 2, the third entry of the file menu.
void sbDvw::fnFkySet()
{
    bindKeys({{u"F1", 1, 3, u"ﾍﾙﾌﾟ"},  {u"F3", 2, 0, u"印刷設定"}, {u"F4", 2, 2, u"印刷"},  {u"C9", 2, 5, u"終了"},
                {u"F5", 10, 0, u"先頭頁"}, {u"F6", 10, 1, u"前頁"},   {u"F7", 10, 2, u"次頁"}, {u"F8", 10, 3, u"最終頁"},
                {u"C1", 12, 0, u"最大"},   {u"C2", 12, 1, u"頁合"},   {u"C3", 12, 2, u"巾合"}, {u"C4", 13, 0, u"150%"},
                {u"C5", 13, 1, u"125%"},   {u"C6", 13, 2, u"100%"},   {u"C7", 13, 3, u"75%"},  {u"C8", 13, 4, u"50%"}});
}

void sbDvw::Act(platform::slipgrid::SlipGrid &xDnp, bool bView, std::int16_t iHdPrn, std::int16_t iFtPrn)
{
    if (load(xDnp, bView, iHdPrn, iFtPrn))
        exec();
}

bool sbDvw::load(platform::slipgrid::SlipGrid &xDnp, bool bView, std::int16_t iHdPrn, std::int16_t iFtPrn)
{
    // A window can be loaded repeatedly; its placement and its key bindings are done on the first
    // load only.
    if (!m_keysBound) {
        placeAsSubWindow();
        fnFkySet();
        m_keysBound = true;
    }
    // This alone does not cause direct printing; bStored, which fnSetPrn sets further down, must
    // be true as well.
    bDirect = !bView;
    startOpening();
    Sys::syEvent(1);
    DpView->setGrid(&xDnp);
    fnSetPrn();
    // The check box, margin boxes and zoom text are filled after fnSetPrn, so they show the
    // settings it has just applied.
    Check1->setChecked(DpView->autoFit());
    DpView->setHeaderMode(iHdPrn);
    DpView->setFooterMode(iFtPrn);
    readMargins();
    showZoom();
    // Setting the index from code emits no activated signal, hence the explicit call, which puts
    // the preview back to a single page and enables the zoom box.
    Combo1[0]->setCurrentIndex(0);
    Combo1_Click(0);
    // A job without stored settings gets the window even when the caller asked for none, so the
    // user can choose them once; fnExit then stores a row.
    if (bDirect && bStored) {
        shell::sbWait::cMsg(QStringLiteral("印刷処理中です このままお待ちください"));
        reportPrint(DpView->print(false, Sys::sActJob), QStringLiteral("Act"));
        shell::sbWait::cEnd();
        Sys::syEvent(0);
        return false;
    }
    Sys::syEvent(0);
    return true;
}

void sbDvw::fnSetPrn()
{
    // A stored row decides printer, paper, orientation and fitting. Without one, only a printer is
    // selected and the preview keeps its other values.
    const std::optional<PrintSettingsRow> row = PrintSettings::read(PrintSettings::slipKey(Sys::sActJob));
    bStored = row.has_value();
    if (row) {
        DpView->selectPrinter(row->printer);
        DpView->setPaper(row->paper);
        DpView->setOrientation(row->orientation);
        DpView->setAutoFit(row->adjust == 1);
    } else {
        Usr::HookArguments hook{core::Variant(Sys::sActJob), core::Variant(QString())};
        // The hook can put a printer name in its second argument; if that stays empty, the
        // preview's current printer is selected.
        Usr::usHook(QStringLiteral("GtDenPrn"), hook);
        QString printer = core::CStr(hook[1]);
        if (printer.isEmpty())
            printer = DpView->printerName();
        DpView->selectPrinter(printer);
    }
    showCaption();
    // Text such as "10,20,30,40" sets left, top, bottom and right. Parts are rounded, so "12.6"
    // gives 13; a part that is no number counts as 0, and parts after the fourth are ignored.
    if (row && !row->margins.isEmpty()) {
        const QStringList parts = row->margins.split(u',');
        // A part that is missing leaves that margin as the preview has it.
        for (int i = 0; i < 4 && i < parts.size(); ++i)
            DpView->setMargin(i, shortOf(std::nearbyint(parts[i].trimmed().toDouble())));
    }
}

void sbDvw::showCaption()
{
    setWindowTitle(Sys::sActJob + QStringLiteral(" ﾌﾟﾚﾋﾞｭ- ") + DpView->printerName() + QStringLiteral("  ") + DpView->paper());
}

// Only the edit text changes, not the chosen entry, because the percentage may be in no list, such
// as 141%. The combo's current index can therefore be out of date, and Combo1_Click looks up the
// text instead.
void sbDvw::showZoom()
{
    Combo1[1]->setEditText(QString::number(DpView->zoom()) + u'%');
}

void sbDvw::readMargins()
{
    for (int i = 0; i < 4; ++i)
        Text1[size_t(i)]->setText(QString::number(DpView->margin(i)));
}

// Builds the comma-separated form that fnSetPrn splits, in the same index order; the two must
// change together.
QString sbDvw::marginsText() const
{
    QStringList parts;
    for (int i = 0; i < 4; ++i)
        parts << QString::number(DpView->margin(i));
    return parts.join(u',');
}

void sbDvw::rpAct(const QString &sWord)
{
    if (sWord == QStringLiteral("印刷指定")) {
        // The set-up may change printer, paper and margins, so the caption and the margin boxes
        // are read again from the preview.
        DpView->printerSetup();
        showCaption();
        readMargins();
        QApplication::processEvents();
        ShowPage();
    } else if (sWord == QStringLiteral("印刷") || sWord == QStringLiteral("直接印刷")) {
        reportPrint(DpView->print(sWord == QStringLiteral("印刷"), Sys::sActJob), QStringLiteral("rpAct"));
    } else if (sWord == QStringLiteral("拡大")) {
        // The zoom is read before the mode changes, so enlarging starts from the percentage a
        // fitting mode had reached. The factor is about the square root of two: 100 becomes 141
        // and then 199, nearly double in two steps.
        const int zoom = int(std::nearbyint(DpView->zoom() * 1.414));
        DpView->setZoomMode(SlipPreview::Percent);
        DpView->setZoom(zoom);
        showZoom();
    } else if (sWord == QStringLiteral("高頁") || sWord == QStringLiteral("巾頁")) {
        DpView->setZoomMode(sWord == QStringLiteral("高頁") ? SlipPreview::WholePage : SlipPreview::PageWidth);
        showZoom();
    } else if (sWord == QStringLiteral("最初表示")) {
        // The page is set directly: a preview whose page does not move cannot hold it in a loop.
        DpView->setCurrentPage(1);
    } else if (sWord == QStringLiteral("前頁表示")) {
        DpView->previousPage();
    } else if (sWord == QStringLiteral("次頁表示")) {
        DpView->nextPage();
    } else if (sWord == QStringLiteral("最後表示")) {
        DpView->setCurrentPage(DpView->pageCount());
    }
}

// Pairs that match no branch do nothing, and the index tests keep each array access in range.
void sbDvw::fnMenu(int iMenu, int iNdx)
{
    // Commands that arrive during another one are dropped. This matters because rpAct and the
    // margin and fitting handlers run the event loop through processEvents, which can deliver
    // further keys.
    if (Sys::bBusy)
        return;
    // Exit is handled before the busy scope begins, so the window closes without the busy state
    // being held by this call.
    if (iMenu == 2 && iNdx == 5) {
        fnExit();
        return;
    }
    Sys::BusyScope busy;
    static const QString pageWords[] = {QStringLiteral("最初表示"), QStringLiteral("前頁表示"), QStringLiteral("次頁表示"),
                                        QStringLiteral("最後表示")};
    static const QString displayWords[] = {QStringLiteral("拡大"), QStringLiteral("高頁"), QStringLiteral("巾頁")};
    // Stops at index 2: entries 3 and 4 are separators and 5 was handled above.
    static const QString fileWords[] = {QStringLiteral("印刷指定"), QStringLiteral("印刷"), QStringLiteral("直接印刷")};
    if (iMenu == 10 && iNdx >= 0 && iNdx < 4) {
        rpAct(pageWords[iNdx]);
    } else if (iMenu == 12 && iNdx >= 0 && iNdx < 3) {
        rpAct(displayWords[iNdx]);
    } else if (iMenu == 2 && iNdx >= 0 && iNdx < 3) {
        rpAct(fileWords[iNdx]);
    } else if (iMenu == 13 && iNdx >= 0 && iNdx < 5) {
        DpView->setZoomMode(SlipPreview::Percent);
        DpView->setZoom(kMenuZooms[iNdx]);
        showZoom();
    } else if (iMenu == 1 && iNdx == 3) {
        Sys::WebHelp();
    }
}

void sbDvw::Combo1_Click(int index)
{
    if (index == 1) {
        QComboBox &list = *Combo1[1];
        const int entry = list.findText(list.currentText(), Qt::MatchExactly);
        // Accepts the number with or without the percent sign, so "141%" gives 141; text without a
        // number gives 0. The clamp to 0..1000 also keeps the conversion to int defined for huge
        // input.
        const double typed = std::nearbyint(QString(list.currentText()).remove(u'%').trimmed().toDouble());
        // Any typed number stays one the preview can take (it keeps zooms between 10 and 500).
        const int value = entry >= 0 ? list.itemData(entry).toInt() : int(std::clamp(typed, 0.0, 1000.0));
        if (value == -2) {
            DpView->setZoomMode(SlipPreview::WholePage);
        } else if (value == -1) {
            DpView->setZoomMode(SlipPreview::PageWidth);
        } else {
            DpView->setZoomMode(SlipPreview::Percent);
            DpView->setZoom(value);
        }
        // Shows the percentage the preview really took, which may differ from the one typed or
        // come from a fitting mode.
        showZoom();
        DpView->setFocus();
        return;
    }
    const int value = Combo1[0]->currentData().toInt();
    if (value == 11) {
        DpView->setPagesAcross(1);
        DpView->setPagesDown(1);
        DpView->setMultiPage(false);
        Combo1[1]->setEnabled(true);
    } else {
        // For 21 this gives 21 % 10 = 1 page across and 21 / 10 = 2 down. The zoom box is disabled
        // as long as several pages are shown.
        DpView->setPagesAcross(value % 10);
        DpView->setPagesDown(value / 10);
        DpView->setMultiPage(true);
        Combo1[1]->setEnabled(false);
    }
}

void sbDvw::Check1_Click()
{
    DpView->setAutoFit(Check1->isChecked());
    DpView->refit();
    // Pending events run first, so that the page numbers read by ShowPage follow the refit.
    QApplication::processEvents();
    ShowPage();
}

// Takes over one margin box. Text that is no number, empty text included, is reported and counts
// as 0. Fractions are floored here, so "12.7" gives 12.
void sbDvw::SetMargin(int index)
{
    bool ok = false;
    const double value = Text1[size_t(index)]->text().trimmed().toDouble(&ok);
    if (!ok)
        ErrRpt(QStringLiteral("SetMargin"), QStringLiteral("\"%1\" is no number").arg(Text1[size_t(index)]->text()));
    DpView->setMargin(index, shortOf(ok ? std::floor(value) : 0));
    QApplication::processEvents();
    // The box is rewritten with the margin the preview holds, so a clamped or rejected entry does
    // not stay visible.
    Text1[size_t(index)]->setText(QString::number(DpView->margin(index)));
    ShowPage();
}

void sbDvw::ShowPage()
{
    const int page = DpView->currentPage();
    const int pages = DpView->pageCount();
    fnPnlTx(QStringLiteral("%1 / %2").arg(page).arg(pages));
    StPgKy(pageState(page, pages));
}

void sbDvw::fnExit()
{
    // Reads the row afresh and writes only on a difference or when there is none. A row written
    // here is what later lets load print this job without the window.
    const QString key = PrintSettings::slipKey(Sys::sActJob);
    const std::optional<PrintSettingsRow> stored = PrintSettings::read(key);
    PrintSettingsRow current;
    current.printer = DpView->printerName();
    current.paper = DpView->paper();
    current.margins = marginsText();
    current.orientation = DpView->orientation();
    current.adjust = DpView->autoFit() ? 1 : 0;
    if (!stored || *stored != current)
        PrintSettings::write(key, current);
    done(QDialog::Accepted);
}

void sbDvw::showEvent(QShowEvent *event)
{
    OutputWindow::showEvent(event);
    // The page-key state was forgotten when the window last closed, so it is applied again each
    // time the window is shown.
    ShowPage();
}

bool sbDvw::eventFilter(QObject *watched, QEvent *event)
{
    for (int i = 0; i < 4; ++i) {
        if (watched != Text1[size_t(i)])
            continue;
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                SetMargin(i);
                // Enter is consumed here, so it commits the margin and does not go on to the
                // dialog. Loss of focus commits too but is passed on, because the line edit needs
                // that event itself.
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            SetMargin(i);
        }
    }
    return OutputWindow::eventFilter(watched, event);
}

// The close box unloads without storing; the next opening applies its page-key state afresh.
void sbDvw::Form_Unload()
{
    forgetPageKeyState();
}

}  // namespace output

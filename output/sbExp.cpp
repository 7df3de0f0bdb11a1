/*
 * Shows a working copy of a grid and exports it as a workbook, HTML, XML or CSV, or to the
 * clipboard. load copies the source, drops hidden rows and lets adapt reshape the copy for the
 * kind of view it came from, so sorting and deleting touch the copy alone. Commands enter through
 * fnMenu; fnExp settles the path and writeExport produces the file and reports on it. m_headerRows
 * tells sorting how many top rows to leave in place, and sExpFld carries the target folder from
 * one export to the next.
 */
#include "output/sbExp.h"

#include "output/ExportText.h"
#include "output/XlsxExport.h"

#include "platform/spread/GridAccess.h"
#include "platform/spread/SpreadGrid.h"
#include "shell/CommonDialogs.h"
#include "shell/MenuArray.h"
#include "shell/WebHelp.h"
#include "shell/uFky.h"

#include "data/zClt.h"

#include "core/Busy.h"
#include "core/Convert.h"
#include "core/ErrorReport.h"
#include "core/Messages.h"
#include "core/Codepage.h"
#include "core/Sys.h"
#include "core/WholeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>

namespace output {
namespace {

using platform::spread::Block;
using platform::spread::CellStyle;
using platform::spread::SpreadGrid;

constexpr platform::spread::Color kWhite = 0xFFFFFF;
constexpr platform::spread::Color kSilver = 0xC0C0C0;

// The item is the entry's index in the file menu and also the number fnExp and writeExport switch
// on, so moving a menu entry means changing it here and there.
struct ExportFormat {
    int item;
    const char16_t *title;
    const char16_t *extension;
    const char16_t *filter;
};

// Index 2 is absent because a separator stands there. A filter is a label and its patterns, parted
// by a bar.
constexpr ExportFormat kFormats[] = {
    {0, u"Excel", u".xlsx", u"ｴｸｾﾙﾌﾞｯｸ(*.xlsx)|*.xlsx"},
    {1, u"HTML", u".htm", u"HTML Document(*.htm;*.html)|*.htm;*.html"},
    {3, u"XML", u".xml", u"XML Document(*.xml)|*.xml"},
    {4, u"CSV", u".csv", u"CSV区切ﾃｷｽﾄ(*.CSV)|*.CSV"},
};

// Null means the index is no export format; fnMenu relies on that to tell formats from the other
// entries.
const ExportFormat *formatOf(int item)
{
    for (const ExportFormat &format : kFormats) {
        if (format.item == item)
            return &format;
    }
    return nullptr;
}

}  // namespace

sbExp::sbExp(QWidget *parent) : OutputWindow(parent)
{
    setObjectName(QStringLiteral("sbExp"));
    Label1 = new QLabel(QStringLiteral("出力形式を指定して下さい"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setAutoFillBackground(true);
    QPalette palette = Label1->palette();
    palette.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    Label1->setPalette(palette);
    Label1->setMinimumHeight(22);
    vSpr = new SpreadGrid(this);
    vSpr->setObjectName(QStringLiteral("vSpr"));
    vSpr->setEvents(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(menuBar());
    layout->addWidget(Label1);
    layout->addWidget(vSpr, 1);
    layout->addWidget(uFky);
    // A twip is 1/1440 inch, so 15 of them make one pixel at 96 dpi: 600 twips give 40 pixels.
    uFky->setFixedHeight(int(uFky->barHeightTwips() / 15));
    buildMenus();
    // fnExp asks for the path through this function object, so the question can be replaced
    // without touching the export. An empty result means no file was chosen.
    m_askFile = [](const QString &title, const QString &file, const QString &filter) {
        return Sys::syFlDlg(title, file, filter, QString(), true);
    };
    resize(900, 600);
}

sbExp::~sbExp() = default;

// Positions in this list are the indexes fnMenu, kFormats and fnFkySet use, so unused places are
// hidden and not removed.
void sbExp::buildMenus()
{
    QMenu *file = addMenu(QStringLiteral("操作(&F)"), QStringLiteral("mnFile"), 2,
                          {{QStringLiteral("ｴｸｾﾙ(&E)に出力"), QStringLiteral("F2")},
                           {QStringLiteral("Htm(&H)に出力"), QStringLiteral("F3")},
                           {QStringLiteral("-"), {}},
                           {QStringLiteral("XML(&L)に出力"), QStringLiteral("F5")},
                           {QStringLiteral("CSV(&C)に出力"), QStringLiteral("F6")},
                           {QStringLiteral("-"), {}},
                           {QStringLiteral("ｸﾘｯﾌﾟﾎﾞｰﾄﾞ(ﾍｯﾀﾞ付き)"), QStringLiteral("F7")},
                           {QStringLiteral("ｸﾘｯﾌﾟﾎﾞｰﾄﾞ(ﾍｯﾀﾞ無し)"), {}},
                           {QStringLiteral("-"), {}},
                           {QStringLiteral("-"), {}},
                           {QStringLiteral("-"), {}},
                           {QStringLiteral("この画面を終了(&X)"), QStringLiteral("Ctrl+F9")}});
    // Items 2, 9 and 10 have no command; only 5 and 8 show as separators.
    for (int unused : {2, 9, 10})
        menuArray(QStringLiteral("mnFile"))->item(unused)->setVisible(false);
    // Kept in a member because RightClick opens the same menu at the mouse pointer.
    m_editMenu = new QMenu(QStringLiteral("編集(&E)"), this);
    QAction *deleteCols = m_editMenu->addAction(QStringLiteral("列削除"));
    QAction *deleteRows = m_editMenu->addAction(QStringLiteral("行削除"));
    connect(deleteCols, &QAction::triggered, this, [this] { mnEdt_Click(0); });
    connect(deleteRows, &QAction::triggered, this, [this] { mnEdt_Click(1); });
    auto *help = new QAction(QStringLiteral("ﾍﾙﾌﾟ(&H)"), this);
    connect(help, &QAction::triggered, this, [this] { fnMenu(1, 2); });
    setTopMenus(QStringLiteral("mnJb"), {file->menuAction(), m_editMenu->menuAction(), help});
}

// The second and third arguments are the menu number and index fnMenu receives, and they must
// match buildMenus. F8 is bound here only; its menu entry shows no shortcut.
void sbExp::fnFkySet()
{
    uFky->cOn(this);
    uFky->cKey(QStringLiteral("F1"), 1, 2, QStringLiteral("ﾍﾙﾌﾟ"));
    uFky->cKey(QStringLiteral("F2"), 2, 0, QStringLiteral("ｴｸｾﾙ"));
    uFky->cKey(QStringLiteral("F3"), 2, 1, QStringLiteral("HTM"));
    uFky->cKey(QStringLiteral("F5"), 2, 3, QStringLiteral("XML"));
    uFky->cKey(QStringLiteral("F6"), 2, 4, QStringLiteral("CSV"));
    uFky->cKey(QStringLiteral("F7"), 2, 6, QStringLiteral("ｸﾘｯﾌﾟ(Hd)"), QStringLiteral("ﾍｯﾀﾞ付きでｸﾘｯﾌﾟﾎﾞｰﾄﾞに出力します"));
    uFky->cKey(QStringLiteral("F8"), 2, 7, QStringLiteral("ｸﾘｯﾌﾟ"), QStringLiteral("ﾍｯﾀﾞ無しでｸﾘｯﾌﾟﾎﾞｰﾄﾞに出力します"));
    uFky->cKey(QStringLiteral("C9"), 2, 11, QStringLiteral("終了"));
    uFky->cKyS();
}

void sbExp::Act(SpreadGrid &xSp, const QString &sTyp)
{
    load(xSp, sTyp);
    exec();
}

void sbExp::load(SpreadGrid &xSp, const QString &sTyp)
{
    placeAsSubWindow();
    fnFkySet();
    Sys::syEvent(1);
    zClt &services = zClt::instance();
    // The configured work folder is used if it passes the folder check; otherwise the export
    // starts in Doc/ below the user folder.
    QString folder = core::CStr(services.PvGtCL(QStringLiteral("saWrkPth")));
    if (!folder.isEmpty() && !services.FbExFolder(folder))
        folder.clear();
    if (folder.isEmpty())
        folder = Sys::sUsrFld + QStringLiteral("Doc/");
    services.T_AddRwd(folder);
    // fnExp puts this directly in front of the file name, so it has to end with a separator.
    sExpFld = folder;
    startOpening();
    // One heading row is assumed until fnHdRows finds out otherwise; a value left from an earlier
    // load would make sorting skip the wrong rows.
    m_headerRows = 1;
    // The working copy lives in memory: the view's grid is read once and never written.
    vSpr->copyFrom(xSp);
    // Must come before adapt, which deletes a fixed number of rows from the top for one kind and
    // inserts heading rows for others; its counts then apply to visible rows.
    dropHiddenRows();
    // Done after the hidden rows are gone, so row 1 is one the user sees; the heading becomes a
    // fifth taller than it.
    vSpr->setRowHeight(0, vSpr->rowHeight(1) * 1.2);
    adapt(sTyp);
    vSpr->setSelectionShownUnfocused(true);
    vSpr->setEditModePermanent(false);
    vSpr->setColHeadersVisible(true);
    vSpr->setRowHeadersVisible(true);
    vSpr->setOperationMode(platform::spread::OperationMode::Normal);
    vSpr->update();
    Sys::syEvent(0);
}

void sbExp::adapt(const QString &kind)
{
    // These kinds keep the look and the rows they were copied with.
    if (kind.isEmpty() || kind == QStringLiteral("Rt"))
        return;
    CellStyle white;
    white.back = kWhite;
    // White goes on first, for unknown kinds too, because the silver set below would otherwise be
    // painted over.
    vSpr->setStyle(Block(), white);
    if (kind == QStringLiteral("Rs")) {
        CellStyle silver;
        silver.back = kSilver;
        // Row 1 and then column 1 turn silver, as the headings of this kind are ordinary cells.
        vSpr->setStyle({-1, 1, -1, 1}, silver);
        vSpr->setStyle({1, -1, 1, -1}, silver);
    } else if (kind == QStringLiteral("Fe")) {
        // The row-state columns of an editable table.
        vSpr->deleteCols(1, std::min(3, vSpr->maxCols()));
        fnHdRows();
    } else if (kind == QStringLiteral("Fs") || kind == QStringLiteral("Dp") || kind == QStringLiteral("Fg")
               || kind == QStringLiteral("KP")) {
        fnHdRows();
    } else if (kind == QStringLiteral("Gt")) {
        // Nine leading columns and seven leading rows go; the limits keep the counts within a
        // smaller grid. No heading rows are added, so m_headerRows stays 1.
        vSpr->deleteCols(1, std::min(9, vSpr->maxCols()));
        vSpr->deleteRows(1, std::min(7, vSpr->maxRows()));
    }
}

// What the user cannot see is not exported: a report's hidden pattern rows would otherwise reach
// every format but the page. Runs of hidden rows go at once, from the last.
void sbExp::dropHiddenRows()
{
    for (int row = vSpr->maxRows(); row >= 1;) {
        if (!vSpr->rowHidden(row)) {
            --row;
            continue;
        }
        // With rows 3 to 5 hidden, row is 5 and first moves up to 3, so three rows are deleted
        // from 3 and the search goes on at 2. Working upwards, a deletion shifts only rows already
        // checked.
        int first = row;
        while (first > 1 && vSpr->rowHidden(first - 1))
            --first;
        vSpr->deleteRows(first, row - first + 1);
        row = first - 1;
    }
}

// The column header becomes the first data rows, where the exports and the clipboard take it.
void sbExp::fnHdRows()
{
    // Without header rows nothing is inserted and m_headerRows keeps the 1 set by load.
    const int n = vSpr->colHeaderRows();
    if (n <= 0)
        return;
    const int cols = vSpr->maxCols();
    // Makes room first; the existing data moves down by n rows, so nothing is overwritten.
    vSpr->insertRows(1, n);
    CellStyle look;
    look.type = platform::spread::CellType::Edit;
    look.hAlign = platform::spread::HAlign::Center;
    look.vAlign = platform::spread::VAlign::Middle;
    look.back = kSilver;
    look.fore = 0;
    vSpr->setStyle({1, 1, cols, n}, look);
    for (int r = 1; r <= n; ++r) {
        // Header rows are numbered upwards from -1000: with two of them, data row 1 takes its text
        // from -1000 and row 2 from -999.
        const int header = -1000 + r - 1;
        for (int c = 1; c <= cols; ++c) {
            // A span is copied only from its top left cell, so each merged heading is added once
            // and not again for every cell it covers.
            if (const platform::spread::Span *span = vSpr->model().spanAt(c, header);
                span && span->col == c && span->row == header)
                vSpr->addSpan(c, r, span->cols, span->rows);
            vSpr->setText(c, r, vSpr->headerText(c, header));
        }
    }
    // The text now stands in the data rows; emptying the header keeps the headings from appearing
    // twice.
    for (int r = 0; r < n; ++r) {
        for (int c = 1; c <= cols; ++c)
            vSpr->setHeaderText(c, -1000 + r, QString());
    }
    vSpr->setColHeaderRows(1);
    // Click starts sorting below this many rows, so that multi-row headings stay on top.
    m_headerRows = n;
}

void sbExp::fnMenu(int iMenu, int iNdx)
{
    if (Sys::bBusy)
        return;
    // Closing is handled before the busy scope, so the window is not torn down while this call
    // holds it.
    if (iMenu == 2 && iNdx == 11) {
        close();
        return;
    }
    Sys::BusyScope busy;
    if (iMenu == 1 && iNdx == 2) {
        Sys::WebHelp();
    } else if (iMenu == 2) {
        // Separators and hidden entries fall through both tests and do nothing. Index 6 copies
        // with the heading and 7 without.
        if (formatOf(iNdx))
            fnExp(iNdx);
        else if (iNdx == 6 || iNdx == 7)
            fnClp(iNdx == 6);
    }
}

void sbExp::fnExp(int iNdx)
{
    const ExportFormat *format = formatOf(iNdx);
    QString name = Sys::sActJob;
    zClt::instance().F_ChkFLNm(name);
    if (!sExpFld.isEmpty())
        name = sExpFld + name;
    // XML and CSV are made with the grid's own headers hidden. There is no return before the
    // headers are shown again, so a cancelled or failed export restores them as well.
    const bool textFormat = iNdx == 3 || iNdx == 4;
    if (textFormat) {
        vSpr->setColHeadersVisible(false);
        vSpr->setRowHeadersVisible(false);
    }
    QString html;
    // The page is built before the path is asked for; writeExport only encodes and stores it.
    if (iNdx == 1) {
        QString job = QStringLiteral("EXP");
        html = zClt::instance().HsGtTx(*vSpr, job);
    }
    const QString path = m_askFile(QString::fromUtf16(format->title), name + QString::fromUtf16(format->extension),
                                   QString::fromUtf16(format->filter));
    // Stays false when no path was chosen or overwriting was refused, and nothing is written then.
    bool write = !path.isEmpty();
    if (write && QFileInfo::exists(path)) {
        bool refused = false;
        Sys::syMsgBox(QStringLiteral("問合:%1 は既にあります。上書きしますか?").arg(QFileInfo(path).fileName()), &refused);
        write = !refused;
    }
    const bool written = write && writeExport(iNdx, path, html);
    vSpr->setColHeadersVisible(true);
    vSpr->setRowHeadersVisible(true);
    if (!written) {
        // A failed write names the path, while a cancelled export just clears the label. In both
        // cases the remembered folder stays as it was.
        Label1->setText(write ? path + QStringLiteral(" に出力できませんでした") : QString());
        return;
    }
    Label1->setText(path + QStringLiteral(" に出力しました"));
    // Keeps the part up to and including the last slash, so "/out/a.csv" leaves "/out/" as the
    // start for the next export. A path without a slash leaves it empty.
    sExpFld = path.left(path.lastIndexOf(u'/') + 1);
}

// Returns whether the file was written. Shortened cells or replaced characters are only notified
// and still count as success.
bool sbExp::writeExport(int iNdx, const QString &path, const QString &html)
{
    const int cols = vSpr->maxCols();
    const int rows = vSpr->maxRows();
    bool ok = false;
    bool lacked = false;
    int cutCells = 0;
    core::WriteFailure failure;
    switch (iNdx) {
    case 0: {
        // Holds back repainting until the end of this case, while the lock state changes and the
        // workbook is made.
        const platform::spread::RedrawOff quiet(*vSpr);
        prLock(false);
        const Workbook book = makeWorkbook(*vSpr, cols, rows);
        prLock(true);
        // Empty bytes mean the workbook could not be built: the file is not touched and the
        // workbook's own error becomes the reason shown.
        ok = !book.bytes.isEmpty() && core::writeWholeFile(path, book.bytes, failure);
        if (book.bytes.isEmpty())
            failure.reason = book.error;
        cutCells = book.cutCells;
        break;
    }
    case 1:
        // The page refers to the characters the code page lacks, so each has its form.
        ok = core::writeWholeFile(path, core::cp932::encode(html), failure);
        break;
    case 3:
    case 4: {
        const ExportBytes bytes = iNdx == 3 ? xmlBytes(*vSpr, cols, rows, Sys::sActJob) : csvBytes(*vSpr, cols, rows);
        ok = core::writeWholeFile(path, bytes.bytes, failure);
        lacked = bytes.lacked;
        break;
    }
    default:
        break;
    }
    // Every format ends here on failure, as does an index without a case, since ok starts as
    // false.
    if (!ok) {
        ErrRpt(QStringLiteral("fnExp"), QStringLiteral("\"%1\" could not be written: %2").arg(path, failure.reason));
        Sys::syMsgBox(QStringLiteral("警告:") + path + QStringLiteral(" に出力できませんでした\r") + failure.reason);
        return false;
    }
    if (cutCells > 0)
        Sys::syMsgBox(QStringLiteral("注意:%1 文字を超える %2 個のｾﾙは %1 文字で切りました").arg(kWorkbookCellLength).arg(cutCells));
    if (lacked)
        Sys::syPanelTx(QStringLiteral("ｺｰﾄﾞﾍﾟｰｼﾞにない文字を置き換えました"), Sys::PanelWarning);
    return true;
}

// Operation mode and protection follow the argument, but the lock on the cells is cleared either
// way.
void sbExp::prLock(bool locked)
{
    vSpr->setOperationMode(locked ? platform::spread::OperationMode::ReadOnly : platform::spread::OperationMode::Normal);
    vSpr->setProtect(locked);
    vSpr->setLocked(Block(), false);
}

void sbExp::fnClp(bool withHeader)
{
    // Without the heading the block starts at row 2. A grid with a single row then gives a start
    // of 2 and an end of 1, and empty text is passed to the clipboard.
    const Block block{1, withHeader ? 1 : 2, vSpr->maxCols(), vSpr->maxRows()};
    Sys::syClpTx(block.row1 <= block.row2 ? vSpr->clipText(block) : QString());
    vSpr->setActiveCell(vSpr->activeCol(), vSpr->activeRow());
    Sys::syMsgBox(QStringLiteral("表のﾃﾞ-ﾀ-をｸﾘｯﾌﾟﾎﾞ-ﾄﾞに貼り付けました"), nullptr, Sys::sActJob);
}

void sbExp::mnEdt_Click(int index)
{
    // A selection starting below 1 has no real column or row to delete and is ignored. Columns 2
    // to 4 give three deletions starting at column 2.
    const Block bounds = vSpr->selectionBounds();
    if (index == 0 && bounds.col1 >= 1 && bounds.col2 >= bounds.col1)
        vSpr->deleteCols(bounds.col1, bounds.col2 - bounds.col1 + 1);
    else if (index == 1 && bounds.row1 >= 1 && bounds.row2 >= bounds.row1)
        vSpr->deleteRows(bounds.row1, bounds.row2 - bounds.row1 + 1);
}

void sbExp::Click(int col, int row)
{
    // Only a click in the first row sorts; clicks on data or on the row headers are left alone.
    if (row != 1 || col < 1)
        return;
    // The first click on a column sorts upwards and remembers it; a second one sorts downwards and
    // resets nSrtCol to 0, so a third sorts upwards again. Column 1 breaks ties in the same
    // direction.
    const bool ascending = col != nSrtCol;
    nSrtCol = ascending ? col : 0;
    // The rows the header became stay on top.
    vSpr->sortRows(m_headerRows + 1, vSpr->maxRows(), {{col, ascending}, {1, ascending}});
}

void sbExp::RightClick(int, int, int, int, int)
{
    m_editMenu->popup(QCursor::pos());
}

void sbExp::Form_Unload()
{
    // The chosen folder lasts until the window is unloaded; load works out the starting folder
    // again.
    sExpFld.clear();
}

}  // namespace output

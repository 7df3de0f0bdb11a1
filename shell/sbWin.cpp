/*
 * Lists the open windows with a check box each and closes those whose box the user clears. Act
 * builds the dialog for one use, load fills it from the job panel, and sbEnd hands the outcome
 * back to that panel. Column 1 holds the check, column 2 the visible text and hidden column 3 the
 * text by which sbEnd names a window. fnCol keeps the highlighted row and nSelRw in step as focus,
 * clicks and cell moves come in.
 */
#include "shell/sbWin.h"

#include "shell/Layout.h"
#include "shell/TwipsGeometry.h"
#include "shell/aJob.h"
#include "shell/aMDI.h"

#include "data/zClt.h"

#include "platform/spread/SpreadView.h"

#include "core/Busy.h"
#include "core/Convert.h"
#include "core/Messages.h"
#include "core/Sys.h"

#include <QEvent>
#include <QPushButton>

#include <cmath>

namespace shell {

using namespace platform::spread;

namespace {

constexpr double kListWidth = 2970;    // twips
constexpr double kButtonHeight = 315;  // twips

}  // namespace

sbWin::sbWin(aJob &job, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_job(job), vSpr(new SpreadGrid(this))
{
    setObjectName(QStringLiteral("sbWin"));
    vSpr->setEvents(this);
    vSpr->setColHeadersVisible(false);
    vSpr->setRowHeadersVisible(false);
    vSpr->setMaxCols(3);
    CellStyle font;
    font.fontName = QStringLiteral("ＭＳ Ｐゴシック");
    vSpr->setStyle(Block(), font);
    vSpr->setCellType({1, kAll, 1, kAll}, CellType::CheckBox);
    vSpr->setLocked({2, kAll, 3, kAll}, true);
    vSpr->setColWidth(1, 2);
    vSpr->setColHidden(3, true);
    vSpr->setScrollBars(false, true, true);
    // Focus events go to the grid's inner view, so the filter that highlights the active row sits
    // there.
    vSpr->view().installEventFilter(this);
    const std::array<QString, 3> captions{QStringLiteral("&Ok"), QStringLiteral("Close &All"),
                                          QStringLiteral("&Cancel")};
    for (int i = 0; i < 3; ++i) {
        Command1[size_t(i)] = new QPushButton(captions[size_t(i)], this);
        // Otherwise the dialog could make one of these buttons its default, and Enter would press
        // it.
        Command1[size_t(i)]->setAutoDefault(false);
        connect(Command1[size_t(i)], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    }
}

sbWin::~sbWin()
{
    // The grid is a child widget and is destroyed after this destructor's body, so it must first
    // let go of its pointer to this object.
    vSpr->setEvents(nullptr);
}

void sbWin::Act(aJob &job)
{
    aMDI *main = aMDI::instance();
    sbWin list(job, main);
    if (!list.load())
        return;
    list.exec();
}

bool sbWin::load()
{
    std::int32_t count = 0;
    QString lines;
    m_job.aGtWnDt(count, lines, nSelRw);
    if (count == 0) {
        Sys::syMsgBox(QStringLiteral("現在読込まれている画面はありません"), nullptr, Sys::sAppTtl);
        return false;
    }
    {
        // Covers the filling and placing alone; the busy state is put back before Act enters exec.
        const Sys::BusyScope busy;
        vSpr->setMaxRows(count);
        const double listHeight = std::round(vSpr->rowHeight(1) * count * 25);
        vSpr->setBlockText(2, 1, lines);
        // Each window starts checked, which means it stays open.
        for (int row = 1; row <= count; ++row)
            vSpr->setText(1, row, QStringLiteral("1"));
        vSpr->setColWidth(2, 24);
        setGeometryTwips(*vSpr, 0, 0, kListWidth, listHeight);
        if (nSelRw > 0)
            vSpr->setActiveCell(2, nSelRw);
        double left = 0;
        for (QPushButton *button : Command1) {
            setGeometryTwips(*button, left, listHeight, kListWidth / 3, kButtonHeight);
            // The thirds of 2970 twips put the buttons at 0, 990 and 1980.
            left = std::round(left + kListWidth / 3);
        }
        resizeTwips(*this, kListWidth, listHeight + kButtonHeight);
        // Beside the pointer, but inside the work area.
        const QPoint pointer = cursorPosTwips();
        int y = pointer.y() + 250;
        int x = pointer.x() - 250;
        int cellHeight = 0;
        // All three values at 0 would ask for placing at the pointer itself, so a computed
        // position of 0, 0 is moved by one twip.
        if (x == 0 && y == 0)
            x = 1;
        Sys::sySbFmPos(*this, y, x, cellHeight);
    }
    return true;
}

void sbWin::Command1_Click(int index)
{
    switch (index) {
    case 0:
        sbEnd();
        break;
    // Clears the checks and nothing more: the windows stay open until Ok, and Cancel still leaves
    // them alone.
    case 1:
        for (int row = 1; row <= vSpr->maxRows(); ++row)
            vSpr->setText(1, row, QStringLiteral("0"));
        break;
    default:
        reject();
        break;
    }
}

void sbWin::sbEnd()
{
    QString closing;
    for (int row = 1; row <= vSpr->maxRows(); ++row) {
        // Each name ends with a comma, the last one too: cleared rows named A and C give "A,C,".
        // With no row cleared the string stays empty.
        if (vSpr->value(1, row) != u"1")
            closing += vSpr->text(3, row) + u',';
    }
    QString target;
    // The selected window becomes the target only if it stays open; otherwise the target is empty.
    if (nSelRw > 0 && vSpr->value(1, nSelRw) == u"1")
        target = vSpr->text(3, nSelRw);
    zClt::instance().T_DelRwd(closing);
    // The list is hidden before the panel acts on the windows. This object is still alive for the
    // last call, since exec returns to Act only after this handler has ended.
    accept();
    m_job.aStWinDt(closing, target);
}

// Moving from row 2 to row 5 calls this with (2, false) and then (5, true): row 2 turns plain, row
// 5 is highlighted, and nSelRw and nLstRw both become 5. Switching a row off leaves nSelRw as it
// was.
void sbWin::fnCol(std::int32_t n, bool on)
{
    if (n <= 0)
        return;
    auto paint = [this](std::int32_t row, Color colour) {
        CellStyle look;
        look.back = colour;
        vSpr->setStyle({1, row, 2, row}, look);
    };
    if (on) {
        if (n == nLstRw)
            return;
        if (nLstRw > 0)
            paint(nLstRw, kPlain);
        paint(n, kHighlight);
        nSelRw = n;
    } else {
        paint(n, kPlain);
    }
    nLstRw = n;
}

bool sbWin::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && watched == &vSpr->view())
        fnCol(vSpr->activeRow(), true);
    return QDialog::eventFilter(watched, event);
}

void sbWin::Click(int col, int row)
{
    (void)col;
    fnCol(row, true);
}

void sbWin::DblClick(int col, int row)
{
    (void)col, (void)row;
    sbEnd();
}

void sbWin::LeaveCell(int col, int row, int newCol, int newRow, bool &cancel)
{
    (void)col, (void)newCol, (void)cancel;
    // A move within the row changes nothing, and a move to no row keeps the present selection for
    // sbEnd.
    if (row == newRow || newRow <= 0)
        return;
    fnCol(row, false);
    fnCol(newRow, true);
}

}  // namespace shell

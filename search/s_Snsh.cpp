/*
 * Shows the prepared pick list modally and turns the button, key or double click that ends it into
 * an answer. Act hands over to showAndAnswer, which places the window and blocks in exec; cmOK
 * meanwhile copies grid rows into vAnsAry, sets iBtn and hides the window, which ends exec. Both
 * members are then copied to the caller, so a set-up must have sized vAnsAry and nCols before the
 * window is shown. One instance is kept between uses and unloaded after the close box.
 */
#include "search/s_Snsh.h"

#include "search/KeyPreview.h"
#include "search/LookupGeometry.h"

#include "shell/Layout.h"
#include "shell/TwipsGeometry.h"
#include "shell/aMDI.h"

#include "platform/spread/SpreadView.h"
#include "platform/win/Twips.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WorkArea.h"

#include "core/Busy.h"
#include "core/Sys.h"

#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>

namespace search {

using platform::spread::OperationMode;
using platform::spread::SpreadGrid;

namespace {

QPointer<s_Snsh> &lookupDialog()
{
    static QPointer<s_Snsh> window;
    return window;
}

using namespace platform::win::keys;

// The main window when there is one, else the screen's work area.

}  // namespace

s_Snsh &s_Snsh::instance()
{
    if (!lookupDialog()) {
        lookupDialog() = new s_Snsh;
        // Runs once per instance, after the constructor has set mainMetrics, which StDfRw reads
        // for the default row count.
        lookupDialog()->StDfRw();
    }
    return *lookupDialog();
}

bool s_Snsh::exists() { return !lookupDialog().isNull(); }

// Deleting clears the QPointer, so the next instance() builds a new window; with no window this
// deletes null, which does nothing.
void s_Snsh::unload() { delete lookupDialog().data(); }

s_Snsh::s_Snsh() : QDialog(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("s_Snsh"));
    setModal(true);
    setWindowTitle(QStringLiteral(" "));
    mainMetrics = mainWindowMetrics;
    vSnsh = new SpreadGrid(this);
    vSnsh->setObjectName(QStringLiteral("vSnsh"));
    vSnsh->setEvents(this);
    vSnsh->setSelectionShownUnfocused(true);
    m_rowHeaderWidth = vSnsh->colWidth(0);
    // One row height for the caption row and the data rows, the one the sizing counts with.
    const double rowPoints = geometry::kRowTwips / 20;
    vSnsh->setRowHeight(platform::spread::kAll, rowPoints);
    vSnsh->setRowHeight(0, rowPoints);
    for (int index = 0; index < 4; ++index) {
        auto *button = new QPushButton(this);
        button->setObjectName(QStringLiteral("cmOk_%1").arg(index));
        // QDialog would otherwise let Enter click a button; Enter belongs to the grid's KeyDown.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, index] { cmOK(index); });
        cmOk[size_t(index)] = button;
    }
    shell::resizeTwips(*this, geometry::kInitialWidth, geometry::kInitialHeight);
    StBtnMd(false);
    new KeyPreview(*this, [this](QKeyEvent &key) { return previewKey(key); });
}

s_Snsh::~s_Snsh()
{
    // The grid is a child and outlives this destructor's body, so it must stop pointing at these
    // handlers first.
    if (vSnsh)
        vSnsh->setEvents(nullptr);
}

void s_Snsh::Act(std::int32_t nY, std::int32_t nX, std::int32_t nR, data::Array2D &vAnsK, std::int16_t &iOk,
                 const QString &sCp, bool fourButtons)
{
    bGEx = false;
    setWindowTitle(sCp.isEmpty() ? QStringLiteral(" ") : sCp);
    showAndAnswer(nY, nX, nR, fourButtons, vAnsK, iOk);
}

void s_Snsh::showAndAnswer(std::int32_t nY, std::int32_t nX, std::int32_t nR, bool fourButtons,
                           data::Array2D &vAnsK, std::int16_t &iOk)
{
    m_place = {nY, nX, nR};
    int y = nY, x = nX, height = nR;
    Sys::sySbFmPos(*this, y, x, height);
    // The close box leaves this 0, which callers read as cancelled.
    iBtn = 0;
    StBtnMd(fourButtons);
    Sys::syEvent(0);
    m_closing = false;
    exec();
    vAnsK = vAnsAry;
    iOk = iBtn;
    // Closed by the close box: unloaded once the answer has been read.
    if (m_closing)
        deleteLater();
}

// The close box (and any close not made by an answer): the button stays 0 and the window
// unloads once the showing has ended.
void s_Snsh::reject()
{
    m_closing = true;
    QDialog::reject();
}

void s_Snsh::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The window manager's frame is known only now: placed again so that it, too, stays
    // inside the work area.
    if (!m_frameKnown) {
        m_frameKnown = true;
        int y = m_place[0], x = m_place[1], height = m_place[2];
        if (y != 0 || x != 0 || height != 0)
            Sys::sySbFmPos(*this, y, x, height);
    }
    vSnsh->view().setFocus();
}

void s_Snsh::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // A late event for the size StSize chose itself matches m_laidOut and is skipped; a user's
    // drag does not match, and the grid and buttons are fitted to it.
    if (!Sys::bBusy && event->size() != m_laidOut)
        StSize(0, 0);
}

void s_Snsh::cmOK(int index)
{
    iBtn = std::int16_t(index);
    const auto activeRow = [this] { return std::max(vSnsh->activeRow(), 1); };
    const auto copyRow = [this](int row, int answerRow) {
        // Grid columns count from 1 and answer columns from 0. For the operator list nCols is 1,
        // so the description in grid column 2 is not answered.
        for (int col = 1; col <= nCols; ++col)
            vAnsAry(col - 1, answerRow) = vSnsh->text(col, row);
    };
    if (index == 1 && !bMlt) {
        copyRow(activeRow(), 1);
    } else if (index == 1) {
        std::vector<int> chosen;
        for (int row = vSnsh->nextSelectedRow(0); row >= 1; row = vSnsh->nextSelectedRow(row))
            chosen.push_back(row);
        // Nothing selected answers the active row, never one the user did not point at.
        if (chosen.empty())
            chosen.push_back(activeRow());
        // newAnswer left room for the names and one row. Three chosen rows need 4: names in row 0,
        // choices in rows 1 to 3.
        if (chosen.size() > 1) {
            data::Array2D grown(nCols, int(chosen.size()) + 1);
            for (int col = 0; col < nCols; ++col)
                grown(col, 0) = vAnsAry(col, 0);
            vAnsAry = grown;
        }
        for (size_t k = 0; k < chosen.size(); ++k)
            copyRow(chosen[k], int(k) + 1);
    } else if (index == 3 && nCols > 0) {
        vAnsAry(0, 1) = vSnsh->text(1, activeRow());
    }
    {
        grids::zSpr::NoEvents quiet(m_spr);
        // Emptied after the copying above, which reads the grid.
        vSnsh->setMaxRows(0);
        vSnsh->setMaxCols(0);
    }
    hide();
}

void s_Snsh::DblClick(int col, int row)
{
    (void)col;
    if (row > 0 && !m_spr.bNEvn)
        cmOK(1);
}

void s_Snsh::KeyDown(int &keyCode, int shift)
{
    (void)shift;
    if (keyCode == kEnter && !m_spr.bNEvn) {
        keyCode = 0;
        cmOK(1);
    }
}

bool s_Snsh::previewKey(QKeyEvent &key)
{
    if (key.key() != Qt::Key_Escape || !isVisible())
        return false;
    // Answered here as Cancel: QDialog's own Escape handling calls reject, which would mark the
    // window for unloading.
    cmOK(0);
    return true;
}

void s_Snsh::RightClick(int kind, int col, int row, int x, int y)
{
    (void)kind, (void)col, (void)row, (void)x, (void)y;
    if (!m_spr.bNEvn)
        vSnsh_RightClick();
}

}  // namespace search

/*
 * A table view puts its grid between user input and Qt's own handling. Mouse presses and cursor
 * moves ask the grid before the current cell changes, and keys pass through it before the base
 * class sees them. Finished clicks, closed editors and scrolling are reported back to it. The view
 * also paints the area beyond the cells and keeps scrolled-to cells clear of the frozen columns.
 * Model indexes count from 0 and grid cells from 1, hence the added ones.
 */
#include "platform/spread/SpreadView.h"

#include "platform/spread/SpreadGrid.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace platform::spread {

SpreadView::SpreadView(SpreadGrid &grid, QWidget *parent) : QTableView(parent), m_grid(grid)
{
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setEditTriggers(DoubleClicked | AnyKeyPressed | EditKeyPressed);
}

void SpreadView::refreshGeometry()
{
    // A pending layout may already run updateGeometries, which raises the counter; the direct call
    // is made only when it did not, so the geometry is fresh on return without being worked out
    // twice.
    const int before = m_geometryPasses;
    executeDelayedItemsLayout();
    if (m_geometryPasses == before)
        updateGeometries();
}

void SpreadView::updateGeometries()
{
    ++m_geometryPasses;
    QTableView::updateGeometries();
}

QRect SpreadView::visualRect(const QModelIndex &index) const
{
    // With redraw off a cell has no rectangle, so an update asked for through it has nothing to
    // repaint.
    return m_grid.redraw() ? QTableView::visualRect(index) : QRect();
}

void SpreadView::finishEdit(QWidget *editor)
{
    // The value is committed while the editor is still open, as closing gives the editor up.
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void SpreadView::cancelEdit(QWidget *editor)
{
    closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
}

void SpreadView::moveByKey(const QKeyEvent &event)
{
    // Shift+Tab reaches an editor as Tab with Shift; the table view steps back only on Backtab.
    const bool back = event.key() == Qt::Key_Tab && (event.modifiers() & Qt::ShiftModifier);
    // Without its text the key only moves: a key the view cannot move on never opens an editor.
    QKeyEvent move(QEvent::KeyPress, back ? Qt::Key_Backtab : event.key(), event.modifiers());
    // Calling the base class directly keeps the key from going through the grid's keyDown again.
    QTableView::keyPressEvent(&move);
}

QModelIndex SpreadView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex from = currentIndex();
    const bool tab = action == MoveNext || action == MovePrevious;
    // Tab stops are the grid's choice only while the model takes input; in read-only mode Tab
    // moves as in any table view.
    const QModelIndex to = tab && !m_grid.model().readOnly() ? m_grid.tabStop(from, action == MoveNext)
                                                             : QTableView::moveCursor(action, modifiers);
    // Returning the starting index makes a refused move leave the current cell where it was.
    if (to.isValid() && to != from && !m_grid.userMove(from, to))
        return from;
    return to;
}

void SpreadView::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex at = indexAt(event->position().toPoint());
    if (event->button() == Qt::RightButton) {
        // A right press stops here, so the base class changes neither selection nor current cell.
        // Off the cells the index is invalid, with column and row -1, and the grid is told 0, 0.
        m_grid.clicked(at.column() + 1, at.row() + 1, Qt::RightButton, false, event->position().toPoint());
        return;
    }
    // A click that leaves a cell being edited commits the edit first, while its cell is active.
    if (state() == EditingState)
        m_grid.commitEdit();
    // The grid is asked before the base class moves the current cell; on refusal neither the press
    // nor the click goes further.
    if (at.isValid() && at != currentIndex() && !m_grid.userMove(currentIndex(), at))
        return;
    QTableView::mousePressEvent(event);
    if (at.isValid())
        m_grid.clicked(at.column() + 1, at.row() + 1, event->button(), false, event->position().toPoint());
}

void SpreadView::mouseReleaseEvent(QMouseEvent *event)
{
    QTableView::mouseReleaseEvent(event);
    m_grid.mouseUp(event);
}

void SpreadView::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QModelIndex at = indexAt(event->position().toPoint());
    if (event->button() == Qt::RightButton) {
        m_grid.clicked(at.column() + 1, at.row() + 1, Qt::RightButton, true, event->position().toPoint());
        return;
    }
    if (at.isValid() && at != currentIndex())
        return;  // the press was refused
    QTableView::mouseDoubleClickEvent(event);
    if (at.isValid())
        m_grid.clicked(at.column() + 1, at.row() + 1, event->button(), true, event->position().toPoint());
}

void SpreadView::keyPressEvent(QKeyEvent *event)
{
    // A false result means the key ends here and the table view does not see it.
    if (!m_grid.keyDown(event, this))
        return;
    // The grid holds the event only while the base class handles it; the pointer must be cleared
    // afterwards because the event does not outlive this call.
    m_grid.setViewKey(event);
    QTableView::keyPressEvent(event);
    m_grid.setViewKey(nullptr);
}

void SpreadView::keyReleaseEvent(QKeyEvent *event)
{
    m_grid.keyUp(event);
    QTableView::keyReleaseEvent(event);
}

void SpreadView::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // The grid hears of the closing first, while the editor is still intact; the base class then
    // releases it. finishEdit and cancelEdit both come through here.
    m_grid.editorClosed(editor);
    QTableView::closeEditor(editor, hint);
}

// The viewport's base is the cells' usual background; beyond the last column and row lies the
// grid's outside colour.
void SpreadView::paintEvent(QPaintEvent *event)
{
    const QColor &outside = m_grid.outsideColor();
    if (outside != palette().color(QPalette::Base)) {
        // The cells' area in viewport coordinates: scrolled by 50 with columns 300 long in total,
        // it runs from x = -50 to 249, so filling starts at 250.
        const QRect cells(-horizontalOffset(), -verticalOffset(), horizontalHeader()->length(),
                          verticalHeader()->length());
        // This painter ends with the block, before the base class opens its own on the same
        // viewport.
        QPainter painter(viewport());
        for (const QRect &beyond : QRegion(event->rect()) - cells)
            painter.fillRect(beyond, outside);
    }
    QTableView::paintEvent(event);
}

bool SpreadView::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        const QModelIndex at = indexAt(help->pos());
        // When the grid shows no tip for the cell, the event goes on to the base class.
        if (at.isValid() && m_grid.tip(at.column() + 1, at.row() + 1, help->globalPos(), visualRect(at)))
            return true;
    }
    return QTableView::viewportEvent(event);
}

void SpreadView::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    // Several views can share a grid; only its leading view defers scrolling and allows for frozen
    // columns. While redraw is off, a plain request to show the current cell is noted for later
    // instead of carried out.
    const bool leading = this == &m_grid.view();
    if (leading && !m_grid.redraw() && hint == EnsureVisible && index.isValid() && index == currentIndex()) {
        m_grid.deferScroll(SpreadGrid::Deferred::Current);
        return;
    }
    const int frozenWidth = m_grid.frozenWidth();
    if (!leading || frozenWidth == 0 || !index.isValid()) {
        QTableView::scrollTo(index, hint);
        return;
    }
    const int horizontal = horizontalScrollBar()->value();
    QTableView::scrollTo(index, hint);
    // A frozen column needs no sideways scrolling, so the old horizontal position is put back and
    // only the vertical move stays. With 2 frozen columns this covers model columns 0 and 1.
    if (index.column() < m_grid.frozenCols()) {
        horizontalScrollBar()->setValue(horizontal);
        return;
    }
    // The base class may leave the cell under the frozen columns: with these 120 wide and the
    // cell's left edge at 80, 40 are hidden, so the bar goes back by 40. This relies on the bar
    // counting pixels.
    const int hiddenBy = frozenWidth - cellRect(index).left();
    if (hiddenBy > 0)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - hiddenBy);
}

void SpreadView::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    // The captions of the columns cut by the edges move within their columns (SpreadHeader), so
    // the header is painted afresh rather than shifted.
    if (dx != 0)
        horizontalHeader()->viewport()->update();
    // Told last, so the grid finds the view at its new position.
    m_grid.scrolled();
}

}  // namespace platform::spread

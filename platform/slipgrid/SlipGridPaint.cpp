// The grid on the screen: only the rows that meet the paint area are drawn, so that a long
// slip paints as fast as a short one; and after a change only the cells that now look other
// than they were painted, so that opening another record repaints what differs.
#include "platform/slipgrid/CellPainter.h"
#include "platform/slipgrid/SlipGrid.h"

#include <QBackingStore>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>

namespace platform::slipgrid {

// Calls visit(band, index, rectangle, row, body, slot) for every visible cell the grid shows,
// the rows from TopRow down to the bottom edge, rows not there included (row >= RowCount()),
// then the title band. slot is the body row's place on the screen, -1 for a title.
template <typename Visit>
void SlipGrid::forEachShownCell(Visit visit) const
{
    const auto band = [&](const SlipCells &cells, int top, int row, bool body, int slot) {
        for (int i = 0; i < cells.Count(); ++i) {
            const SlipCell &cell = *cells.Item(i);
            const QRect rect = cell.rect.translated(0, top);
            if (cell.visible && !rect.isEmpty())
                visit(cells, i, rect, row, body, slot);
        }
    };
    if (!isRowsLayout()) {
        band(m_layout.cells, 0, RowCount() > 0 ? 0 : -1, true, 0);
        return;
    }
    const int title = titleHeight();
    const int rowBand = bandHeight();
    for (int slot = 0; title + slot * rowBand < height(); ++slot)
        band(m_layout.cells, title + slot * rowBand, m_topRow + slot, true, slot);
    band(m_layout.titleCells, 0, -1, false, -1);
}

SlipGrid::ShownCell SlipGrid::lookOf(const SlipCells &band, int index, int row, bool body) const
{
    ShownCell shown;
    shown.known = true;
    shown.rowThere = !body || !isRowsLayout() || row < RowCount();
    if (!shown.rowThere)
        return shown;
    const SlipCell &cell = *band.Item(index);
    shown.value = body && !cell.isLabel() ? CellValue(index, row) : cell.Value;
    shown.look.back = body ? effectiveBackColor(index, row) : cell.BackColor;
    shown.look.fore = body ? effectiveForeColor(index, row) : cell.ForeColor;
    shown.look.current = body && index == m_activeCell && row == m_activeRow && !(m_editor && m_editing == cursor());
    shown.look.fixed = body && m_protectLevel != 0;
    return shown;
}

SlipGrid::ShownCell &SlipGrid::shownSlot(bool body, int slot, int index)
{
    std::vector<ShownCell> &shown = body ? m_shownBody : m_shownTitles;
    const SlipCells &band = body ? m_layout.cells : m_layout.titleCells;
    const std::size_t at = static_cast<std::size_t>(std::max(slot, 0)) * static_cast<std::size_t>(band.Count()) + static_cast<std::size_t>(index);
    if (shown.size() <= at)
        shown.resize(at + 1);
    return shown[at];
}

void SlipGrid::updateChangedCells()
{
    if (!changeCheckWanted())
        return;
    // Once the changes of this pass are made: a refill that clears its rows and writes them
    // again repaints only the cells whose value differs. The window's paint request waits
    // behind it (it is posted at low priority), and a paint that comes first checks too.
    m_changeCheckPending = true;
    QMetaObject::invokeMethod(this, [this] { repaintChangedCells(); }, Qt::QueuedConnection);
}

void SlipGrid::repaintChangedCells()
{
    m_changeCheckPending = false;
    if (!m_redraw || m_fullUpdatePending)
        return;
    QRegion changed;
    forEachShownCell([&](const SlipCells &band, int index, const QRect &rect, int row, bool body, int slot) {
        if (lookOf(band, index, row, body) != shownSlot(body, slot, index))
            changed += rect;
    });
    if (!changed.isEmpty())
        update(changed);
}

void SlipGrid::paintEvent(QPaintEvent *event)
{
    // While drawing is off the screen keeps what it showed, and shows everything anew after.
    if (!m_redraw) {
        m_fullUpdatePending = true;
        return;
    }
    // What changed since the last paint is asked for first: this paint may not cover it.
    if (m_changeCheckPending)
        repaintChangedCells();
    m_fullUpdatePending = false;
    const QRegion &area = event->region();
    QPainter painter(this);
    // Only what reaches the window's backing store is on the screen; a picture of the grid
    // (grab, render) is not.
    QBackingStore *store = backingStore();
    const bool toScreen = store && painter.paintEngine() && painter.paintEngine()->paintDevice() == store->paintDevice();
    for (const QRect &part : area)
        painter.fillRect(part, toQColor(m_setupColor));
    const QRect bounds = area.boundingRect();
    const bool oneRect = area.rectCount() == 1;
    forEachShownCell([&](const SlipCells &band, int index, const QRect &rect, int row, bool body, int slot) {
        if (!rect.intersects(bounds) || (!oneRect && !area.intersects(rect)))
            return;
        const ShownCell now = lookOf(band, index, row, body);
        if (now.rowThere)
            paintCell(painter, rect, *band.Item(index), now.value, now.look);
        if (!toScreen)
            return;
        // A cell painted in part is not known to show its look: the rest may not. A cell cut
        // by the grid's edge is known by the part that shows.
        const QRect showing = rect & this->rect();
        ShownCell &shown = shownSlot(body, slot, index);
        shown = now;
        shown.known = oneRect ? bounds.contains(showing) : QRegion(showing).subtracted(area).isEmpty();
    });
}

}  // namespace platform::slipgrid

// The grid on the screen: only the rows that meet the paint area are drawn, so that a long
// slip paints as fast as a short one.
#include "platform/slipgrid/CellPainter.h"
#include "platform/slipgrid/SlipGrid.h"

#include <QPaintEvent>
#include <QPainter>

namespace platform::slipgrid {

void SlipGrid::paintEvent(QPaintEvent *event)
{
    m_fullUpdatePending = false;
    QPainter painter(this);
    const QRect area = event->rect();
    painter.fillRect(area, toQColor(m_setupColor));
    const auto paintBand = [&](const SlipCells &band, int top, int row, bool body) {
        for (int i = 0; i < band.Count(); ++i) {
            const SlipCell &cell = *band.Item(i);
            const QRect rect = cell.rect.translated(0, top);
            if (!cell.visible || rect.isEmpty() || !rect.intersects(area))
                continue;
            CellLook look;
            look.back = body ? effectiveBackColor(i, row) : cell.BackColor;
            look.fore = body ? effectiveForeColor(i, row) : cell.ForeColor;
            look.current = body && i == m_activeCell && row == m_activeRow && !(m_editor && m_editing == cursor());
            paintCell(painter, rect, cell, body ? CellValue(i, row) : cell.Value, look);
        }
    };
    if (!isRowsLayout()) {
        paintBand(m_layout.cells, 0, RowCount() > 0 ? 0 : -1, true);
        return;
    }
    const int title = titleHeight();
    const int band = bandHeight();
    const int first = m_topRow + std::max(0, (area.top() - title) / band);
    for (int row = first; row < RowCount(); ++row) {
        const int top = title + (row - m_topRow) * band;
        if (top > area.bottom())
            break;
        paintBand(m_layout.cells, top, row, true);
    }
    if (area.top() < title)
        paintBand(m_layout.titleCells, 0, -1, false);
}

}  // namespace platform::slipgrid

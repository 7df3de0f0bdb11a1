// Draws one slip cell: back colour, borders, and its value as text or as a check box. The
// screen and the printed page use the same drawing; paper leaves out the screen's backgrounds
// and fits a text to its cell.
#pragma once

#include "platform/slipgrid/SlipCell.h"

#include <QColor>
#include <QRectF>

class QPainter;

namespace platform::slipgrid {

// A system colour follows the palette; an unknown one draws black.
QColor toQColor(Color color);

struct CellLook {
    Color back = 0xFFFFFF;
    Color fore = 0;
    bool current = false;  // the grid's active cell: drawn with a focus frame
    bool fitText = false;  // on paper: a text larger than its cell is drawn smaller, not cut
    bool fixed = false;    // the grid takes no input: a check box is drawn greyed, not live
    bool operator==(const CellLook &) const = default;
};

// scale converts the template's pixels to the painter's units (1 on the screen).
void paintCell(QPainter &painter, const QRectF &rect, const SlipCell &cell, const core::Variant &value,
               const CellLook &look, double scale = 1.0);

}  // namespace platform::slipgrid

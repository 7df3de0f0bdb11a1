// The two bar-graph fonts the program names ("VX-KanniGrph", "Dazi Dud02") have no face here.
// A cell set to one of them keeps its letter codes, so copies and exports carry the letters,
// and the grid paints the bar pieces, arrows and marks the letters stand for in their place.
#pragma once

#include <QColor>
#include <QRectF>
#include <QString>

class QPainter;

namespace platform::spread {

bool isGlyphGraphFont(const QString &family);

// The width a letter string takes, in units of `charWidth`, the width of one grid character
// (the unit of column widths): a ten-unit bar piece is two characters wide, so a bar filling a
// column of n characters is n × 5 units long.
qreal glyphGraphWidth(const QString &letters, qreal charWidth);

// Paints the letters inside `rect`, left- or right-aligned as `alignment` says and centred
// vertically, in `colour`.
void paintGlyphGraph(QPainter &painter, const QRectF &rect, const QString &letters, const QColor &colour,
                     Qt::Alignment alignment, qreal charWidth);

}  // namespace platform::spread

/*
 * Paints a cell in layers: ground, then check box or text, then borders, and last the focus frame,
 * so that later layers stay visible over earlier ones. The shown text comes from
 * CellEditor::displayText(), the same conversion an editor uses for dates. Margins and pen widths
 * are in template pixels and must be multiplied by scale, or they would shrink to nothing on a
 * high-resolution printer.
 */
#include "platform/slipgrid/CellPainter.h"

#include "platform/com/OleColor.h"
#include "platform/slipgrid/CellEditor.h"

#include "core/Convert.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace platform::slipgrid {

QColor toQColor(Color color)
{
    const std::optional<QRgb> rgb = com::translateColor(color);
    return rgb ? QColor(*rgb) : QColor(Qt::black);
}

namespace {

constexpr QRgb kFixedBoxGround = 0xFFE0E0E0;

Qt::Alignment alignmentOf(const SlipCell &cell)
{
    // 0 is top and 1 is bottom for VAlign; other values centre vertically, and an HAlign other
    // than 1 or 2 is left.
    const Qt::Alignment horizontal = cell.HAlign == 1 ? Qt::AlignRight : cell.HAlign == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
    const Qt::Alignment vertical = cell.VAlign == 0 ? Qt::AlignTop : cell.VAlign == 1 ? Qt::AlignBottom : Qt::AlignVCenter;
    return horizontal | vertical;
}

void paintBorders(QPainter &painter, const QRectF &rect, const SlipCell &cell, double scale)
{
    const struct {
        BorderSide side;
        QLineF line;
    } sides[] = {
        {BorderTop, QLineF(rect.topLeft(), rect.topRight())},
        {BorderBottom, QLineF(rect.bottomLeft(), rect.bottomRight())},
        {BorderLeft, QLineF(rect.topLeft(), rect.bottomLeft())},
        {BorderRight, QLineF(rect.topRight(), rect.bottomRight())},
    };
    for (const auto &[side, line] : sides) {
        // Zero means no line; other styles all draw as one solid line a template pixel wide.
        if (cell.BorderStyle(side) == 0)
            continue;
        painter.setPen(QPen(toQColor(cell.BorderColor(side)), scale));
        painter.drawLine(line);
    }
}

void paintCheckBox(QPainter &painter, const QRectF &rect, const SlipCell &cell, const core::Variant &value,
                   const QColor &fore, bool fixed, double scale)
{
    // Leaves two pixels above and below in a low row: at scale 1 a height of 20 gives a box of 13,
    // a height of 12 one of 8.
    const double side = std::min(rect.height() - 4 * scale, 13 * scale);
    const QString caption = CellEditor::displayText(cell, value);
    // Only a box without a caption can be centred; otherwise it starts near the left edge to leave
    // room for the text.
    const double left = caption.isEmpty() && cell.HAlign == 2 ? rect.center().x() - side / 2 : rect.left() + 3 * scale;
    const QRectF box(left, rect.center().y() - side / 2, side, side);
    // A box that takes no click looks as a disabled one does: grey ground, grey mark.
    const QColor mark = fixed ? QColor(Qt::gray) : fore;
    painter.setPen(QPen(mark, scale));
    painter.setBrush(fixed ? QColor(kFixedBoxGround) : QColor(Qt::white));
    painter.drawRect(box);
    // A value that does not convert to a number counts as 0 and leaves the box empty.
    const int state = core::CLng(value, 0);
    if (state == 1) {
        // A tick for 1, a filled box for 2: the engine's third state.
        painter.setPen(QPen(mark, 2 * scale));
        painter.drawPolyline(QPolygonF{box.topLeft() + QPointF(side * 0.2, side * 0.5), box.topLeft() + QPointF(side * 0.42, side * 0.75),
                                       box.topLeft() + QPointF(side * 0.8, side * 0.22)});
    } else if (state != 0) {
        painter.fillRect(box.adjusted(side * 0.25, side * 0.25, -side * 0.25, -side * 0.25), mark);
    }
    if (!caption.isEmpty()) {
        painter.setPen(fore);
        painter.drawText(QRectF(box.right() + 4 * scale, rect.top(), rect.right() - box.right() - 4 * scale, rect.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, caption);
    }
}

// Paper cannot scroll: a text that does not fit its room is drawn smaller, down to half its
// size, rather than cut.
void fitFont(QPainter &painter, const QRectF &room, int flags, const QString &text)
{
    // A font sized in pixels reports -1 points, which the loop takes as already smallest, so it is
    // left as it is.
    QFont font = painter.font();
    const double smallest = font.pointSizeF() / 2;
    // Measured again after each change, since wrapped text breaks into other lines at a smaller
    // size. After six passes the text may still be too large, and the cell's clip then cuts it.
    for (int step = 0; step < 6; ++step) {
        const QRectF needed = QFontMetricsF(font, painter.device()).boundingRect(room, flags, text);
        const double ratio = std::min(room.width() / needed.width(), room.height() / needed.height());
        if (ratio >= 1 || font.pointSizeF() <= smallest)
            break;
        // The cap of 0.95 makes each pass shrink noticeably: at 10 points a ratio of 0.98 gives
        // 9.5, not 9.8.
        font.setPointSizeF(std::max(smallest, font.pointSizeF() * std::min(ratio, 0.95)));
    }
    painter.setFont(font);
}

}  // namespace

void paintCell(QPainter &painter, const QRectF &rect, const SlipCell &cell, const core::Variant &value,
               const CellLook &look, double scale)
{
    painter.save();
    painter.setClipRect(rect);
    painter.fillRect(rect, toQColor(look.back));
    const QColor fore = toQColor(look.fore);
    if (cell.Kind == KindCheckBox) {
        paintCheckBox(painter, rect, cell, value, fore, look.fixed, scale);
    } else {
        // A label draws the text held in the cell itself; other cells draw the value passed in.
        const QString text = CellEditor::displayText(cell, cell.isLabel() ? cell.Value : value);
        if (!text.isEmpty()) {
            painter.setPen(fore);
            // Only top-aligned cells wrap; the other alignments keep their text on a single line.
            const int flags = int(alignmentOf(cell)) | (cell.VAlign == 0 ? Qt::TextWordWrap : Qt::TextSingleLine);
            const QRectF room = rect.adjusted(2 * scale, 1 * scale, -2 * scale, -1 * scale);
            if (look.fitText)
                fitFont(painter, room, flags, text);
            painter.drawText(room, flags, text);
        }
    }
    // Right and bottom move in by one pixel, as lines on the outer edge would fall to the clip.
    paintBorders(painter, rect.adjusted(0, 0, -scale, -scale), cell, scale);
    painter.restore();
    if (look.current) {
        painter.save();
        painter.setPen(QPen(QColor(0, 0, 160), 2 * scale));
        painter.setBrush(Qt::NoBrush);
        // The two-pixel pen is centred on a line one pixel in, so the frame stays within the cell
        // although the clip is gone.
        painter.drawRect(rect.adjusted(scale, scale, -scale, -scale));
        painter.restore();
    }
}

}  // namespace platform::slipgrid

/*
 * Draws small icons from vector shapes. statusIcon rejects a bad index or side, then prepares a
 * transparent pixmap and an antialiased painter scaled to the grid, and passes that painter to the
 * function the index picks from a table. The paint functions set their own pens and brushes and
 * leave them changed, since each painter serves one picture only.
 */
#include "shell/StatusIcons.h"

#include <QPainter>
#include <QPainterPath>

namespace shell {
namespace {

// Every picture is drawn on a 16 x 16 grid and scaled to the side asked for.
constexpr qreal kGrid = 16;

const QColor kTeal(0, 128, 128);
const QColor kRed(204, 0, 0);
const QColor kBlue(0, 64, 200);

void paintPushPin(QPainter &p)
{
    p.setPen(QPen(Qt::black, 0.8));
    p.setBrush(kTeal);
    p.drawEllipse(QRectF(6, 1, 6, 6));            // head
    p.drawPolygon(QPolygonF{{7.5, 6}, {10.5, 6}, {11.5, 10}, {6.5, 10}});  // body
    p.setPen(QPen(Qt::darkGray, 1.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(9, 10), QPointF(5, 15));   // needle
}

void paintWarning(QPainter &p)
{
    p.setPen(QPen(kRed.darker(130), 0.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(kRed);
    p.drawPolygon(QPolygonF{{8, 1}, {15, 14.5}, {1, 14.5}});
    p.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8, 5.5), QPointF(8, 9.5));
    // The round cap of the pen turns this point into a dot 1.8 units wide.
    p.drawPoint(QPointF(8, 12.3));
}

void paintBell(QPainter &p)
{
    QPainterPath bell;
    bell.moveTo(2, 12.5);
    bell.cubicTo(4, 11, 4, 9, 4, 7);
    bell.cubicTo(4, 2, 12, 2, 12, 7);
    bell.cubicTo(12, 9, 12, 11, 14, 12.5);
    bell.closeSubpath();
    p.setPen(QPen(kBlue.darker(140), 0.8));
    p.setBrush(kBlue);
    p.drawPath(bell);
    p.drawEllipse(QRectF(6.5, 12.5, 3, 3));       // clapper
    p.drawEllipse(QRectF(7, 1, 2, 2));            // ring
}

void paintKey(QPainter &p)
{
    p.setPen(QPen(kRed.darker(130), 0.8));
    p.setBrush(kRed);
    p.drawEllipse(QRectF(1, 4, 7, 7));            // bow
    QPainterPath bit;
    bit.addRect(QRectF(7, 6.5, 8, 2));            // shank
    bit.addRect(QRectF(11, 8.5, 1.6, 3));         // teeth
    bit.addRect(QRectF(13.4, 8.5, 1.6, 2));
    // Shank and teeth share edges at y = 8.5; merging them keeps the outline from crossing the
    // joints.
    p.drawPath(bit.simplified());
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(3, 6, 3, 3));            // hole
}

}  // namespace

QPixmap statusIcon(int index, int side)
{
    using Painter = void (*)(QPainter &);
    // The order here fixes which index gives which picture.
    static constexpr Painter painters[] = {paintPushPin, paintWarning, paintBell, paintKey};
    if (index < 0 || index >= static_cast<int>(std::size(painters)) || side <= 0)
        return {};
    QPixmap picture(side, side);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    // kGrid is floating point, so a side of 24 scales by 1.5, not 1.
    p.scale(side / kGrid, side / kGrid);
    painters[index](p);
    return picture;
}

}  // namespace shell

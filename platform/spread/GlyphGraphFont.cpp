/*
 * Draws a string of letters as bar pieces, marks and arrows in place of text. paintGlyphGraph
 * walks the string from left to right: glyphOf turns a letter into a Glyph, its piece with a width
 * and a step, and paintGlyph draws that piece into a slot of that width. glyphGraphWidth adds up
 * the same widths, so the measured and the painted length of a string agree. Nothing is kept
 * between calls, and the painter gets its state back at the end.
 */
#include "platform/spread/GlyphGraphFont.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace platform::spread {

namespace {

enum class Piece {
    Ten,        // "I", "J": ten units of a bar
    One,        // "L": one unit
    End,        // "K": the end piece of a bar
    Break,      // "M", "N": the middle mark of a bar too long for its column
    Shared,     // "O": the part two values share
    Excess,     // "S": the excess of the second value, outlined
    Hatched,    // "Q": the excess of the first value, hatched
    Stop,       // "P", "T", "R": the end of a part
    Star,       // "t"
    Level,      // "q" .. "i": a level mark of 1 to 9
    Other,      // "r"
    Arrow,      // "{", "z", "y", "u", "v", "w", "x": a trend arrow, down to up
    Blank,
};

// What one letter stands for. The width also decides where the next letter starts, so it counts
// even for a Blank.
struct Glyph {
    Piece piece = Piece::Blank;
    qreal width = 1;  // in grid characters
    int step = 0;     // the level of a Level mark (1..9) or an Arrow (-3..3)
};

// Case matters: "T" ends a part while "t" is a star. A letter found neither in the switch nor in
// the two tests after it becomes a Blank one character wide, so it leaves a gap and the letters
// after it keep their places.
Glyph glyphOf(QChar c)
{
    switch (c.unicode()) {
    case u'I':
    case u'J':
        return {Piece::Ten, 2};
    case u'L':
        // A tenth of the ten-unit piece, so that units add up to length: "IIL" is 21 units and 2 +
        // 2 + 0.2 = 4.2 characters wide.
        return {Piece::One, 0.2};
    case u'K':
        return {Piece::End, 2};
    case u'M':
    case u'N':
        return {Piece::Break, 2};
    case u'O':
        return {Piece::Shared, 0.5};
    case u'S':
        return {Piece::Excess, 0.5};
    case u'Q':
        return {Piece::Hatched, 0.5};
    case u'P':
    case u'T':
    case u'R':
        return {Piece::Stop, 0.25};
    case u't':
        return {Piece::Star, 1};
    case u'r':
        return {Piece::Other, 1};
    default:
        break;
    }
    // The codes run against the levels: "q" is 113 and gives 114 - 113 = 1, "i" is 105 and gives
    // 9.
    if (c >= u'i' && c <= u'q')
        return {Piece::Level, 1, 114 - c.unicode()};
    // The place in this string is the direction, so its order must stay: "{" at 0 gives -3, "u" at
    // 3 gives 0, "x" at 6 gives 3.
    static const QString arrows = QStringLiteral("{zyuvwx");
    if (const qsizetype k = arrows.indexOf(c); k >= 0)
        return {Piece::Arrow, 2, int(k) - 3};
    return {Piece::Blank, 1};
}

// Each step turns the arrow by 30 degrees: -3 points straight down, 0 to the right, 3 straight up.
// The sine is negated because the painter's y grows downwards.
void paintArrow(QPainter &painter, const QRectF &slot, int step, const QColor &colour)
{
    const qreal angle = step * 30.0 * std::numbers::pi / 180.0;
    const QPointF centre = slot.center();
    const qreal length = std::min(slot.width(), slot.height()) * 0.45;
    const QPointF tip = centre + QPointF(std::cos(angle), -std::sin(angle)) * length;
    const QPointF tail = centre - QPointF(std::cos(angle), -std::sin(angle)) * length;
    painter.setPen(QPen(colour, std::max<qreal>(1.5, length / 4), Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(tail, tip);
    const qreal head = length * 0.6;
    // The two barbs start at the tip and run back along the shaft, turned 36 degrees to either
    // side of it.
    for (const qreal side : {-1.0, 1.0}) {
        const qreal back = angle + std::numbers::pi + side * std::numbers::pi / 5;
        painter.drawLine(tip, tip + QPointF(std::cos(back), -std::sin(back)) * head);
    }
}

// Ten corners 36 degrees apart, by turns on the outer and the inner circle, make five points. The
// start at -90 degrees puts the first point on top.
void paintStar(QPainter &painter, const QRectF &slot, const QColor &colour)
{
    const QPointF centre = slot.center();
    const qreal outer = std::min(slot.width(), slot.height()) * 0.45, inner = outer * 0.45;
    QPainterPath star;
    for (int k = 0; k < 10; ++k) {
        const qreal r = k % 2 ? inner : outer;
        const qreal a = -std::numbers::pi / 2 + k * std::numbers::pi / 5;
        const QPointF p = centre + QPointF(std::cos(a), std::sin(a)) * r;
        k == 0 ? star.moveTo(p) : star.lineTo(p);
    }
    star.closeSubpath();
    painter.fillPath(star, colour);
}

// Changes the painter's pen and brush without putting them back; the save and restore in
// paintGlyphGraph do that for the whole string.
void paintGlyph(QPainter &painter, const QRectF &slot, const Glyph &glyph, const QColor &colour)
{
    // Bars fill the middle band of the cell, so that rows above and below stay apart.
    const QRectF band(slot.left(), slot.top() + slot.height() * 0.2, slot.width(), slot.height() * 0.6);
    switch (glyph.piece) {
    case Piece::Ten:
        painter.fillRect(band, colour);
        // A light notch at every ten makes a long bar countable.
        painter.fillRect(QRectF(band.right() - 0.6, band.top(), 0.6, band.height()), colour.lighter(160));
        break;
    case Piece::One:
    case Piece::Shared:
        painter.fillRect(band, colour);
        break;
    // The point begins half the band's height before the right edge, so its two sides slope at 45
    // degrees whatever the row height.
    case Piece::End: {
        QPainterPath end;
        end.moveTo(band.topLeft());
        end.lineTo(band.right() - band.height() / 2, band.top());
        end.lineTo(band.right(), band.center().y());
        end.lineTo(band.right() - band.height() / 2, band.bottom());
        end.lineTo(band.bottomLeft());
        end.closeSubpath();
        painter.fillPath(end, colour);
        break;
    }
    // Two parallel white strokes cut the bar, their middles 2 units to the left and right of the
    // band's centre.
    case Piece::Break: {
        painter.fillRect(band, colour);
        const qreal x = band.center().x(), lean = band.height() / 4;
        painter.setPen(QPen(Qt::white, std::max<qreal>(1.5, band.width() / 10)));
        painter.drawLine(QPointF(x - lean - 2, band.bottom()), QPointF(x + lean - 2, band.top()));
        painter.drawLine(QPointF(x - lean + 2, band.bottom()), QPointF(x + lean + 2, band.top()));
        break;
    }
    // Only the long sides are drawn. With no lines at the ends, neighbouring pieces join into one
    // outline.
    case Piece::Excess:
        painter.setPen(QPen(colour, 1));
        painter.drawLine(band.topLeft(), band.topRight());
        painter.drawLine(band.bottomLeft(), band.bottomRight());
        break;
    case Piece::Hatched:
        painter.fillRect(band, QBrush(colour, Qt::BDiagPattern));
        painter.setPen(QPen(colour, 1));
        painter.drawLine(band.topLeft(), band.topRight());
        painter.drawLine(band.bottomLeft(), band.bottomRight());
        break;
    case Piece::Stop:
        painter.fillRect(QRectF(slot.left(), slot.top() + slot.height() * 0.1, std::max<qreal>(1.5, slot.width() / 2),
                                slot.height() * 0.8),
                         colour);
        break;
    case Piece::Star:
        paintStar(painter, slot, colour);
        break;
    // The mark grows upwards from a tenth of the slot above its bottom: in a slot 20 high, level 9
    // is 16 high and level 3 is 16 * 3 / 9, about 5.3.
    case Piece::Level: {
        const qreal height = slot.height() * 0.8 * glyph.step / 9;
        painter.fillRect(QRectF(slot.left() + slot.width() * 0.2, slot.bottom() - slot.height() * 0.1 - height,
                                slot.width() * 0.6, height),
                         colour);
        break;
    }
    case Piece::Other:
        painter.setPen(QPen(colour, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(slot.center(), slot.width() * 0.25, slot.width() * 0.25);
        break;
    case Piece::Arrow:
        paintArrow(painter, slot, glyph.step, colour);
        break;
    case Piece::Blank:
        break;
    }
}

}  // namespace

// The name must match exactly, in upper and lower case too.
bool isGlyphGraphFont(const QString &family)
{
    return family == u"VX-KanniGrph" || family == u"Dazi Dud02";
}

qreal glyphGraphWidth(const QString &letters, qreal charWidth)
{
    qreal width = 0;
    for (const QChar c : letters)
        width += glyphOf(c).width * charWidth;
    return width;
}

void paintGlyphGraph(QPainter &painter, const QRectF &rect, const QString &letters, const QColor &colour,
                     Qt::Alignment alignment, qreal charWidth)
{
    if (letters.isEmpty() || rect.isEmpty())
        return;
    painter.save();
    // Cuts off a string longer than the rectangle, and keeps within any clip the caller has
    // already set.
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.setRenderHint(QPainter::Antialiasing);
    // Without right alignment the string starts at the left edge, also when the cell is centred. A
    // right-aligned string wider than the rectangle starts left of it and loses its first letters
    // to the clip.
    qreal x = alignment & Qt::AlignRight ? rect.right() - glyphGraphWidth(letters, charWidth) : rect.left();
    for (const QChar c : letters) {
        const Glyph glyph = glyphOf(c);
        const qreal width = glyph.width * charWidth;
        paintGlyph(painter, QRectF(x, rect.top(), width, rect.height()), glyph, colour);
        x += width;
    }
    painter.restore();
}

}  // namespace platform::spread

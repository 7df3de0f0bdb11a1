/*
 * Paints a colour button from the outside in: face, two-ring edge, swatch with its outline, then
 * the dotted focus ring. The widget only stores the colour and hands its state to
 * `DrawColorSwatch`, which can paint on any painter and puts the painter's state back. Colours are
 * translated at each painting.
 */
#include "keybar/pages/FkColorSwatch.h"

#include "platform/com/OleColor.h"

#include <QPainter>

namespace keybar {

using namespace com;

namespace {

QColor systemColor(OleColor color)
{
    // A colour that cannot be translated is painted black.
    return QColor::fromRgb(translateColor(color).value_or(qRgb(0, 0, 0)));
}

// Two rings of one pixel: light above and to the left and dark below and to the right, or the
// other way round while pressed. Corners are as the lines meet; the rectangle's right and bottom
// lie outside it.
void DrawSwatchEdge(QPainter &painter, const QRect &item, bool pressed)
{
    // `r` and `b` lie one past the last pixel. A 60 x 22 item at the origin has its dark lines on
    // column 59 and row 21; the light ones stop at 58 and 20, which leaves the shared corners
    // dark.
    const int l = item.left();
    const int t = item.top();
    const int r = item.left() + item.width();
    const int b = item.top() + item.height();
    const QColor outerLight = systemColor(pressed ? system3DDarkShadow : systemButtonHighlight);
    const QColor outerDark = systemColor(pressed ? systemButtonHighlight : system3DDarkShadow);
    const QColor innerLight = systemColor(pressed ? systemButtonShadow : system3DLight);
    const QColor innerDark = systemColor(pressed ? system3DLight : systemButtonShadow);
    auto line = [&painter](const QColor &color, int x1, int y1, int x2, int y2) {
        painter.setPen(color);
        painter.drawLine(x1, y1, x2, y2);
    };
    line(outerLight, l, b - 2, l, t);
    line(outerLight, l, t, r - 2, t);
    line(outerDark, r - 1, t, r - 1, b - 1);
    line(outerDark, r - 1, b - 1, l, b - 1);
    line(innerLight, l + 1, b - 3, l + 1, t + 1);
    line(innerLight, l + 1, t + 1, r - 3, t + 1);
    line(innerDark, r - 2, t + 1, r - 2, b - 2);
    line(innerDark, r - 2, b - 2, l + 1, b - 2);
}

}  // namespace

void DrawColorSwatch(QPainter &painter, const QRect &item, OleColor color, bool pressed, bool focused)
{
    painter.save();
    painter.fillRect(item, systemColor(systemButtonFace));
    DrawSwatchEdge(painter, item, pressed);
    QRect swatch = item.adjusted(5, 5, -5, -5);
    if (pressed)
        swatch.translate(1, 1);
    const QColor fill = systemColor(color);
    painter.fillRect(swatch, fill);
    // Red and green are inverted and blue is always full: a white swatch gets a blue outline, a
    // black one a white outline.
    painter.setPen(QColor(255 - fill.red(), 255 - fill.green(), 255));
    // A one-pixel pen draws a rectangle one pixel wider and higher than its size, hence the -1;
    // the focus ring's -4 against 3 has the same reason.
    painter.drawRect(swatch.adjusted(0, 0, -1, -1));
    if (focused) {
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter.drawRect(item.adjusted(3, 3, -4, -4));
    }
    painter.restore();
}

FkColorSwatch::FkColorSwatch(QWidget *parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

void FkColorSwatch::setColor(OleColor color)
{
    m_color = color;
    update();
}

void FkColorSwatch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    DrawColorSwatch(painter, rect(), m_color, isDown(), hasFocus());
}

}  // namespace keybar

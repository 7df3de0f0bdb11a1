/*
 * Draws a ruler from the page size, margins and caret indents of the attached control, which it
 * asks anew at each paint. Nothing is cached, so a status change of the control only has to
 * trigger a repaint. Positions come in twips from the page edge and are shifted so that pixel 0 is
 * the start margin; the orientation chooses which page side and which margins are read.
 */
#include "platform/richtext/TxRuler.h"

#include "platform/richtext/TxControl.h"
#include "platform/richtext/TxPageSetup.h"
#include "platform/richtext/TxTypes.h"

#include <QPainter>

namespace platform::richtext {

TxRuler::TxRuler(QWidget *parent) : QWidget(parent) {}

void TxRuler::attach(TxControl *control, Qt::Orientation orientation)
{
    // Without this, a control attached earlier would go on repainting the ruler, and attaching the
    // same one twice would connect it twice.
    if (m_control)
        disconnect(m_control, nullptr, this, nullptr);
    m_control = control;
    m_orientation = orientation;
    if (control)
        connect(control, &TxControl::statusChanged, this, qOverload<>(&QWidget::update));
    // The size hint swaps its sides with the orientation, so the layout around the ruler must ask
    // for it again.
    updateGeometry();
    update();
}

QSize TxRuler::sizeHint() const
{
    return m_orientation == Qt::Horizontal ? QSize(400, 22) : QSize(22, 400);
}

void TxRuler::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    if (!m_control)
        return;
    const bool across = m_orientation == Qt::Horizontal;
    const int length = across ? width() : height();
    const double pageTwips = across ? m_control->pageWidth() : m_control->pageHeight();
    const double startMargin = m_control->pageMargin(across ? 22 : 23);
    const double endMargin = m_control->pageMargin(across ? 24 : 25);
    // The ruler starts at the text's edge, as the text view does.
    auto at = [&](double twips) { return twipsToLayout(twips - startMargin); };
    // The text area ends at the far margin: 12240 twips wide with margins of 1440 gives (12240 -
    // 1440 - 1440) / 15 = 624 pixels. What lies beyond keeps the window colour.
    painter.fillRect(across ? QRectF(0, 0, at(pageTwips - endMargin), height()) : QRectF(0, 0, width(), at(pageTwips - endMargin)),
                     palette().base());
    painter.setPen(palette().windowText().color());
    QFont small = font();
    small.setPointSizeF(7);
    painter.setFont(small);
    // Adding startMargin cancels the subtraction in at(), so centimetre 0 falls on pixel 0 at the
    // text's edge. The ticks run on to the end of the widget, past the text area.
    for (int cm = 0; at(cm * kTwipsPerCentimetre + startMargin) < length; ++cm) {
        const double p = at(cm * kTwipsPerCentimetre + startMargin);
        if (across) {
            painter.drawLine(QPointF(p, height() - 6), QPointF(p, height()));
            if (cm > 0)
                painter.drawText(QPointF(p + 2, height() - 8), QString::number(cm));
        } else {
            painter.drawLine(QPointF(width() - 6, p), QPointF(width(), p));
            if (cm > 0)
                painter.drawText(QPointF(2, p + 10), QString::number(cm));
        }
    }
    // The first-line indent counts from the left indent and the right one back from the text's far
    // edge. With 300 and -300 twips, left is at 20 pixels and first at 0, a hanging indent.
    if (across) {
        painter.setBrush(palette().highlight());
        const double left = twipsToLayout(m_control->indent(75));
        const double first = left + twipsToLayout(m_control->indent(76));
        const double right = at(pageTwips - endMargin) - twipsToLayout(m_control->indent(77));
        painter.drawPolygon(QPolygonF({QPointF(first - 4, 0), QPointF(first + 4, 0), QPointF(first, 5)}));
        painter.drawPolygon(QPolygonF({QPointF(left - 4, height()), QPointF(left + 4, height()), QPointF(left, height() - 5)}));
        painter.drawPolygon(QPolygonF({QPointF(right - 4, height()), QPointF(right + 4, height()), QPointF(right, height() - 5)}));
    }
}

}  // namespace platform::richtext

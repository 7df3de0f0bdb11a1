/*
 * Draws a line edit's panel once per distinct look and afterwards repeats it as an image.
 * drawPrimitive first decides whether a picture can stand in for direct drawing; other elements
 * and painter states go straight to the base style. A picture is found by comparing the whole
 * Look, and a new one is rendered over the parent's colour and kept. The const method changes the
 * kept set, so calls on one object must not overlap.
 */
#include "slip/KeptPanelStyle.h"

#include <QApplication>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionFrame>
#include <QWidget>

#include <algorithm>
#include <optional>

namespace slip {
namespace {

// The box shows a few looks in turn (enabled or not, with the focus or not); a box showing
// more starts the set afresh.
constexpr std::size_t kLooksKept = 8;

// The colour the parent fills the widget's place with, when it fills it with one opaque colour;
// otherwise what lies under the widget is not known here.
std::optional<QRgb> colourUnder(const QWidget *widget)
{
    const QWidget *parent = widget ? widget->parentWidget() : nullptr;
    if (!parent || !parent->autoFillBackground() || widget->isWindow())
        return std::nullopt;
    const QBrush &brush = parent->palette().brush(parent->backgroundRole());
    if (brush.style() != Qt::SolidPattern || !brush.isOpaque())
        return std::nullopt;
    return brush.color().rgba();
}

}  // namespace

// QProxyStyle takes ownership of the style it is given, so a new instance is created by name
// instead of handing over the application's own.
KeptPanelStyle::KeptPanelStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

void KeptPanelStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                   const QWidget *widget) const
{
    const auto *frame = qstyleoption_cast<const QStyleOptionFrame *>(option);
    const std::optional<QRgb> under = colourUnder(widget);
    const QTransform &transform = painter->worldTransform();
    // Each test rules out a case where copied pixels could differ from drawn ones: scaling,
    // rotation, a fractional offset, transparency or another composition mode. An offset of 12.0
    // passes, 12.5 does not. frame is tested before option is dereferenced, and an empty rectangle
    // would give an image no painter can open.
    const bool keepable = element == PE_PanelLineEdit && frame && under && !option->rect.isEmpty() &&
                          transform.type() <= QTransform::TxTranslate && transform.dx() == qRound(transform.dx()) &&
                          transform.dy() == qRound(transform.dy()) && painter->opacity() == 1.0 &&
                          painter->compositionMode() == QPainter::CompositionMode_SourceOver;
    if (!keepable) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    const qreal ratio = painter->device()->devicePixelRatioF();
    // A changed palette gets a new cache key, so it misses the old pictures without its colours
    // being compared.
    const Look look{option->rect.size(),   option->palette.cacheKey(), *under, int(option->state), frame->lineWidth,
                    frame->midLineWidth,   int(frame->features),       int(option->direction), ratio};
    auto kept = std::find_if(m_pictures.begin(), m_pictures.end(),
                             [&look](const Picture &picture) { return picture.look == look; });
    if (kept == m_pictures.end()) {
        if (m_pictures.size() >= kLooksKept)
            m_pictures.clear();
        // The image is sized in device pixels but drawn in logical ones: a 100 by 24 box at ratio
        // 1.5 needs 150 by 36.
        QImage image(option->rect.size() * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(QColor::fromRgba(*under));
        {
            // The inner block ends this painter before the image is moved into the set.
            QPainter drawing(&image);
            drawing.setRenderHints(painter->renderHints());
            QStyleOptionFrame at = *frame;
            // Drawn at the origin, so one picture serves a box anywhere; this is why Look holds a
            // size and no position.
            at.rect.moveTopLeft(QPoint(0, 0));
            QProxyStyle::drawPrimitive(element, &at, &drawing, widget);
        }
        m_pictures.push_back({look, std::move(image)});
        // clear and push_back invalidate iterators, so kept is taken afresh.
        kept = std::prev(m_pictures.end());
    }
    painter->drawImage(option->rect.topLeft(), kept->image);
}

}  // namespace slip

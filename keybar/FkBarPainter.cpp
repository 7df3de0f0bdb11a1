/*
 * Draws the bar and its buttons through a QPainter, reading style and key values from FkBarMetrics
 * as it goes. PaintBar draws the border, has the layout compute the button size for the area left,
 * fills the background and sends each button through PaintButton. PaintButton settles the item,
 * pressed look and colours first, then works inwards: border rectangle, frame, and last the
 * caption and picture, clipped to the rectangle that remains. Border and frame shrink that
 * rectangle as they go, so their order fixes where the content lies.
 */
#include "keybar/FkBarPainter.h"

#include "keybar/FkCaptionLayout.h"
#include "keybar/FkCaptionText.h"
#include "keybar/FkPictureDrawing.h"
#include "platform/com/OleColor.h"

#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace keybar {

using namespace com;

namespace {

// Marks an item's colour as not set. It is compared before translation, so that the button's own
// colour stays in use.
constexpr OleColor noColor = 0xFFFFFFFFu;

// A colour that cannot be translated falls back to the system colour standing in for it.
QRgb toRgb(OleColor colour, OleColor fallback)
{
    // Black is the last resort, when neither colour translates.
    return translateColor(colour).value_or(translateColor(fallback).value_or(qRgb(0, 0, 0)));
}

QRgb systemRgb(OleColor colour)
{
    return toRgb(colour, colour);
}

// Lines as the platform's pen draws them: from the current point up to, not including, the end
// point. Only horizontal and vertical lines are needed.
class LinePen {
public:
    LinePen(QPainter &painter, int x, int y) : m_painter(painter), m_x(x), m_y(y) {}

    // Fills the pixels from the current point up to the end point in either direction: from x 2 to
    // 5 it covers 2 to 4, from 5 to 2 it covers 5 to 3. QRect counts both corners as inside, hence
    // the x + 1 and x - 1.
    LinePen &lineTo(int x, int y, QRgb colour)
    {
        if (x != m_x || y != m_y) {
            const QRect span = m_y == y ? QRect(QPoint(std::min(m_x, x + 1), y), QPoint(std::max(m_x, x - 1), y))
                                        : QRect(QPoint(x, std::min(m_y, y + 1)), QPoint(x, std::max(m_y, y - 1)));
            m_painter.fillRect(span, QColor(colour));
        }
        m_x = x;
        m_y = y;
        return *this;
    }

private:
    QPainter &m_painter;
    int m_x;
    int m_y;
};

// One ring on the edge of the rectangle: left and top in one colour, right and bottom in the other.
void drawRing(QPainter &painter, const FkRect &r, QRgb topLeft, QRgb bottomRight)
{
    // The last line runs to left - 1 so that the bottom left pixel is covered. The top right and
    // bottom left corners both end in the bottom-right colour.
    LinePen(painter, r.left, r.bottom - 1)
        .lineTo(r.left, r.top, topLeft)
        .lineTo(r.right - 1, r.top, topLeft)
        .lineTo(r.right - 1, r.bottom - 1, bottomRight)
        .lineTo(r.left - 1, r.bottom - 1, bottomRight);
}

}  // namespace

// Keeps references, so metrics, layout and pressed set must outlive the painter. The held-away
// position is a copy that goes stale when the pointer moves; FkBarWindow makes a new painter for
// each paint.
FkBarPainter::FkBarPainter(FkBarMetrics &metrics, FkBarLayout &layout, const PressedButtonSet &pressed, int mouseHeldAway)
    : m_metrics(metrics), m_layout(layout), m_pressed(pressed), m_mouseHeldAway(mouseHeldAway)
{
}

QRgb FkBarPainter::ScaleColor(QRgb colour, int percent)
{
    // In whole numbers: 50 percent turns a channel of 200 into 300, kept at 255; -50 percent turns
    // it into 100.
    const auto scale = [percent](int channel) { return std::clamp((percent + 100) * channel / 100, 0, 255); };
    return qRgb(scale(qRed(colour)), scale(qGreen(colour)), scale(qBlue(colour)));
}

void FkBarPainter::DrawBevel(QPainter &painter, FkRect rect, int width, QRgb light, QRgb shade)
{
    // Each ring takes a pixel from opposite sides, so a rectangle 5 high holds at most two rings.
    // Width 0 draws none.
    const int rings = std::min(std::abs(width), std::min(rect.width(), rect.height()) / 2);
    const QRgb topLeft = width > 0 ? light : shade;
    const QRgb bottomRight = width > 0 ? shade : light;
    for (int i = 0; i < rings; ++i) {
        drawRing(painter, rect, topLeft, bottomRight);
        rect.shrink(1);
    }
}

FkRect FkBarPainter::DrawBarBorder(QPainter &painter, const FkRect &client) const
{
    FkRect area = client;
    if (m_metrics.barBorderStyle() == fkNoBorder)
        return area;
    const QRgb highlight = systemRgb(systemButtonHighlight);
    const QRgb shadow = systemRgb(systemButtonShadow);
    const fkAppearanceConst appearance = m_metrics.appearance();
    // A frame takes two pixels from each side, the other appearances one. FkBarLayout::area must
    // take off the same, since buttons redrawn on their own are laid out from it.
    if (appearance == fkFrame) {
        drawRing(painter, area, shadow, highlight);
        area.shrink(1);
        drawRing(painter, area, qRgb(255, 255, 255), shadow);
        area.shrink(1);
    } else {
        drawRing(painter, area, appearance == fkRaised ? highlight : shadow, appearance == fkInset ? highlight : shadow);
        area.shrink(1);
    }
    return area;
}

void FkBarPainter::PaintBar(QPainter &painter, const FkRect &client, bool flatAtRest)
{
    const FkRect area = DrawBarBorder(painter, client);
    // Has to come before the buttons are visited; the size then stays in the layout for later hit
    // tests and single-button redraws.
    m_layout.ComputeButtonSize(area);
    painter.fillRect(area.toQRect(), QColor(toRgb(m_metrics.barBackColor(), systemButtonFace)));
    m_layout.forEachButton(area, [&](int position, const FkRect &buttonRect) {
        // PaintButton shrinks the rectangle it is given, so it gets a copy.
        FkRect rect = buttonRect;
        PaintButton(painter, rect, position, flatAtRest, Normal);
    });
}

void FkBarPainter::PaintButtonAgain(QPainter &painter, FkRect rect, int position, bool flatAtRest)
{
    painter.fillRect(rect.toQRect(), QColor(toRgb(m_metrics.barBackColor(), systemButtonFace)));
    PaintButton(painter, rect, position, flatAtRest, Normal);
}

// When several items claim a button, the one latest in the key set shows.
int FkBarPainter::itemOnButton(int position) const
{
    for (int i = m_metrics.keyCount() - 1; i >= 0; --i)
        if (m_metrics.itemButton(i) == position)
            return i;
    // PaintButton then draws the bare button, without caption or picture.
    return -1;
}

void FkBarPainter::PaintButton(QPainter &painter, FkRect &rect, int position, bool flatAtRest, Mode mode)
{
    if (rect.isEmpty())
        return;
    const fkButtonStyleConst buttonStyle = m_metrics.buttonStyle();
    Colours colours{toRgb(m_metrics.buttonBackColor(), systemButtonFace),
                    toRgb(m_metrics.buttonBorderColor(), systemWindowFrame),
                    toRgb(m_metrics.buttonForeColor(), systemWindowText)};
    const int item = itemOnButton(position);
    // Stays false for a button without an item, even when the mode is Pressed.
    bool pressedLook = false;
    if (item >= 0) {
        // A disabled flat button shows no hover look.
        if (!flatAtRest && !m_metrics.itemEnabled(item) && buttonStyle == fkFlatButton)
            return;
        if (mode == Normal) {
            pressedLook = m_metrics.itemEnabled(item) && m_pressed.isPressed(position);
            // The button held by the mouse looks released while the pointer is off it. Clearing
            // flatAtRest as well gives a flat button its raised frame and item colours instead of
            // the resting look.
            if (pressedLook && position == m_mouseHeldAway) {
                pressedLook = false;
                flatAtRest = false;
            }
        } else {
            pressedLook = mode == Pressed;
        }
        if (!flatAtRest) {
            if (const OleColor back = m_metrics.itemBackColor(item); back != noColor)
                colours.back = toRgb(back, systemButtonFace);
            if (const OleColor fore = m_metrics.itemForeColor(item); fore != noColor)
                colours.fore = toRgb(fore, systemWindowText);
        }
        // Comes after the item's colours so that the press colour wins, also on a flat button
        // drawn with flatAtRest.
        if (pressedLook && m_metrics.usePressColor())
            colours.back = toRgb(m_metrics.pressColor(), systemButtonFace);
    }

    // A flat button has its border rectangle only with flatAtRest; otherwise the frame alone marks
    // its edge.
    if (m_metrics.buttonBorderStyle() == fkFixedSingle && (buttonStyle != fkFlatButton || flatAtRest)) {
        painter.fillRect(rect.toQRect(), QColor(colours.back));
        drawRing(painter, rect, colours.border, colours.border);
        rect.shrink(1);
    }
    // Both tones follow the final back colour, so a press colour tints the frame too.
    const QRgb light = ScaleColor(colours.back, m_metrics.bevelLight());
    const QRgb shade = ScaleColor(colours.back, m_metrics.bevelShade());
    painter.fillRect(rect.toQRect(), QColor(colours.back));
    // A resting flat button gets no frame lines but still gives up the one pixel that its frame
    // would take.
    if (!flatAtRest || (item >= 0 && pressedLook))
        DrawButtonFrame(painter, rect, light, shade, pressedLook);
    else
        rect.shrink(1);
    if (rect.isEmpty() || item < 0)
        return;

    const bool enabled = m_metrics.itemEnabled(item) && m_metrics.enabled();
    const fkFont3DConst font3D = m_metrics.font3D();
    // A disabled caption without an effect of its own is drawn inset; a chosen effect is kept.
    const fkFont3DConst effect = font3D == fkFont3DNone && !enabled ? fkFont3DInsetLite : font3D;
    // Has to precede the reading of font() below, or the caption could be set in an outdated font.
    m_metrics.refreshFont();
    const FkCaptionText caption(m_metrics.itemCaption(item), m_metrics.font(), painter.device(),
                                m_metrics.wordWrap() ? FkCaptionText::WordWrap : FkCaptionText::SingleLine,
                                m_metrics.horizontalAlignment() == fkAlignHJustify, effect);
    const FkDrawingRecord picture = m_metrics.itemDrawingRecord(item);
    const FkCaptionLayout layout = FkCaptionLayout::LayoutCaptionAndPicture(
        rect, QSize(picture.width, picture.height), caption,
        {m_metrics.picturePosition(), m_metrics.pictureSpacing(), m_metrics.horizontalAlignment(), m_metrics.verticalAlignment()},
        pressedLook && buttonStyle != fkPanel);

    // Without the save and restore, this button's clip would cut off the next button drawn with
    // the same painter.
    painter.save();
    painter.setClipRect(rect.toQRect());
    painter.setPen(QColor(enabled ? colours.fore : shade));
    caption.DrawCaptionText(painter, layout.caption);
    // Drawn after the caption, so the picture covers it where the two overlap.
    if (!picture.image.isNull() && picture.width > 0 && picture.height > 0)
        drawPicture(painter, picture, item, layout.picture, enabled ? std::nullopt : std::optional(Tones{colours.back, light, shade}));
    painter.restore();
}

void FkBarPainter::DrawButtonFrame(QPainter &painter, FkRect &rect, QRgb light, QRgb shade, bool pressed) const
{
    switch (m_metrics.buttonStyle()) {
    case fkNormal: {
        const QRgb highlight = systemRgb(systemButtonHighlight);
        const QRgb darkShadow = systemRgb(system3DDarkShadow);
        // An alias, not a copy: both rings must be drawn before rect is shrunk.
        const FkRect &r = rect;
        LinePen(painter, r.left, r.bottom - 2)
            .lineTo(r.left, r.top, pressed ? darkShadow : highlight)
            .lineTo(r.right - 1, r.top, pressed ? darkShadow : highlight)
            .lineTo(r.right - 1, r.bottom - 1, pressed ? highlight : darkShadow)
            .lineTo(r.left - 1, r.bottom - 1, pressed ? highlight : darkShadow);
        LinePen(painter, r.left + 1, r.bottom - 3)
            .lineTo(r.left + 1, r.top + 1, pressed ? shade : light)
            .lineTo(r.right - 2, r.top + 1, pressed ? shade : light)
            .lineTo(r.right - 2, r.bottom - 2, pressed ? light : shade)
            .lineTo(r.left, r.bottom - 2, pressed ? light : shade);
        rect.shrink(2);
        break;
    }
    case fkSingleBorder:
    case fkFlatButton:
        // The negative width swaps light and shade, which makes the button look sunken.
        DrawBevel(painter, rect, pressed ? -1 : 1, light, shade);
        rect.shrink(1);
        break;
    case fkPanel: {
        // The pressed state does not change a panel's frame.
        const int bevel = m_metrics.bevel();
        // The sign only chooses raised or sunken. A bevel of 5 on a button 10 high draws five
        // rings and leaves no room, and PaintButton then stops before the caption.
        DrawBevel(painter, rect, bevel, light, shade);
        rect.shrink(std::abs(bevel));
        break;
    }
    }
}

void FkBarPainter::putPicture(QPainter &painter, QPoint at, const FkDrawingRecord &picture, int item) const
{
    const QRect size(0, 0, picture.width, picture.height);
    // An icon is scaled to the recorded width and height, while a bitmap is cut to them from its
    // top left corner.
    if (picture.kind == FkDrawingRecord::Icon) {
        painter.drawImage(size.translated(at), picture.image);
    } else if (m_metrics.useMaskColor()) {
        const OleColor mask = m_metrics.itemMaskColor(item);
        FkPictureDrawing::DrawMaskedBitmap(painter, at, picture.image.copy(size),
                                           toRgb(mask != noColor ? mask : m_metrics.buttonBackColor(), systemButtonFace));
    } else {
        painter.drawImage(at, picture.image, size);
    }
}

void FkBarPainter::drawPicture(QPainter &painter, const FkDrawingRecord &picture, int item, QPoint at,
                               const std::optional<Tones> &disabled) const
{
    putPicture(painter, at, picture, item);
    if (!disabled)
        return;
    // The silhouette is taken from what the picture's area shows: the picture on the button's back.
    QImage area(picture.width, picture.height, QImage::Format_ARGB32_Premultiplied);
    // Transparent parts of the picture must show the button's back, not uninitialised pixels.
    area.fill(QColor(disabled->back));
    {
        // The enclosing block ends this painter before the image is read below.
        QPainter areaPainter(&area);
        putPicture(areaPainter, QPoint(), picture, item);
    }
    FkPictureDrawing::DrawEmbossedPicture(painter, at, area, disabled->back, disabled->light, disabled->shade);
}

}  // namespace keybar

// Every pixel of the bar: its border and background, and each button with its border rectangle,
// 3-D frame, pressed and disabled looks, caption and picture. Colours are the control's OLE
// colours, translated to RGB just before they are drawn.
#pragma once

#include "keybar/FkBarLayout.h"
#include "keybar/FkBarMetrics.h"
#include "keybar/PressedButtonSet.h"

#include <QRgb>

#include <optional>

class QPainter;

namespace keybar {

class FkBarPainter {
public:
    // How one button is drawn: its pressed look from the pressed buttons, or forced.
    enum Mode { Normal, Pressed, Released };

    // `mouseHeldAway`: the button a mouse press holds down while the pointer is off it (it looks
    // released until the pointer comes back), or -1.
    FkBarPainter(FkBarMetrics &metrics, FkBarLayout &layout, const PressedButtonSet &pressed, int mouseHeldAway);

    // The whole bar; sets the layout's button size for the area inside the border.
    void PaintBar(QPainter &painter, const FkRect &client, bool flatAtRest);
    // One button; `rect` is left as the area inside its frame.
    void PaintButton(QPainter &painter, FkRect &rect, int position, bool flatAtRest, Mode mode);
    // One button of a bar already painted, drawn again as the whole bar would draw it.
    void PaintButtonAgain(QPainter &painter, FkRect rect, int position, bool flatAtRest);

    // Each channel scaled by (percent + 100) / 100 and kept within 0 to 255.
    static QRgb ScaleColor(QRgb colour, int percent);
    // Rings of one-pixel lines, top-left colour then bottom-right colour, as many as the width's
    // magnitude allows inside the rectangle; a negative width swaps the colours.
    static void DrawBevel(QPainter &painter, FkRect rect, int width, QRgb light, QRgb shade);
    // Draws the bar's border and returns the area inside it.
    FkRect DrawBarBorder(QPainter &painter, const FkRect &client) const;

private:
    struct Colours {
        QRgb back;
        QRgb border;
        QRgb fore;
    };
    // A disabled picture's silhouette colours.
    struct Tones {
        QRgb back;
        QRgb light;
        QRgb shade;
    };

    int itemOnButton(int position) const;
    void DrawButtonFrame(QPainter &painter, FkRect &rect, QRgb light, QRgb shade, bool pressed) const;
    void putPicture(QPainter &painter, QPoint at, const FkDrawingRecord &picture, int item) const;
    // `disabled`: the colours of the silhouette that covers a disabled picture.
    void drawPicture(QPainter &painter, const FkDrawingRecord &picture, int item, QPoint at,
                     const std::optional<Tones> &disabled) const;

    FkBarMetrics &m_metrics;
    FkBarLayout &m_layout;
    const PressedButtonSet &m_pressed;
    int m_mouseHeldAway;
};

}  // namespace keybar

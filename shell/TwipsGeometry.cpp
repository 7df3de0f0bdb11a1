/*
 * Converts at the edge between twips and Qt's pixels, passing the widget along so that the
 * conversion can follow it; only the pointer position is converted without one.
 */
#include "shell/TwipsGeometry.h"

#include "platform/win/Twips.h"

#include <QCursor>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace shell {

using platform::win::pixelsToTwips;
using platform::win::twipsToPixels;

namespace {

// A size of a twip or more is at least one pixel, as windows on the screen are.
int sizeInPixels(double twips, const QWidget &widget)
{
    // At 15 twips to the pixel, a 5-twip line would come to 0 pixels and vanish; it gets 1. Zero
    // and negative sizes give 0.
    return twips > 0 ? std::max(1, twipsToPixels(twips, &widget)) : 0;
}

}  // namespace

void setGeometryTwips(QWidget &widget, double left, double top, double width, double height)
{
    widget.setGeometry(twipsToPixels(left, &widget), twipsToPixels(top, &widget), sizeInPixels(width, widget),
                       sizeInPixels(height, widget));
}

void resizeTwips(QWidget &widget, double width, double height)
{
    widget.resize(sizeInPixels(width, widget), sizeInPixels(height, widget));
}

QRect geometryTwips(const QWidget &widget)
{
    return pixelsToTwips(widget.geometry(), &widget);
}

QRect frameGeometryTwips(const QWidget &window)
{
    return pixelsToTwips(window.frameGeometry(), &window);
}

void moveFrameTwips(QWidget &window, double left, double top)
{
    // For a window, move() places the frame's corner, whereas setGeometry() places the client
    // area.
    window.move(twipsToPixels(left, &window), twipsToPixels(top, &window));
}

QPoint cursorPosTwips()
{
    const QPoint pixels = QCursor::pos();
    // lround() rounds to the nearest twip, also for negative positions.
    return {int(std::lround(pixelsToTwips(pixels.x()))), int(std::lround(pixelsToTwips(pixels.y())))};
}

}  // namespace shell

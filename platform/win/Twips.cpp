/*
 * Converts lengths between twips and pixels by the logical resolution of a widget's screen; the
 * size, point and rectangle forms convert each number through the scalar ones.
 */
#include "platform/win/Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace platform::win {
namespace {

double dotsPerInch(const QWidget *widget)
{
    const QScreen *screen = widget && widget->screen() ? widget->screen() : QGuiApplication::primaryScreen();
    // Without any screen, 96 dpi gives 15 twips to the pixel.
    return screen ? screen->logicalDotsPerInch() : 96.0;
}

}  // namespace

int twipsToPixels(double twips, const QWidget *widget)
{
    // Rounds to the nearest pixel: 100 twips at 96 dpi are 6.67, so 7.
    return int(std::lround(twips * dotsPerInch(widget) / kTwipsPerInch));
}

double pixelsToTwips(int pixels, const QWidget *widget)
{
    return pixels * kTwipsPerInch / dotsPerInch(widget);
}

QSize twipsToPixels(const QSize &twips, const QWidget *widget)
{
    return {twipsToPixels(twips.width(), widget), twipsToPixels(twips.height(), widget)};
}

QPoint twipsToPixels(const QPoint &twips, const QWidget *widget)
{
    return {twipsToPixels(twips.x(), widget), twipsToPixels(twips.y(), widget)};
}

QRect pixelsToTwips(const QRect &pixels, const QWidget *widget)
{
    // Width and height are converted themselves, not derived from rounded edges.
    const auto tw = [widget](int px) { return int(std::lround(pixelsToTwips(px, widget))); };
    return {tw(pixels.x()), tw(pixels.y()), tw(pixels.width()), tw(pixels.height())};
}

}  // namespace platform::win

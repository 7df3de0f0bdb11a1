// Screen measures in twips (1440 per inch), in which every window layout rule of the program is
// written, converted once at the widget boundary with the screen's logical resolution
// (15 twips to the pixel at 96 dpi).
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace platform::win {

constexpr int kTwipsPerInch = 1440;

// The screen of the widget, or the primary screen when there is none.
int twipsToPixels(double twips, const QWidget *widget = nullptr);
double pixelsToTwips(int pixels, const QWidget *widget = nullptr);
QSize twipsToPixels(const QSize &twips, const QWidget *widget = nullptr);
QPoint twipsToPixels(const QPoint &twips, const QWidget *widget = nullptr);
QRect pixelsToTwips(const QRect &pixels, const QWidget *widget = nullptr);

}  // namespace platform::win

// Page and view values of a document, in twips as the editor passes them. Clamping keeps a
// layout possible: a page always has a text area, a zoom is at least 1 percent.
#pragma once

#include <QRectF>
#include <QSizeF>

namespace platform::richtext {

struct TxPageSetup {
    double width = 12240;
    double height = 15840;
    double marginLeft = 1440;
    double marginTop = 1440;
    double marginRight = 1440;
    double marginBottom = 1440;
    int orientation = 0;  // 0 portrait, 1 landscape; width and height are given as they lie

    double textWidth() const { return width - marginLeft - marginRight; }
    double textHeight() const { return height - marginTop - marginBottom; }
    // A setup that leaves no text area, or has a non-positive size, cannot be laid out.
    bool usable() const { return width > 0 && height > 0 && textWidth() > 0 && textHeight() > 0; }
};

constexpr double kTwipsPerPixel = 15.0;  // the layout works at 96 pixels to the inch
constexpr double kTwipsPerPoint = 20.0;

inline double twipsToLayout(double twips) { return twips / kTwipsPerPixel; }
inline double layoutToTwips(double px) { return px * kTwipsPerPixel; }

}  // namespace platform::richtext

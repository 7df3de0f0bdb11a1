// How a key item's picture is put on a button: plainly, with one colour left transparent, or as
// the two-tone silhouette that marks a disabled button.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRgb>

class QPainter;

namespace keybar {

class FkPictureDrawing {
public:
    // Draws the image at its own size with every pixel of the mask colour left transparent; the
    // image itself is not changed.
    static void DrawMaskedBitmap(QPainter &painter, QPoint at, const QImage &image, QRgb maskColor);

    // Covers the picture's area with its silhouette: the pixels that differ from both the area's
    // top-left pixel and the back colour are painted in light one pixel right and down, then in
    // shade in place. `area` is what the area shows now, the picture included.
    static void DrawEmbossedPicture(QPainter &painter, QPoint at, const QImage &area, QRgb back, QRgb light, QRgb shade);
};

}  // namespace keybar

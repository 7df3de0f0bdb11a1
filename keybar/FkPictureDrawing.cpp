/*
 * Draws pictures by working on pixel copies, so the caller's image stays untouched, and then
 * painting the result at the given point.
 */
#include "keybar/FkPictureDrawing.h"

#include <QPainter>

namespace keybar {

namespace {

// The mask drops the alpha byte, so 0xFF102030 and 0x00102030 count as equal.
bool sameColour(QRgb a, QRgb b)
{
    return (a & RGB_MASK) == (b & RGB_MASK);
}

}  // namespace

void FkPictureDrawing::DrawMaskedBitmap(QPainter &painter, QPoint at, const QImage &image, QRgb maskColor)
{
    // Four bytes per pixel with alpha make the cast to QRgb below valid and let a zero pixel be
    // fully transparent.
    QImage masked = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < masked.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(masked.scanLine(y));
        for (int x = 0; x < masked.width(); ++x)
            if (sameColour(line[x], maskColor))
                line[x] = 0;
    }
    painter.drawImage(at, masked);
}

void FkPictureDrawing::DrawEmbossedPicture(QPainter &painter, QPoint at, const QImage &area, QRgb back, QRgb light, QRgb shade)
{
    if (area.isNull())
        return;
    const QImage pixels = area.convertToFormat(QImage::Format_RGB32);
    const QRgb corner = pixels.pixel(0, 0);
    QImage silhouette(pixels.size(), QImage::Format_ARGB32);
    silhouette.fill(Qt::transparent);
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x) {
            const QRgb pixel = pixels.pixel(x, y);
            if (!sameColour(pixel, corner) && !sameColour(pixel, back))
                silhouette.setPixel(x, y, qRgb(255, 255, 255));
        }
    const auto tinted = [&silhouette](QRgb colour) {
        QImage copy = silhouette;
        QPainter tint(&copy);
        // SourceIn keeps the silhouette's alpha, so only its opaque pixels take the colour.
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(copy.rect(), QColor(colour));
        return copy;
    };
    // Light goes first; shade then covers all but the edge that sticks out right and below.
    painter.drawImage(at + QPoint(1, 1), tinted(light));
    painter.drawImage(at, tinted(shade));
}

}  // namespace keybar

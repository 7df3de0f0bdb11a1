// The picture rules of the document editor: a picture on its way into a document is written as
// a Windows bitmap at 96 dots per inch, its depth kept when the bitmap format has it and its
// colours reduced on request; an inserted picture is scaled for the screen's resolution.
#pragma once

#include <QImage>
#include <QString>

namespace documents {

class WorkBitmap {
public:
    // 96 dots per inch, as a bitmap header states it.
    static constexpr int kDotsPerMeter96 = 3780;

    // Colour reduction when pasting: none, 256 colours, 8-bit grey.
    enum Reduction { None = 0, Colours256 = 1, Grey8 = 2 };

    // 1, 8 and 24 bits per pixel stay, other depths become 24 bits; then the reduction.
    static QImage prepared(const QImage &image, int reduction);
    // prepared() written to path as a bitmap at 96 dots per inch; false when nothing was written.
    static bool write(const QImage &image, int reduction, const QString &path);
    // The same for the picture file at path, rewritten in place.
    static bool rewrite(const QString &path);
    // The image as a bitmap file, whole or not at all: a file that cannot be written is said,
    // with its name and the reason, and false.
    static bool save(const QImage &image, const QString &path);
    // The scale in percent for a screen of dpiX dots per inch: 100 at 96, 80 at 120.
    static int scale(int dpiX);
};

}  // namespace documents

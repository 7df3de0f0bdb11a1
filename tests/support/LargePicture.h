// What the tests of documents past a size bound share: a picture file as large as a scan and as
// quick to make as a thumbnail, and every bound lowered, so that the documents past it are small.
#pragma once

#include "platform/wordfile/SizeBounds.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QString>

namespace testing_support {

// A PNG of a few pixels followed by `padding` bytes, written to `path`; the path, or "" when it
// could not be written.
inline QString paddedPicture(const QString &path, qsizetype padding)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    bytes += QByteArray(padding, 'x');
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() ? path : QString();
}

inline platform::wordfile::SizeBounds loweredBounds(qint64 bound)
{
    platform::wordfile::SizeBounds bounds;
    bounds.wordStream = bounds.packageUnpacked = bounds.picture = bound;
    return bounds;
}

}  // namespace testing_support

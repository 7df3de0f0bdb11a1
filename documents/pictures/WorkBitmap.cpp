/*
 * Turns images into BMP files marked as 96 dots per inch. write() sends an image through
 * prepared() to settle its depth and colours, rewrite() takes a file's picture as loaded without
 * that step, and both end in save(). save() encodes into memory first, so a failed encoding leaves
 * the file at the path untouched.
 */
#include "documents/pictures/WorkBitmap.h"

#include "core/Messages.h"
#include "core/WholeFile.h"

#include <QBuffer>
#include <QList>
#include <QRgb>

#include <cmath>

namespace documents {

namespace {

QImage greyIndexed(const QImage &image)
{
    // Entry i is grey i, so brightness 130 from the greyscale step lands on index 130 of the 8-bit
    // palette image.
    QList<QRgb> greys(256);
    for (int i = 0; i < 256; ++i)
        greys[i] = qRgb(i, i, i);
    return image.convertToFormat(QImage::Format_Grayscale8).convertToFormat(QImage::Format_Indexed8, greys);
}

}  // namespace

QImage WorkBitmap::prepared(const QImage &image, int reduction)
{
    QImage out = image;
    const bool kept = out.format() == QImage::Format_Mono || out.format() == QImage::Format_MonoLSB ||
                      out.format() == QImage::Format_Indexed8 || out.format() == QImage::Format_RGB888;
    if (!kept && !out.isNull())
        out = out.convertToFormat(QImage::Format_RGB888);
    if (reduction == Colours256)
        out = out.convertToFormat(QImage::Format_Indexed8);
    else if (reduction == Grey8)
        out = greyIndexed(out);
    // Only the stated resolution changes; the pixels are not resampled.
    out.setDotsPerMeterX(kDotsPerMeter96);
    out.setDotsPerMeterY(kDotsPerMeter96);
    return out;
}

bool WorkBitmap::write(const QImage &image, int reduction, const QString &path)
{
    if (image.isNull())
        return false;
    return save(prepared(image, reduction), path);
}

bool WorkBitmap::rewrite(const QString &path)
{
    const QImage picture(path);
    if (picture.isNull())
        return false;
    QImage out = picture;
    out.setDotsPerMeterX(kDotsPerMeter96);
    out.setDotsPerMeterY(kDotsPerMeter96);
    return save(out, path);
}

bool WorkBitmap::save(const QImage &image, const QString &path)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "BMP"))
        return false;
    core::WriteFailure failure;
    if (core::writeWholeFile(path, bytes, failure))
        return true;
    Sys::syMsgBox(QStringLiteral("警告:") + failure.message());
    return false;
}

int WorkBitmap::scale(int dpiX)
{
    // A screen of 144 gives 66.67, rounded to 67; zero or less gives 100 instead of being divided
    // by.
    return dpiX > 0 ? int(std::nearbyint(9600.0 / dpiX)) : 100;
}

}  // namespace documents

/*
 * Reads a whole picture file into memory and turns it into a picture object. loadPictureFile opens
 * the path, checks the kind and size of the open file and reads it; decodePicture recognises the
 * format from the bytes, not from the file name, and passes the image to Picture::create.
 */
#include "platform/com/PictureFile.h"

#include "platform/com/Picture.h"
#include "platform/com/SystemError.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace com {

namespace {

constexpr qint64 maxFileBytes = 8 * 1024 * 1024;

HRESULT decodePicture(QByteArray bytes, ComPtr<IPictureDisp> &picture)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QByteArray format = reader.format();
    const bool icon = format == "ico" || format == "cur";
    const bool bitmap = format == "bmp" || format == "gif" || format == "jpeg" || format == "png";
    const QSize size = reader.size();
    if (!icon && !bitmap)
        return CTL_E_INVALIDPICTURE;
    // Refuses an oversized image before decoding when the size is known up front. When it is not,
    // the limit in Picture::create still applies.
    if (size.isValid() && (size.width() > Picture::maxPixels || size.height() > Picture::maxPixels))
        return CTL_E_INVALIDPICTURE;
    QImage image;
    if (!reader.read(&image))
        return CTL_E_INVALIDPICTURE;
    return Picture::create(icon ? PictureIcon : PictureBitmap, image, picture.put());
}

}  // namespace

HRESULT loadPictureFile(const QString &path, ComPtr<IPictureDisp> &picture)
{
    picture.reset();
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return hresultFromErrno(errno);
    // Once opened, file owns the descriptor and closes it on each return below; if opening fails,
    // it must be closed by hand.
    QFile file;
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return E_FAIL;
    }
    struct stat status {};
    if (::fstat(descriptor, &status) != 0)
        return hresultFromErrno(errno);
    // A directory can be opened read-only on POSIX systems, so it has to be ruled out here.
    if (S_ISDIR(status.st_mode))
        return hresultFromErrno(EISDIR);
    if (status.st_size > maxFileBytes)
        return CTL_E_INVALIDPICTURE;
    const QByteArray bytes = file.readAll();
    if (bytes.size() != status.st_size)
        return E_FAIL;
    return decodePicture(bytes, picture);
}

}  // namespace com

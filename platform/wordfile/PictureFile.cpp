/*
 * Reads a picture file whole, or checks bytes already in memory, against the picture size bound.
 * Either way a refusal gives no value and, if the caller passed a place for it, the reason.
 */
#include "platform/wordfile/PictureFile.h"

#include "platform/wordfile/SizeBounds.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::wordfile::PictureFile {

namespace {

using namespace Qt::StringLiterals;

std::optional<QByteArray> refuse(QString *reason, const QString &why)
{
    if (reason)
        *reason = why;
    return std::nullopt;
}

// Reads errno, so it has to be called before anything else can change it.
QString systemReason() { return QString::fromLocal8Bit(std::strerror(errno)); }

QString pastBound(qint64 size)
{
    return u"the picture takes %1, more than the %2 a picture may take"_s.arg(sizeText(size),
                                                                            sizeText(sizeBounds().picture));
}

class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // A copy would close the same descriptor twice.
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

}  // namespace

std::optional<QByteArray> read(const QString &path, QString *reason)
{
    // Opened without waiting (a pipe's open would wait for a writer), then asked what it is: the
    // file checked is the file read, whatever takes its name meanwhile.
    const Descriptor file(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.fd() < 0)
        return refuse(reason, systemReason());
    struct stat status {};
    if (::fstat(file.fd(), &status) != 0)
        return refuse(reason, systemReason());
    if (!S_ISREG(status.st_mode))
        return refuse(reason, u"not a regular file"_s);
    if (status.st_size > sizeBounds().picture)
        return refuse(reason, pastBound(status.st_size));
    // A file that grows while it is read is read no further than one byte past the bound.
    const auto limit = qsizetype(sizeBounds().picture);
    // The spare byte lets a file of unchanged size reach its end without growing the buffer: 100
    // bytes get 101, and the next read returns 0.
    QByteArray bytes(qsizetype(status.st_size) + 1, Qt::Uninitialized);
    qsizetype length = 0;
    for (;;) {
        if (length == bytes.size()) {
            if (length > limit)
                return refuse(reason, pastBound(length));
            // Doubling stops at one byte past the bound, enough to tell a file that is too large
            // from one that just fits.
            bytes.resize(std::min(2 * length, limit + 1));
        }
        const ssize_t n = ::read(file.fd(), bytes.data() + length, size_t(bytes.size() - length));
        // A read interrupted by a signal is simply tried again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return refuse(reason, systemReason());
        if (n == 0)
            break;
        length += n;
    }
    if (length > limit)
        return refuse(reason, pastBound(length));
    // Cuts off the part of the buffer that was never filled, which is uninitialized.
    bytes.truncate(length);
    return bytes;
}

// For pictures that do not come from a file read here; the bytes are handed back unchanged when
// they fit, and a size equal to the bound still fits.
std::optional<QByteArray> bounded(QByteArray bytes, QString *reason)
{
    if (bytes.size() > sizeBounds().picture)
        return refuse(reason, pastBound(bytes.size()));
    return bytes;
}

}  // namespace platform::wordfile::PictureFile

#include "core/WholeFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace core {
namespace {

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Every byte into the descriptor, or false.
bool writeAll(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

// The mode a new file gets: what the user's mask leaves of read and write for all.
mode_t newFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

bool writeWholeFile(const QString &path, const QByteArray &bytes, QString &error)
{
    const QFileInfo target(path);
    const QByteArray name = QFile::encodeName(target.absoluteFilePath());
    if (target.exists() && !target.isFile()) {
        const int fd = ::open(name.constData(), O_WRONLY | O_CLOEXEC);
        const bool written = fd >= 0 && writeAll(fd, bytes);
        if (!written)
            error = systemError();
        if (fd >= 0 && ::close(fd) != 0 && written) {
            error = systemError();
            return false;
        }
        return written;
    }
    if (target.exists() && !target.isWritable()) {
        error = QStringLiteral("the file is read-only");
        return false;
    }
    struct stat existing {};
    const bool replacing = ::stat(name.constData(), &existing) == 0;
    QByteArray aside = QFile::encodeName(target.absolutePath() + QStringLiteral("/.") + target.fileName()) + ".XXXXXX";
    const int fd = ::mkstemp(aside.data());
    if (fd < 0) {
        error = systemError();
        return false;
    }
    bool ok = ::fchmod(fd, replacing ? existing.st_mode & 07777 : newFileMode()) == 0 && writeAll(fd, bytes);
    if (!ok)
        error = systemError();
    if (::close(fd) != 0 && ok) {
        error = systemError();
        ok = false;
    }
    if (ok && ::rename(aside.constData(), name.constData()) != 0) {
        error = systemError();
        ok = false;
    }
    if (!ok)
        ::unlink(aside.constData());
    return ok;
}

}  // namespace core

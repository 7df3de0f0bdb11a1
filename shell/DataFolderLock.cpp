#include "shell/DataFolderLock.h"

#include "core/DiagnosticLog.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace shell {
namespace {

void log(const QString &message)
{
    core::DiagnosticLog::write(QStringLiteral("Sys"), QStringLiteral("DataFolderLock"), message);
}

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

bool sameFile(int fd, const QByteArray &path)
{
    struct stat opened {}, named {};
    return ::fstat(fd, &opened) == 0 && ::stat(path.constData(), &named) == 0 && opened.st_dev == named.st_dev &&
           opened.st_ino == named.st_ino;
}

}  // namespace

DataFolderLock::DataFolderLock(const QString &path) : m_path(path) {}

DataFolderLock::~DataFolderLock()
{
    // Removed while still locked, so that a copy starting meanwhile never locks a file that is
    // no longer the folder's (acquire() checks that the file it locked is still there).
    if (m_owned)
        QFile::remove(m_path);
    close();
}

QString DataFolderLock::hostName()
{
    return QSysInfo::machineHostName();
}

DataFolderLock::State DataFolderLock::acquire()
{
    m_failure.clear();
    const QByteArray path = QFile::encodeName(m_path);
    for (int attempt = 0; attempt < 10; ++attempt) {
        m_fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
        if (m_fd < 0)
            return unavailable(m_path + QStringLiteral(": ") + systemReason(errno));
        if (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            readHolder();
            close();
            if (error == EWOULDBLOCK)
                return State::HeldElsewhere;
            return unavailable(m_path + QStringLiteral(" cannot be locked: ") + systemReason(error));
        }
        // The copy that held it may have removed the file between its opening and its locking here.
        if (sameFile(m_fd, path))
            break;
        close();
    }
    if (m_fd < 0)
        return unavailable(m_path + QStringLiteral(" is replaced while it is being locked"));
    readHolder();
    if (!m_holder.host.isEmpty() && m_holder.host != hostName())
        return State::Left;
    return writeOwnName() ? State::Held : State::Unavailable;
}

bool DataFolderLock::takeOver()
{
    m_failure.clear();
    return m_fd >= 0 && writeOwnName();
}

DataFolderLock::State DataFolderLock::unavailable(const QString &reason)
{
    log(reason);
    m_failure = reason;
    return State::Unavailable;
}

// The first lines as other lock files of the platform write them: process number, program, computer.
bool DataFolderLock::writeOwnName()
{
    const QByteArray content = QByteArray::number(QCoreApplication::applicationPid()) + '\n'
                               + QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8() + '\n'
                               + hostName().toUtf8() + '\n';
    // A write cut short has no error of its own: only a full disk or a file-size limit does that.
    const bool emptied = ::ftruncate(m_fd, 0) == 0;
    const ssize_t written = emptied ? ::pwrite(m_fd, content.constData(), size_t(content.size()), 0) : -1;
    if (written != content.size()) {
        unavailable(m_path + QStringLiteral(" cannot be written: ") + systemReason(written < 0 ? errno : ENOSPC));
        close();
        return false;
    }
    m_owned = true;
    m_holder = {QString::number(QCoreApplication::applicationPid()), hostName()};
    return true;
}

void DataFolderLock::readHolder()
{
    char buffer[512];
    const ssize_t size = ::pread(m_fd, buffer, sizeof buffer, 0);
    const QList<QByteArray> lines = QByteArray(buffer, size > 0 ? size : 0).split('\n');
    m_holder = {QString::fromUtf8(lines.value(0)).trimmed(), QString::fromUtf8(lines.value(2)).trimmed()};
}

void DataFolderLock::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

}  // namespace shell

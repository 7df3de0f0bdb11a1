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
    const QByteArray path = QFile::encodeName(m_path);
    for (int attempt = 0; attempt < 10; ++attempt) {
        m_fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
        if (m_fd < 0) {
            log(m_path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno)));
            return State::Unavailable;
        }
        if (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            readHolder();
            close();
            if (error == EWOULDBLOCK)
                return State::HeldElsewhere;
            log(m_path + QStringLiteral(" cannot be locked: ") + QString::fromLocal8Bit(std::strerror(error)));
            return State::Unavailable;
        }
        // The copy that held it may have removed the file between its opening and its locking here.
        if (sameFile(m_fd, path))
            break;
        close();
    }
    if (m_fd < 0)
        return State::Unavailable;
    readHolder();
    if (!m_holder.host.isEmpty() && m_holder.host != hostName())
        return State::Left;
    return writeOwnName() ? State::Held : State::Unavailable;
}

bool DataFolderLock::takeOver()
{
    return m_fd >= 0 && writeOwnName();
}

// The first lines as other lock files of the platform write them: process number, program, computer.
bool DataFolderLock::writeOwnName()
{
    const QByteArray content = QByteArray::number(QCoreApplication::applicationPid()) + '\n'
                               + QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8() + '\n'
                               + hostName().toUtf8() + '\n';
    if (::ftruncate(m_fd, 0) != 0 || ::pwrite(m_fd, content.constData(), size_t(content.size()), 0) != content.size()) {
        log(m_path + QStringLiteral(" cannot be written: ") + QString::fromLocal8Bit(std::strerror(errno)));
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

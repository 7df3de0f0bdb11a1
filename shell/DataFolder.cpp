/*
 * Locks a data folder for this copy and tells which folder it is. acquire() locks the folder, then
 * the lock file in it, reads who was named there and writes this copy's name, unless that was a
 * copy on another computer; then it returns Left with both locks held, and takeOver() does the
 * writing. Results that mean no lock close both descriptors, so acquire() may be tried again after
 * them. The destructor removes the file only if this copy wrote its name.
 */
#include "shell/DataFolder.h"

#include "data/zClt.h"

#include "core/DiagnosticLog.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QSysInfo>

#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace shell {
namespace {

void log(const QString &message)
{
    core::DiagnosticLog::write(QStringLiteral("Sys"), QStringLiteral("DataFolder"), message);
}

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Compares device and inode of the open file with what the path names now. A file deleted or
// replaced since its opening fails the test.
bool sameFile(int fd, const QByteArray &path)
{
    struct stat opened {}, named {};
    return ::fstat(fd, &opened) == 0 && ::stat(path.constData(), &named) == 0 && opened.st_dev == named.st_dev &&
           opened.st_ino == named.st_ino;
}

}  // namespace

// An empty machine or a zero inode means unknown, and an unknown folder matches none, not even
// itself.
bool DataFolder::Identity::sameFolder(const Identity &other) const
{
    return !machine.isEmpty() && inode != 0 && machine == other.machine && device == other.device &&
           inode == other.inode;
}

QString DataFolder::Identity::key() const
{
    return machine + u'/' + QString::number(device) + u'/' + QString::number(inode);
}

DataFolder::Identity DataFolder::Identity::fromKey(const QString &key, const QString &host, const QString &path)
{
    const QStringList parts = key.split(u'/');
    bool device = false, inode = false;
    Identity identity{parts.value(0), parts.value(1).toULongLong(&device), parts.value(2).toULongLong(&inode), host, path};
    // Clearing the machine is enough to make sameFolder() refuse the identity. A key needs exactly
    // three parts with two numbers, as in "id/12/34".
    if (parts.size() != 3 || !device || !inode)
        identity.machine.clear();
    return identity;
}

DataFolder::DataFolder(const QString &folder, const QString &lockFile) : m_folder(folder), m_path(lockFile) {}

DataFolder::~DataFolder()
{
    // Removed while still locked, so that a copy starting meanwhile never locks a file that is
    // no longer the folder's (acquire() checks that the file it locked is still there).
    if (m_owned)
        QFile::remove(m_path);
    close();
}

QString DataFolder::hostName()
{
    return QSysInfo::machineHostName();
}

QString DataFolder::machineId()
{
    const QString id = QString::fromLatin1(QSysInfo::machineUniqueId()).trimmed();
    return id.isEmpty() ? QStringLiteral("host:") + hostName() : id;
}

// The machine id decides when the file has one, the computer's name otherwise. A holder with
// neither, as read from a newly made file, counts as this computer, so acquire() goes on without
// asking.
bool DataFolder::elsewhere(const Holder &holder)
{
    if (!holder.machine.isEmpty())
        return holder.machine != machineId();
    return !holder.host.isEmpty() && holder.host != hostName();
}

DataFolder::State DataFolder::acquire()
{
    m_failure.clear();
    // The folder first: while a copy holds it, its lock file may have been deleted.
    m_folderFd = ::open(QFile::encodeName(m_folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_folderFd < 0)
        return unavailable(m_folder + QStringLiteral(": ") + systemReason(errno));
    if (::flock(m_folderFd, LOCK_EX | LOCK_NB) != 0) {
        // errno is saved first, as the calls that follow may change it.
        const int error = errno;
        if (error == EWOULDBLOCK) {
            // The lock file is not open yet at this point, so the holder has to be read by path.
            readHolderFromFile();
            close();
            return State::HeldElsewhere;
        }
        // Any other error is not final: the lock file is still tried, and the folder stays open
        // because identity() reads from it.
        log(m_folder + QStringLiteral(" cannot be locked itself (") + systemReason(error) +
            QStringLiteral("): the lock file alone keeps a second copy out"));
    }
    return lockFile();
}

DataFolder::State DataFolder::lockFile()
{
    const QByteArray path = QFile::encodeName(m_path);
    for (int attempt = 0; attempt < 10; ++attempt) {
        // There is no O_TRUNC, as the previous holder's name must survive until it is read.
        // O_CLOEXEC keeps started programs from inheriting the descriptor, which would hold the
        // lock beyond the end of this copy.
        m_fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
        if (m_fd < 0) {
            // The reason is built before close(), which could change errno.
            const State state = unavailable(m_path + QStringLiteral(": ") + systemReason(errno));
            close();
            return state;
        }
        if (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            readHolder(m_fd);
            close();
            if (error == EWOULDBLOCK)
                return State::HeldElsewhere;
            return unavailable(m_path + QStringLiteral(" cannot be locked: ") + systemReason(error));
        }
        // The copy that held it may have removed the file between its opening and its locking here.
        if (sameFile(m_fd, path))
            break;
        ::close(std::exchange(m_fd, -1));
    }
    // m_fd is -1 here only when each of the ten attempts locked a file that was no longer at the
    // path.
    if (m_fd < 0) {
        close();
        return unavailable(m_path + QStringLiteral(" is replaced while it is being locked"));
    }
    // This must come before writeOwnName(), which empties the file.
    readHolder(m_fd);
    if (elsewhere(m_holder))
        return State::Left;
    return writeOwnName() ? State::Held : State::Unavailable;
}

bool DataFolder::takeOver()
{
    m_failure.clear();
    return m_fd >= 0 && writeOwnName();
}

DataFolder::Identity DataFolder::identity() const
{
    struct stat folder {};
    // Read through the open descriptor, so a folder renamed since is still the one that was
    // locked. Without a descriptor both numbers are 0, and the identity matches no folder.
    const bool known = m_folderFd >= 0 && ::fstat(m_folderFd, &folder) == 0;
    const QString canonical = QFileInfo(m_folder).canonicalFilePath();
    return {machineId(), known ? quint64(folder.st_dev) : 0, known ? quint64(folder.st_ino) : 0,
            zClt::instance().AsCmpNm(), canonical.isEmpty() ? m_folder : canonical};
}

DataFolder::State DataFolder::unavailable(const QString &reason)
{
    log(reason);
    m_failure = reason;
    return State::Unavailable;
}

// The first lines as other lock files of the platform write them: process number, program,
// computer; then the machine's id, which a renamed computer keeps.
bool DataFolder::writeOwnName()
{
    // readHolder() finds the fields by line number, so the order of these lines must not change.
    const QByteArray content = QByteArray::number(QCoreApplication::applicationPid()) + '\n'
                               + QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8() + '\n'
                               + hostName().toUtf8() + '\n' + machineId().toUtf8() + '\n';
    // A write cut short has no error of its own: only a full disk or a file-size limit does that.
    const bool emptied = ::ftruncate(m_fd, 0) == 0;
    const ssize_t written = emptied ? ::pwrite(m_fd, content.constData(), size_t(content.size()), 0) : -1;
    if (written != content.size()) {
        unavailable(m_path + QStringLiteral(" cannot be written: ") + systemReason(written < 0 ? errno : ENOSPC));
        close();
        return false;
    }
    // Set only after a complete write; from here on the destructor removes the file.
    m_owned = true;
    m_holder = {QString::number(QCoreApplication::applicationPid()), hostName(), machineId()};
    return true;
}

// Missing lines give empty fields, so an empty or shorter file is no error. Only the first 512
// bytes are read, and the program name in the second line is passed over.
void DataFolder::readHolder(int fd)
{
    char buffer[512];
    const ssize_t size = ::pread(fd, buffer, sizeof buffer, 0);
    const QList<QByteArray> lines = QByteArray(buffer, size > 0 ? size : 0).split('\n');
    m_holder = {QString::fromUtf8(lines.value(0)).trimmed(), QString::fromUtf8(lines.value(2)).trimmed(),
                QString::fromUtf8(lines.value(3)).trimmed()};
}

// Who holds the folder, when its lock file is still there to say so.
void DataFolder::readHolderFromFile()
{
    m_holder = {};
    // Opened without O_CREAT, so that asking for the holder does not make a file.
    const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    readHolder(fd);
    ::close(fd);
}

void DataFolder::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    if (m_folderFd >= 0)
        ::close(m_folderFd);
    // Resetting both makes a second close() harmless and lets takeOver() see that no lock file is
    // open.
    m_fd = -1;
    m_folderFd = -1;
}

}  // namespace shell

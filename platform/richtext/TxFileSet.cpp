#include "platform/richtext/TxFileSet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::richtext {

using namespace Qt::StringLiterals;

namespace {

QByteArray local(const QString &path)
{
    return QFile::encodeName(path);
}

QString systemReason(int error = errno)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// A new file of the bytes, as the user's new files are made (a name already taken fails with
// EEXIST); answers its permissions, or -1 with errno telling why (a full disk stops a write part
// of the way).
int writeNewFile(const QString &path, const QByteArray &bytes)
{
    const int fd = ::open(local(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return -1;
    bool ok = true;
    for (qsizetype done = 0; ok && done < bytes.size();) {
        const ssize_t written = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        ok = written > 0;
        done += ok ? written : 0;
    }
    struct stat status {};
    ok = ok && ::fstat(fd, &status) == 0;
    const int writeError = errno;
    const bool closed = ::close(fd) == 0;
    if (ok && closed)
        return int(status.st_mode & 07777);
    const int error = ok ? errno : writeError;
    ::unlink(local(path).constData());
    errno = error;
    return -1;
}

}  // namespace

TxFileSet::~TxFileSet()
{
    discard();
}

bool TxFileSet::fail(const QString &file, const QString &reason)
{
    m_failure = {file, reason};
    return false;
}

// A name beside the target that no file of the user's takes: hidden, and marked as this set's.
QString TxFileSet::hiddenName(const QString &target, const char *kind)
{
    const QFileInfo info(target);
    return info.absolutePath() + u"/."_s + info.fileName() + u'.' + QLatin1StringView(kind) + u'-'
           + QString::number(::getpid()) + u'-' + QString::number(++m_names);
}

bool TxFileSet::write(const QString &target, const QByteArray &bytes)
{
    const QString folder = QFileInfo(target).absolutePath();
    if (!QFileInfo::exists(folder)) {
        if (::mkdir(local(folder).constData(), 0777) != 0)
            return fail(folder, systemReason());
        m_madeFolders << folder;
    }
    for (;;) {
        const QString staged = hiddenName(target, "saving");
        const int mode = writeNewFile(staged, bytes);
        if (mode >= 0) {
            m_changes.push_back({target, staged, unsigned(mode), QString()});
            return true;
        }
        if (errno != EEXIST)
            return fail(target, systemReason());
    }
}

void TxFileSet::remove(const QString &target)
{
    m_changes.push_back({target, QString(), 0, QString()});
}

bool TxFileSet::commit()
{
    const bool placed = putInPlace();
    if (placed) {
        // The earlier files go, and the folders made are the set's to keep.
        for (const Change &change : m_changes)
            if (!change.aside.isEmpty())
                ::unlink(local(change.aside).constData());
        m_changes.clear();
        m_madeFolders.clear();
    }
    discard();
    return placed;
}

bool TxFileSet::putInPlace()
{
    for (std::size_t i = 0; i < m_changes.size(); ++i) {
        Change &change = m_changes[i];
        const QByteArray target = local(change.target);
        struct stat earlier {};
        if (::lstat(target.constData(), &earlier) == 0) {
            if (S_ISDIR(earlier.st_mode)) {
                undo(i);
                return fail(change.target, systemReason(EISDIR));  // a folder is never one of the set
            }
            // A file replaced keeps its permissions, as a file written over would.
            if (!change.staged.isEmpty() && S_ISREG(earlier.st_mode) && (earlier.st_mode & 07777) != change.mode)
                ::chmod(local(change.staged).constData(), earlier.st_mode & 07777);
            change.aside = hiddenName(change.target, "earlier");
            if (::rename(target.constData(), local(change.aside).constData()) != 0) {
                const int error = errno;
                change.aside.clear();
                undo(i);
                return fail(change.target, systemReason(error));
            }
        }
        if (!change.staged.isEmpty() && ::rename(local(change.staged).constData(), target.constData()) != 0) {
            const int error = errno;
            undo(i + 1);
            return fail(change.target, systemReason(error));
        }
    }
    return true;
}

// Takes back the first `changes` changes: each new file returns to its hidden name and the
// earlier one to its place.
void TxFileSet::undo(std::size_t changes)
{
    for (std::size_t i = changes; i-- > 0;) {
        Change &change = m_changes[i];
        if (!change.staged.isEmpty() && ::access(local(change.staged).constData(), F_OK) != 0)
            ::rename(local(change.target).constData(), local(change.staged).constData());
        if (!change.aside.isEmpty() && ::rename(local(change.aside).constData(), local(change.target).constData()) == 0)
            change.aside.clear();
    }
}

// The new files not in place go, and the folders made for them when nothing else came in.
void TxFileSet::discard()
{
    for (const Change &change : m_changes)
        if (!change.staged.isEmpty())
            ::unlink(local(change.staged).constData());
    m_changes.clear();
    for (auto it = m_madeFolders.crbegin(); it != m_madeFolders.crend(); ++it)
        QDir().rmdir(*it);
    m_madeFolders.clear();
}

}  // namespace platform::richtext

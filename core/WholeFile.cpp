#include "core/WholeFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <cstring>
#include <functional>
#include <system_error>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace core {
namespace {

// As the kernel counts: a longer chain of links is a loop.
constexpr int kMostLinks = 40;

QByteArray local(const QString &path)
{
    return QFile::encodeName(path);
}

bool fail(WriteFailure &failure, const QString &file, int error)
{
    failure = {file, QString::fromLocal8Bit(std::strerror(error))};
    return false;
}

// Every byte into the descriptor, or false with errno telling why.
bool writeAll(int fd, const char *bytes, qsizetype size)
{
    qsizetype done = 0;
    while (done < size) {
        const ssize_t written = ::write(fd, bytes + done, size_t(size - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return false;
        if (written == 0) {
            errno = ENOSPC;
            return false;
        }
        done += written;
    }
    return true;
}

bool writeAll(int fd, const QByteArray &bytes)
{
    return writeAll(fd, bytes.constData(), bytes.size());
}

// What a file is given: its content written into the descriptor, or false with errno.
using Content = std::function<bool(int fd)>;

Content bytesOf(const QByteArray &bytes)
{
    return [&bytes](int fd) { return writeAll(fd, bytes); };
}

// Everything the source descriptor holds, from where it stands to its end.
Content copyOf(int source)
{
    return [source](int fd) {
        std::vector<char> buffer(1 << 16);
        for (;;) {
            const ssize_t got = ::read(source, buffer.data(), buffer.size());
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                return false;
            if (got == 0)
                return true;
            if (!writeAll(fd, buffer.data(), got))
                return false;
        }
    };
}

// A file with no bytes has no data to flush: it is the file system's own record, as its name is.
bool flushData(int fd)
{
    struct stat written {};
    return (::fstat(fd, &written) == 0 && written.st_size == 0) || ::fdatasync(fd) == 0;
}

// Written, flushed to the disk and closed; false with errno from the first step that failed.
bool writeAndClose(int fd, const Content &content, bool sync)
{
    const bool ok = content(fd) && (!sync || flushData(fd));
    const int error = errno;
    const bool closed = ::close(fd) == 0;
    errno = ok ? errno : error;
    return ok && closed;
}

// The mode a new file gets: what the user's mask leaves of read and write for all.
mode_t newFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

mode_t modeFor(const QString &file, FileAccess access)
{
    if (access == FileAccess::OwnerOnly)
        return S_IRUSR | S_IWUSR;
    struct stat earlier {};
    const bool replacing = ::stat(local(file).constData(), &earlier) == 0 && S_ISREG(earlier.st_mode);
    return replacing ? earlier.st_mode & 07777 : newFileMode();
}

// ".<name>.XXXXXX" beside the file, the name cut between two characters so that the whole stays
// a name the file system takes.
QByteArray hiddenTemplate(const QString &file)
{
    const QFileInfo info(file);
    QString name = u'.' + info.fileName();
    constexpr qsizetype kSuffix = 7;  // ".XXXXXX"
    while (local(name).size() + kSuffix > NAME_MAX)
        name.chop(name.back().isLowSurrogate() ? 2 : 1);
    return local(info.absolutePath() + u'/' + name) + ".XXXXXX";
}

}  // namespace

QString WriteFailure::message() const
{
    return QStringLiteral("ﾌｧｲﾙ \"%1\" に書き込めません: %2").arg(file, reason);
}

bool followLinks(const QString &path, QString &file, WriteFailure &failure)
{
    QString current = QFileInfo(path).absoluteFilePath();
    for (int hop = 0; hop <= kMostLinks; ++hop) {
        const QByteArray name = local(current);
        struct stat status {};
        if (::lstat(name.constData(), &status) != 0 || !S_ISLNK(status.st_mode)) {
            file = current;
            return true;
        }
        QByteArray target(PATH_MAX, '\0');
        const ssize_t length = ::readlink(name.constData(), target.data(), size_t(target.size()));
        if (length < 0)
            return fail(failure, path, errno);
        const QString to = QFile::decodeName(target.left(length));
        // Taken from the link's own folder as the kernel takes it: ".." is not folded away.
        current = QFileInfo(to).isAbsolute() ? to : QFileInfo(current).absolutePath() + u'/' + to;
    }
    return fail(failure, path, ELOOP);
}

namespace {

bool stage(const QString &file, const Content &content, FileAccess access, QString &staged, WriteFailure &failure,
           Flush flush)
{
    const mode_t mode = modeFor(file, access);
    QByteArray name = hiddenTemplate(file);
    const int fd = ::mkstemp(name.data());
    if (fd < 0)
        return fail(failure, file, errno);
    const bool moded = ::fchmod(fd, mode) == 0;
    if (!moded) {
        const int error = errno;
        ::close(fd);
        errno = error;
    }
    if (!moded || !writeAndClose(fd, content, flush == Flush::Now)) {
        const int error = errno;
        ::unlink(name.constData());
        return fail(failure, file, error);
    }
    staged = QFile::decodeName(name);
    return true;
}

// A whole write's target made ready: its content staged beside the file the path leads to, to
// take that file's name; or, for a device, already written into it (nothing staged).
struct Target {
    QString path;  // as the caller named it
    QByteArray file;
    QByteArray staged;
};

bool prepare(const QString &path, const Content &content, FileAccess access, Flush flush, Target &target,
             WriteFailure &failure)
{
    failure = {};
    QString file;
    if (!followLinks(path, file, failure))
        return false;
    target = {path, local(file), QByteArray()};
    struct stat existing {};
    if (::stat(target.file.constData(), &existing) == 0) {
        if (S_ISDIR(existing.st_mode))
            return fail(failure, path, EISDIR);
        if (!S_ISREG(existing.st_mode)) {
            const int fd = ::open(target.file.constData(), O_WRONLY | O_CLOEXEC);
            return (fd >= 0 && writeAndClose(fd, content, false)) || fail(failure, path, errno);
        }
        // A file its owner made read-only stays as it is, though its folder would let it be replaced.
        if (::access(target.file.constData(), W_OK) != 0)
            return fail(failure, path, errno);
    }
    QString staged;
    if (!stage(file, content, access, staged, failure, flush)) {
        failure.file = path;
        return false;
    }
    target.staged = local(staged);
    return true;
}

void dropStaged(const Target &target)
{
    if (!target.staged.isEmpty())
        ::unlink(target.staged.constData());
}

// The staged files of the targets, in their order (a device's target has none).
std::vector<QByteArray> stagedFiles(const std::vector<Target> &targets)
{
    std::vector<QByteArray> files;
    for (const Target &target : targets)
        if (!target.staged.isEmpty())
            files.push_back(target.staged);
    return files;
}

// The staged content takes the file's name; a failure leaves nothing beside it.
bool putInPlace(const Target &target, WriteFailure &failure)
{
    if (target.staged.isEmpty() || ::rename(target.staged.constData(), target.file.constData()) == 0)
        return true;
    const int error = errno;
    dropStaged(target);
    return fail(failure, target.path, error);
}

// The rule every whole write and copy keeps: the content is staged beside the file the path
// leads to, and only whole takes its name.
bool replaceWhole(const QString &path, const Content &content, WriteFailure &failure, FileAccess access)
{
    Target target;
    return prepare(path, content, access, Flush::Now, target, failure) && putInPlace(target, failure);
}

// The source's bytes staged for `to`. A source that cannot be read is said with its own name.
bool prepareCopy(const QString &from, const QString &to, FileAccess access, Flush flush, Target &target,
                 WriteFailure &failure)
{
    const int source = ::open(local(from).constData(), O_RDONLY | O_CLOEXEC);
    if (source < 0) {
        const int error = errno;
        failure = {to, from + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error))};
        return false;
    }
    const bool prepared = prepare(to, copyOf(source), access, flush, target, failure);
    ::close(source);
    return prepared;
}

// The files to the disk together: the disk is asked to write them all first, then each is
// flushed. 0, or the errno of the first that could not be flushed, whose index goes to failed.
// Touches nothing but the descriptors it opens: a set's thread runs it.
int flushAll(const std::vector<QByteArray> &files, std::size_t &failed)
{
    std::vector<int> fds;
    const auto closeAll = [&fds] {
        for (int fd : fds)
            ::close(fd);
    };
    for (const QByteArray &file : files) {
        const int fd = ::open(file.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            const int error = errno;
            closeAll();
            failed = fds.size();
            return error;
        }
        fds.push_back(fd);
        // Only a start: the flush below reports what failed.
        ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    }
    for (std::size_t i = 0; i < fds.size(); ++i) {
        if (::fdatasync(fds[i]) != 0) {
            const int error = errno;
            closeAll();
            failed = i;
            return error;
        }
    }
    closeAll();
    return 0;
}

}  // namespace

bool stageBeside(const QString &file, const QByteArray &bytes, FileAccess access, QString &staged,
                 WriteFailure &failure, Flush flush)
{
    return stage(file, bytesOf(bytes), access, staged, failure, flush);
}

bool flushTogether(const QStringList &staged, WriteFailure &failure)
{
    std::vector<QByteArray> files;
    for (const QString &file : staged)
        files.push_back(local(file));
    std::size_t failed = 0;
    const int error = flushAll(files, failed);
    return error == 0 || fail(failure, staged[qsizetype(failed)], error);
}

bool writeWholeFile(const QString &path, const QByteArray &bytes, WriteFailure &failure, FileAccess access)
{
    return replaceWhole(path, bytesOf(bytes), failure, access);
}

bool copyWholeFile(const QString &from, const QString &to, WriteFailure &failure, FileAccess access)
{
    Target target;
    return prepareCopy(from, to, access, Flush::Now, target, failure) && putInPlace(target, failure);
}

struct CopySet::Staged {
    std::vector<Target> targets;
    std::thread flush;
    std::size_t covered = 0;  // the targets the last flush began with
    // What the flush found, read once it has ended.
    int error = 0;
    std::size_t failed = 0;
};

CopySet::CopySet(FileAccess access) : m_access(access), m_staged(std::make_unique<Staged>()) {}

CopySet::~CopySet()
{
    giveUp(0);
}

bool CopySet::add(const QString &from, const QString &to, WriteFailure &failure)
{
    Target target;
    if (!prepareCopy(from, to, m_access, Flush::WithTheSet, target, failure))
        return false;
    m_staged->targets.push_back(target);
    return true;
}

void CopySet::start()
{
    Staged &set = *m_staged;
    if (set.covered == set.targets.size())
        return;
    // Copies added since a flush began go to the disk with a flush of all.
    if (set.flush.joinable())
        set.flush.join();
    if (set.error != 0)
        return;
    try {
        set.flush = std::thread([&set, files = stagedFiles(set.targets)] { set.error = flushAll(files, set.failed); });
        set.covered = set.targets.size();
    } catch (const std::system_error &) {
        // No thread to be had: finish() flushes the copies itself.
    }
}

bool CopySet::finish(WriteFailure &failure)
{
    failure = {};
    start();
    Staged &set = *m_staged;
    if (set.flush.joinable())
        set.flush.join();
    if (set.error == 0 && set.covered != set.targets.size())
        set.error = flushAll(stagedFiles(set.targets), set.failed);
    if (set.error != 0) {
        // The flush counted the staged files only: the failure names the target of the one it stopped at.
        std::size_t staged = 0;
        for (const Target &target : set.targets)
            if (!target.staged.isEmpty() && staged++ == set.failed)
                fail(failure, target.path, set.error);
        giveUp(0);
        return false;
    }
    for (std::size_t i = 0; i < set.targets.size(); ++i) {
        if (!putInPlace(set.targets[i], failure)) {
            giveUp(i + 1);
            return false;
        }
    }
    set = {};
    return true;
}

void CopySet::giveUp(std::size_t from)
{
    Staged &set = *m_staged;
    if (set.flush.joinable())
        set.flush.join();
    for (std::size_t i = from; i < set.targets.size(); ++i)
        dropStaged(set.targets[i]);
    set = {};
}

bool appendToFile(const QString &path, const QByteArray &bytes, WriteFailure &failure, FileAccess access)
{
    failure = {};
    QString file;
    if (!followLinks(path, file, failure))
        return false;
    const QByteArray name = local(file);
    const mode_t ownerOnly = S_IRUSR | S_IWUSR;
    int fd = ::open(name.constData(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC,
                    access == FileAccess::OwnerOnly ? ownerOnly : 0666);
    const bool made = fd >= 0;
    if (!made && errno == EEXIST)
        fd = ::open(name.constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
    struct stat earlier {};
    if (fd < 0 || ::fstat(fd, &earlier) != 0) {
        const int error = errno;
        if (fd >= 0)
            ::close(fd);
        return fail(failure, path, error);
    }
    const bool regular = S_ISREG(earlier.st_mode);
    // A file made by hand: the others' rights go.
    if (access == FileAccess::OwnerOnly && regular && (earlier.st_mode & 077) != 0 && ::fchmod(fd, ownerOnly) != 0) {
        const int error = errno;
        ::close(fd);
        return fail(failure, path, error);
    }
    if (writeAll(fd, bytes) && (!regular || ::fdatasync(fd) == 0))
        return ::close(fd) == 0 || fail(failure, path, errno);
    const int error = errno;
    // What the file held stays, and only that.
    if (made)
        ::unlink(name.constData());
    else if (regular && ::ftruncate(fd, earlier.st_size) == 0)
        ::fdatasync(fd);
    ::close(fd);
    return fail(failure, path, error);
}

}  // namespace core

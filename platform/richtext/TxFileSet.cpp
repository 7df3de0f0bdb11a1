#include "platform/richtext/TxFileSet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace platform::richtext {

using namespace Qt::StringLiterals;

namespace {

// A rename within one file system: the new name is replaced in one step, never copied.
bool move(const QString &from, const QString &to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

QString systemReason()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// A new file of the bytes, as the user's new files are made; errno tells why when it fails
// (a disk that is full stops a write part of the way).
bool writeFile(const QString &path, const QByteArray &bytes)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    bool ok = true;
    for (qsizetype done = 0; ok && done < bytes.size();) {
        const ssize_t written = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        ok = written > 0;
        done += ok ? written : 0;
    }
    const int writeError = errno;
    if (::close(fd) != 0)
        return false;
    errno = writeError;
    return ok;
}

}  // namespace

// A rename made while the set goes in place, undone by the reverse one.
struct TxFileSet::Done {
    QString from;
    QString to;
};

TxFileSet::TxFileSet(const QString &folder) : m_folder(folder) {}

// The set's folder goes with what is left in it: files never put in place, or the earlier ones.
TxFileSet::~TxFileSet() = default;

bool TxFileSet::fail(const QString &file, const QString &reason)
{
    m_failure = {file, reason};
    return false;
}

bool TxFileSet::stage()
{
    if (!m_stage)
        m_stage = std::make_unique<QTemporaryDir>(m_folder + u"/.saving-XXXXXX"_s);
    return m_stage->isValid() || fail(m_folder, m_stage->errorString());
}

bool TxFileSet::write(const QString &target, const QByteArray &bytes)
{
    if (!stage())
        return false;
    const QString staged = m_stage->filePath(QString::number(m_changes.size()));
    if (!writeFile(staged, bytes))
        return fail(target, systemReason());
    m_changes.push_back({target, staged});
    return true;
}

void TxFileSet::remove(const QString &target)
{
    m_changes.push_back({target, QString()});
}

bool TxFileSet::commit()
{
    if (m_changes.empty())
        return true;
    const bool placed = stage() && putInPlace();
    m_stage.reset();  // the set's folder goes, with the earlier files or the new ones
    m_changes.clear();
    return placed;
}

bool TxFileSet::putInPlace()
{
    const QString aside = m_stage->filePath(u"earlier"_s);
    if (!QDir().mkdir(aside))
        return fail(aside, systemReason());
    std::vector<Done> done;
    QStringList madeFolders;
    // The reason is taken before the undoing renames can change errno.
    const auto failHere = [&](const QString &file, const QString &reason) {
        undo(done, madeFolders);
        return fail(file, reason);
    };
    for (std::size_t i = 0; i < m_changes.size(); ++i) {
        const Change &change = m_changes[i];
        const QFileInfo earlier(change.target);
        if (earlier.isDir() && !earlier.isSymLink())
            return failHere(change.target, QString::fromLocal8Bit(std::strerror(EISDIR)));  // a folder is never one of the set
        const QString folder = earlier.absolutePath();
        if (!change.staged.isEmpty() && !QFileInfo::exists(folder)) {
            if (!QDir().mkdir(folder))
                return failHere(folder, systemReason());
            madeFolders << folder;
        }
        if (earlier.exists() || earlier.isSymLink()) {
            // A file replaced keeps its permissions, as a file written over would.
            if (!change.staged.isEmpty() && earlier.isFile() && !earlier.isSymLink())
                QFile::setPermissions(change.staged, earlier.permissions());
            const QString setAside = aside + u'/' + QString::number(i);
            if (!move(change.target, setAside))
                return failHere(change.target, systemReason());
            done.push_back({change.target, setAside});
        }
        if (!change.staged.isEmpty()) {
            if (!move(change.staged, change.target))
                return failHere(change.target, systemReason());
            done.push_back({change.staged, change.target});
        }
    }
    return true;
}

void TxFileSet::undo(const std::vector<Done> &done, const QStringList &madeFolders)
{
    for (auto it = done.rbegin(); it != done.rend(); ++it)
        move(it->to, it->from);
    for (auto it = madeFolders.crbegin(); it != madeFolders.crend(); ++it)
        QDir().rmdir(*it);
}

}  // namespace platform::richtext

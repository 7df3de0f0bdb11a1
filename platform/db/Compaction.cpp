/*
 * Carries out the file steps of a compaction with plain POSIX calls, one method per step and no
 * state but three paths fixed at construction. The copy must be synced before it is renamed into
 * place, and the old file kept before that, or restoreOld() has nothing to put back.
 */
#include "platform/db/Compaction.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace platform::db {

namespace {

// Reads errno, so it has to follow the failed call before another one changes it.
QString systemError(const QString &what, const QString &path)
{
    return QStringLiteral("%1 %2: %3").arg(what, path, QString::fromLocal8Bit(std::strerror(errno)));
}

// fsync() works on the file, not on the descriptor that wrote it, so a fresh read-only descriptor
// is enough; a directory is synced the same way.
bool syncPath(const QString &path, int flags)
{
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool removeIfPresent(const QString &path, QString &error)
{
    // A file that is not there counts as removed.
    if (::unlink(QFile::encodeName(path).constData()) == 0 || errno == ENOENT)
        return true;
    error = systemError(QStringLiteral("cannot remove"), path);
    return false;
}

// A copy made by writing, for file systems without hard links.
bool copyDurably(const QString &from, const QString &to, QString &error)
{
    // QFile::copy() does not overwrite, so an earlier file must go first.
    QFile::remove(to);
    if (!QFile::copy(from, to) || !syncPath(to, O_RDONLY)) {
        error = systemError(QStringLiteral("cannot keep a copy of"), from);
        return false;
    }
    return true;
}

}  // namespace

Compaction::Compaction(const QString &databasePath) : m_database(databasePath)
{
    // "Data.mdb" gives "Data$$.mdb" and "Data$$.bak"; a path without the extension gets the
    // endings appended.
    const QString base = databasePath.endsWith(QStringLiteral(".mdb"), Qt::CaseInsensitive)
                             ? databasePath.chopped(4)
                             : databasePath;
    m_copy = base + QStringLiteral("$$.mdb");
    m_kept = base + QStringLiteral("$$.bak");
}

// Leftovers of an interrupted run: the database path holds a whole database (old or new), so
// neither the copy nor the kept file is needed any more.
bool Compaction::removeLeftovers(QString &error) const
{
    return removeIfPresent(m_copy, error) && removeIfPresent(m_kept, error);
}

bool Compaction::syncCopy(QString &error) const
{
    if (syncPath(m_copy, O_RDONLY))
        return true;
    error = systemError(QStringLiteral("cannot write"), m_copy);
    return false;
}

bool Compaction::keepOld(QString &error) const
{
    // link() fails when the new name exists.
    if (!removeIfPresent(m_kept, error))
        return false;
    const QByteArray database = QFile::encodeName(m_database);
    if (::link(database.constData(), QFile::encodeName(m_kept).constData()) == 0)
        return true;
    return copyDurably(m_database, m_kept, error);
}

bool Compaction::putCopyInPlace(QString &error) const
{
    if (::rename(QFile::encodeName(m_copy).constData(), QFile::encodeName(m_database).constData()) != 0) {
        error = systemError(QStringLiteral("cannot replace"), m_database);
        return false;
    }
    // Syncing the directory makes the rename itself last through a power loss; the new file is
    // already in place, so this does not change the answer.
    syncPath(QFileInfo(m_database).absolutePath(), O_RDONLY | O_DIRECTORY);
    return true;
}

bool Compaction::restoreOld(QString &error) const
{
    // Uses up the kept name. While both names are still links to one file, rename() succeeds and
    // leaves both.
    if (::rename(QFile::encodeName(m_kept).constData(), QFile::encodeName(m_database).constData()) != 0) {
        error = systemError(QStringLiteral("cannot put back"), m_database);
        return false;
    }
    syncPath(QFileInfo(m_database).absolutePath(), O_RDONLY | O_DIRECTORY);
    return true;
}

void Compaction::dropCopy() const
{
    QString ignored;
    removeIfPresent(m_copy, ignored);
}

void Compaction::dropOld() const
{
    QString ignored;
    removeIfPresent(m_kept, ignored);
}

}  // namespace platform::db

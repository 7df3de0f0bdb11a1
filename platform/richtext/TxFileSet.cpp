/*
 * Carries a group of file replacements and removals through in phases. write(), writeOwn() and
 * remove() only add to m_changes, the new bytes waiting in hidden files; commit() flushes those
 * files and then renames them into place one by one. When a step of putInPlace() fails, undo()
 * walks the finished renames back, and discard() then deletes the hidden files and the folders
 * made.
 */
#include "platform/richtext/TxFileSet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace platform::richtext {

using namespace Qt::StringLiterals;

namespace {

QByteArray local(const QString &path)
{
    return QFile::encodeName(path);
}

// The default argument is read at the call, so the call must come before anything else that may
// set errno.
QString systemReason(int error = errno)
{
    return QString::fromLocal8Bit(std::strerror(error));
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
    // For "page.htm" the name is like ".page.htm.earlier-4711-1": process id, then a counter that
    // keeps names within the set apart. It lies in the target's own folder, so the rename stays on
    // one file system.
    const QFileInfo info(target);
    return info.absolutePath() + u"/."_s + info.fileName() + u'.' + QLatin1StringView(kind) + u'-'
           + QString::number(::getpid()) + u'-' + QString::number(++m_names);
}

bool TxFileSet::write(const QString &target, const QByteArray &bytes)
{
    QString file;
    core::WriteFailure failure;
    return core::followLinks(target, file, failure) ? stage(target, file, bytes) : fail(target, failure.reason);
}

bool TxFileSet::writeOwn(const QString &target, const QByteArray &bytes)
{
    return stage(target, QFileInfo(target).absoluteFilePath(), bytes);
}

bool TxFileSet::stage(const QString &target, const QString &file, const QByteArray &bytes)
{
    const QString folder = QFileInfo(file).absolutePath();
    if (!QFileInfo::exists(folder)) {
        // Only one level is made; a folder whose parent is missing too fails here.
        if (::mkdir(local(folder).constData(), 0777) != 0)
            return fail(folder, systemReason());
        m_madeFolders << folder;
    }
    QString staged;
    core::WriteFailure failure;
    if (!core::stageBeside(file, bytes, core::FileAccess::Shared, staged, failure, core::Flush::WithTheSet))
        return fail(target, failure.reason);
    m_changes.push_back({file, target, staged, QString()});
    return true;
}

void TxFileSet::remove(const QString &target)
{
    // The empty staged name marks a removal. No link is followed, so a link goes itself and not
    // the file it leads to.
    m_changes.push_back({target, target, QString(), QString()});
}

bool TxFileSet::commit()
{
    const bool placed = flush() && putInPlace();
    if (placed) {
        // The earlier files go, and the folders made are the set's to keep.
        for (const Change &change : m_changes)
            if (!change.aside.isEmpty())
                ::unlink(local(change.aside).constData());
        // With both lists empty, the discard() below has nothing to do. After a failure they are
        // still filled, and it cleans up.
        m_changes.clear();
        m_madeFolders.clear();
    }
    discard();
    return placed;
}

bool TxFileSet::flush()
{
    QStringList staged;
    for (const Change &change : m_changes)
        if (!change.staged.isEmpty())
            staged << change.staged;
    core::WriteFailure failure;
    if (core::flushTogether(staged, failure))
        return true;
    // The failure names the hidden file; the caller knows the target.
    const auto failed = std::find_if(m_changes.cbegin(), m_changes.cend(),
                                     [&failure](const Change &change) { return change.staged == failure.file; });
    return fail(failed != m_changes.cend() ? failed->named : failure.file, failure.reason);
}

bool TxFileSet::putInPlace()
{
    for (std::size_t i = 0; i < m_changes.size(); ++i) {
        Change &change = m_changes[i];
        const QByteArray target = local(change.target);
        struct stat earlier {};
        // lstat() looks at the name itself, so a link that leads nowhere still counts as an
        // earlier file and is set aside.
        if (::lstat(target.constData(), &earlier) == 0) {
            if (S_ISDIR(earlier.st_mode)) {
                // Change i has moved nothing yet, so only those before it are taken back.
                undo(i);
                return fail(change.named, systemReason(EISDIR));  // a folder is never one of the set
            }
            change.aside = hiddenName(change.target, "earlier");
            if (::rename(target.constData(), local(change.aside).constData()) != 0) {
                // undo() makes system calls of its own, which may overwrite errno.
                const int error = errno;
                change.aside.clear();
                undo(i);
                return fail(change.named, systemReason(error));
            }
        }
        if (!change.staged.isEmpty() && ::rename(local(change.staged).constData(), target.constData()) != 0) {
            const int error = errno;
            // The earlier file of change i is already aside, so this change is undone too: a
            // failure at i = 2 takes back 2, 1 and 0.
            undo(i + 1);
            return fail(change.named, systemReason(error));
        }
    }
    return true;
}

// Takes back the first `changes` changes: each new file returns to its hidden name and the
// earlier one to its place.
void TxFileSet::undo(std::size_t changes)
{
    // The order is backwards because a target may occur twice: the second change then set aside
    // the first one's new file, which must return before the original does.
    for (std::size_t i = changes; i-- > 0;) {
        Change &change = m_changes[i];
        // A hidden name that no longer exists shows that the new file had reached its target.
        // Moving it back frees the target and lets discard() find it.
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
    // The last folder made goes first, so one made inside another is gone before its parent.
    // rmdir() takes only empty folders, so one that holds other files stays.
    for (auto it = m_madeFolders.crbegin(); it != m_madeFolders.crend(); ++it)
        QDir().rmdir(*it);
    m_madeFolders.clear();
}

}  // namespace platform::richtext

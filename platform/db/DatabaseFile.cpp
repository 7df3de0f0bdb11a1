/*
 * Tells what a path holds from its file status and first bytes, without starting SQLite, and
 * copies templates through core::copyWholeFile; neither function keeps state between calls.
 */
#include "platform/db/DatabaseFile.h"

#include "core/WholeFile.h"

#include <QFile>
#include <QFileInfo>

namespace platform::db {

DatabaseFileKind databaseFileKind(const QString &path)
{
    const QFileInfo info(path);
    // A directory counts as Missing too.
    if (!info.exists() || !info.isFile())
        return DatabaseFileKind::Missing;
    if (info.size() == 0)
        return DatabaseFileKind::Empty;
    QFile file(path);
    // Present but unreadable is Other, so Missing still means that no file is there.
    if (!file.open(QIODevice::ReadOnly))
        return DatabaseFileKind::Other;
    // The longest signature below takes 4 + 15 = 19 bytes; a shorter file just yields fewer and
    // matches none.
    const QByteArray head = file.read(20);
    // The written \0 counts: all 16 bytes must match.
    if (head.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        return DatabaseFileKind::SQLite;
    // Jet 3/4 and ACE files: 00 01 00 00, then the engine's name.
    if (head.startsWith(QByteArrayLiteral("\x00\x01\x00\x00Standard Jet DB")) ||
        head.startsWith(QByteArrayLiteral("\x00\x01\x00\x00Standard ACE DB")))
        return DatabaseFileKind::Access;
    return DatabaseFileKind::Other;
}

bool copyTemplate(const QString &from, const QString &to, QString *error)
{
    // Personal data: the copy is its owner's alone, whatever the template allowed.
    core::WriteFailure failure;
    if (core::copyWholeFile(from, to, failure, core::FileAccess::OwnerOnly))
        return true;
    if (error)
        *error = from + QStringLiteral(" could not be copied to ") + to + QStringLiteral(": ") + failure.reason;
    return false;
}

}  // namespace platform::db

/*
 * Decides whether a file or an open database is the program's own, by the file's kind first and
 * then by the tables it holds. checkProgramDatabase opens the file and hands it to
 * checkProgramTables; both send engine errors through checkFailedOpen, so that a failure to read
 * is not mistaken for a foreign file. refusalText turns the resulting verdict into the user's
 * message.
 */
#include "data/ProgramDatabase.h"

#include "data/SqliteConnection.h"

#include "platform/db/Database.h"
#include "platform/db/DatabaseFile.h"

#include <QStringList>

#include <algorithm>

namespace data {
namespace {

using Verdict = DatabaseCheck::Verdict;
using platform::db::DatabaseFileKind;

const QStringList &tablesOf(DatabaseKind kind)
{
    static const QStringList main{QStringLiteral("km更新"), QStringLiteral("dbDomn")};
    static const QStringList local{QStringLiteral("ka共有"), QStringLiteral("dbUsr")};
    return kind == DatabaseKind::Main ? main : local;
}

// An empty file is a database that lost all it held; SQLite would take it for a new one.
DatabaseCheck emptyFile()
{
    return {Verdict::Damaged, QStringLiteral("the file is empty (0 bytes)")};
}

}  // namespace

DatabaseCheck checkProgramDatabase(const QString &file, DatabaseKind kind, std::shared_ptr<SqliteConnection> *opened)
{
    // The kind is looked at before SQLite opens the file, so missing, empty and foreign files are
    // never opened here.
    switch (platform::db::databaseFileKind(file)) {
    case DatabaseFileKind::Empty:
        return emptyFile();
    case DatabaseFileKind::SQLite:
        break;
    case DatabaseFileKind::Missing:
    case DatabaseFileKind::Access:
    case DatabaseFileKind::Other:
        return {Verdict::Foreign, QString()};
    }
    using platform::db::Route;
    auto connection = std::make_shared<SqliteConnection>();
    if (!connection->openFile(file, kind == DatabaseKind::Main ? Route::Main : Route::Local, 5))
        return checkFailedOpen(connection->database().lastError());
    const DatabaseCheck check = checkProgramTables(connection->database(), kind);
    // The caller's pointer is set only for a program database; after any other verdict it stays as
    // it was, and the connection goes with the local pointer.
    if (check.isProgram() && opened)
        *opened = std::move(connection);
    return check;
}

DatabaseCheck checkProgramTables(platform::db::Database &database, DatabaseKind kind)
{
    // The table list is read once: a failure to read it says why, where a missing table only
    // says that the file is another program's.
    const QStringList tables = database.tableNames();
    if (const platform::db::DbError &error = database.lastError())
        return checkFailedOpen(error);
    const QStringList &needed = tablesOf(kind);
    if (std::all_of(needed.begin(), needed.end(), [&tables](const QString &table) {
            return tables.contains(table, Qt::CaseInsensitive);
        }))
        return {};
    // An empty file can open without an error and list no tables. Asking for its kind here tells
    // it from a foreign one, also when the caller brought the database already open.
    if (platform::db::databaseFileKind(database.path()) == DatabaseFileKind::Empty)
        return emptyFile();
    return {Verdict::Foreign, QString()};
}

DatabaseCheck checkFailedOpen(const platform::db::DbError &error)
{
    using Code = platform::db::DbError::Code;
    // Only the engine's Damaged code becomes Damaged; every other error counts as Unreadable,
    // which makes no claim about the content.
    return {error.code == Code::Damaged ? Verdict::Damaged : Verdict::Unreadable, error.message};
}

QString refusalText(const QString &file, const DatabaseCheck &check)
{
    // The engine's reason may name the file again.
    const QString reason = check.reason.startsWith(file + QStringLiteral(": ")) ? check.reason.mid(file.size() + 2)
                                                                               : check.reason;
    switch (check.verdict) {
    case Verdict::Program:
        break;
    case Verdict::Foreign:
        return file + QStringLiteral(" はこのﾌﾟﾛｸﾞﾗﾑのﾃﾞｰﾀｰﾍﾞｰｽではありません");
    case Verdict::Damaged:
        return file + QStringLiteral(" は破損しています\r") + reason
               + QStringLiteral("\rﾊﾞｯｸｱｯﾌﾟから戻して下さい");
    case Verdict::Unreadable:
        return file + QStringLiteral(" を読み込めません\r") + reason;
    }
    // Reached for a program database, which has nothing to refuse: the text is empty.
    return QString();
}

}  // namespace data

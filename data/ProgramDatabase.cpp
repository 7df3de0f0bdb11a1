#include "data/ProgramDatabase.h"

#include "platform/db/Database.h"
#include "platform/db/DatabaseFile.h"

#include <QStringList>

#include <algorithm>

namespace data {
namespace {

const QStringList &tablesOf(DatabaseKind kind)
{
    static const QStringList main{QStringLiteral("km更新"), QStringLiteral("dbDomn")};
    static const QStringList local{QStringLiteral("ka共有"), QStringLiteral("dbUsr")};
    return kind == DatabaseKind::Main ? main : local;
}

}  // namespace

bool isProgramDatabase(const QString &file, DatabaseKind kind)
{
    if (platform::db::databaseFileKind(file) != platform::db::DatabaseFileKind::SQLite)
        return false;
    platform::db::Database database;
    return database.open(file, {platform::db::Route::Local, false, 5}) && holdsProgramTables(database, kind);
}

bool holdsProgramTables(platform::db::Database &database, DatabaseKind kind)
{
    const QStringList &tables = tablesOf(kind);
    return std::all_of(tables.begin(), tables.end(), [&database](const QString &table) { return database.hasTable(table); });
}

}  // namespace data

/*
 * Builds new main and local databases from SQL scripts and opens the two data services. The path
 * overloads each make their own database object, pass it to the reference overload for the
 * scripts, then run the optional fill inside one transaction. A failed open, script or fill commit
 * ends the process through qFatal.
 */
#include "tests/benchmarks/SchemaDatabases.h"

#include "platform/db/JetScript.h"

#include "data/zClt.h"
#include "data/zSvr.h"

#include <QStringList>

namespace bench {

namespace {

void create(platform::db::Database &database, const QString &path, platform::db::Route route,
            const QStringList &scripts)
{
    platform::db::OpenOptions options;
    options.create = true;
    options.route = route;
    if (!database.open(path, options))
        qFatal("%s", qPrintable(database.lastError().message));
    // Scripts run in list order. Folder and file name are joined as they stand, so
    // ZELTA_SQL_SCRIPTS has to end in a separator.
    for (const QString &script : scripts) {
        QString error;
        if (!platform::db::JetScript::runFile(database, QStringLiteral(ZELTA_SQL_SCRIPTS) + script, error))
            qFatal("%s", qPrintable(error));
    }
}

void fillInOneTransaction(platform::db::Database &database, const Fill &fill)
{
    // Calling an empty std::function throws, so the default fill returns before a transaction
    // begins.
    if (!fill)
        return;
    database.beginTransaction();
    fill(database);
    if (!database.commitTransaction())
        qFatal("%s", qPrintable(database.lastError().message));
}

}  // namespace

void createMain(platform::db::Database &database, const QString &path)
{
    create(database, path, platform::db::Route::Main, {QStringLiteral("main.sql"), QStringLiteral("codes.sql")});
}

void createLocal(platform::db::Database &database, const QString &path)
{
    create(database, path, platform::db::Route::Local,
           {QStringLiteral("local.sql"), QStringLiteral("dict.sql"), QStringLiteral("dict-local.sql"), QStringLiteral("codes.sql")});
    database.execute(QStringLiteral("Insert Into ka共有 (no共有, sa端末) Values (1, 'PC')"));
}

void createMain(const QString &path, const Fill &fill)
{
    platform::db::Database database;
    createMain(database, path);
    fillInOneTransaction(database, fill);
}

void createLocal(const QString &path, const Fill &fill)
{
    platform::db::Database database;
    createLocal(database, path);
    fillInOneTransaction(database, fill);
}

void openServices()
{
    // Starts true, so a zClt open that leaves the flag alone counts as failed and zSvr is not
    // tried.
    bool failed = true;
    zClt::instance().D_Open(failed);
    if (!failed)
        zSvr::instance().D_Open(failed);
    if (failed)
        qFatal("the databases did not open");
}

}  // namespace bench

/*
 * Asks zClt for the connection on each call and keeps no copy, so callers must test for nullptr
 * each time.
 */
#include "services/LocalDatabase.h"

#include "data/zClt.h"

namespace services {

platform::db::Database *localDatabase(const core::ErrorReporter &reporter, const QString &procedure)
{
    platform::db::Database *database = zClt::instance().oLcDb();
    if (!database)
        reporter.report(procedure, QStringLiteral("the local database is closed"));
    return database;
}

}  // namespace services

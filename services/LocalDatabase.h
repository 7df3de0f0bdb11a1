// The local database for a table of the program's own that binds its values: the open
// connection, or nullptr after the closed database was reported under the caller's procedure.
#pragma once

#include "core/ErrorReport.h"

#include <QString>

namespace platform::db {
class Database;
}

namespace services {

platform::db::Database *localDatabase(const core::ErrorReporter &reporter, const QString &procedure);

}  // namespace services

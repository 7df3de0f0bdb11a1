#include "platform/odbc/DriverManager.h"

#include "core/ProgramModule.h"

#include <atomic>

namespace platform::odbc {

const DriverManager *driverManager(QString *reason)
{
    // Kept once found: a query asks for it with every value it reads.
    static std::atomic<const DriverManager *> loaded = nullptr;
    if (const DriverManager *known = loaded.load())
        return known;
    using Functions = const DriverManager *();
    Functions *const functions =
        core::moduleFunction<Functions>(QStringLiteral(ZELTA_ODBC_DRIVER_MANAGER), "zeltaOdbcDriverManager", reason);
    const DriverManager *found = functions ? functions() : nullptr;
    loaded.store(found);
    return found;
}

}  // namespace platform::odbc

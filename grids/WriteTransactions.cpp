/*
 * Binds begin, commit, rollback and the change count to one database, so that a caller need not
 * know which one it writes to.
 */
#include "grids/WriteTransactions.h"

#include "data/zClt.h"
#include "data/zSvr.h"

#include "platform/db/Database.h"

namespace grids {

WriteTransactions writeTransactionsOf(bool local)
{
    if (local) {
        platform::db::Database *db = zClt::instance().oLcDb();
        if (!db)
            return {};
        // These hold a plain pointer, so the local database must outlive them.
        return {[db] { return db->beginTransaction(); }, [db] { return db->commitTransaction(); },
                [db] { return db->rollbackTransaction(); },
                [db] { return std::optional<qint64>(db->totalChanges()); }};
    }
    const std::shared_ptr<data::Connection> connection = zSvr::instance().connection();
    if (!connection)
        return {};
    // Each function shares ownership of the connection object, which therefore lives as long as
    // any of them does.
    return {[connection] { return connection->beginTransaction(); },
            [connection] { return connection->commitTransaction(); },
            [connection] { return connection->rollbackTransaction(); },
            [connection] {
                const platform::db::Database *file = connection->file();
                return file ? std::optional<qint64>(file->totalChanges()) : std::nullopt;
            }};
}

}  // namespace grids

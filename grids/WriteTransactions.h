// The nested transactions of the database a view writes to: the first begin opens the
// transaction, each further one a savepoint. The views begin them on the connection itself, not
// through zSvr::D_Tran, so that a write never closes the paged cursor of a table beside them.
#pragma once

#include <QtGlobal>

#include <functional>
#include <optional>

namespace grids {

struct WriteTransactions {
    std::function<bool()> begin;
    std::function<bool()> commit;
    std::function<bool()> rollback;
    // The connection's count of rows written so far; nullopt where it cannot tell (a server).
    std::function<std::optional<qint64>()> changes;
    explicit operator bool() const { return bool(begin); }
};

// The local database's when local is set, else the main database's; empty while it is closed.
WriteTransactions writeTransactionsOf(bool local);

}  // namespace grids

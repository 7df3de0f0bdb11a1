// The connection the data services hold to a database, whatever stands behind it: a database
// file (SQLite, speaking the Jet dialect) or a server reached through ODBC (speaking its own).
// Results are read forward through a Cursor, which holds the database's read lock only while it
// exists, so that an open list never keeps other terminals from writing.
#pragma once

#include "platform/db/ResultSet.h"

#include "core/Variant.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform::db {
class Database;
}

namespace data {

class Cursor {
public:
    virtual ~Cursor() = default;

    virtual const std::vector<platform::db::ResultColumn> &columns() const = 0;
    // Appends up to maxRows rows (all when negative) to into; false on failure.
    virtual bool fetch(platform::db::ResultSet &into, qint64 maxRows = -1) = 0;
    // No row is left to read (it looks one row ahead); false also after a failure.
    virtual bool atEnd() = 0;
    virtual QString error() const = 0;
};

// A query's result fixed when it opened: later changes, by this connection or another, leave it
// as it was (a row deleted since still shows as it stood). Its rows are numbered from 0 in the
// query's order and read by number, never by passing over the rows before them.
//
// One opened with its first rows only (openFixedDeferred) is fixed when complete() is called or
// a read goes past them: from then on as above, taken as the result stood at that moment. A
// database file can fix it a slice at a time (complete() with a budget), the result standing as
// it was when the first slice began.
class FixedResult {
public:
    virtual ~FixedResult() = default;

    virtual const std::vector<platform::db::ResultColumn> &columns() const = 0;
    // Appends up to maxRows rows from row first on; more tells whether a row follows them.
    virtual bool read(qint64 first, qint64 maxRows, platform::db::ResultSet &into, bool &more) = 0;
    virtual QString error() const = 0;

    virtual bool isComplete() const { return true; }
    // Fixes the whole result now unless it is, or with a budget above zero fixes more of it for
    // about that long (isComplete() then tells whether it is whole); once whole, firstRowsKept
    // tells whether it still begins with the rows read before. False on failure.
    virtual bool complete(bool &firstRowsKept, std::chrono::milliseconds budget = std::chrono::milliseconds::zero())
    {
        Q_UNUSED(budget);
        firstRowsKept = true;
        return true;
    }
};

class Connection {
public:
    virtual ~Connection() = default;

    // The OLE DB provider the connection stands for: it names "Jet" for a database file.
    virtual QString providerName() const = 0;
    // The database file's path, or the server's name.
    virtual QString dataSourceName() const = 0;

    // values fill the statement's "?" parameters in order.
    virtual bool execute(const QString &sql, const std::vector<core::Variant> &values = {},
                         qint64 *changed = nullptr) = 0;
    // The rows of a query, read forward; nullptr on failure (lastError() tells why).
    virtual std::unique_ptr<Cursor> open(const QString &sql, const std::vector<core::Variant> &values = {}) = 0;
    // The result of a query, fixed now; nullptr on failure.
    virtual std::unique_ptr<FixedResult> openFixed(const QString &sql) = 0;
    // The same, reading only the first rows now where the connection can leave the rest for
    // later (see FixedResult); a server fixes the whole result at once.
    virtual std::unique_ptr<FixedResult> openFixedDeferred(const QString &sql, qint64 firstRows)
    {
        Q_UNUSED(firstRows);
        return openFixed(sql);
    }

    // Transactions nest; the outermost takes the write lock at once.
    virtual bool beginTransaction() = 0;
    virtual bool commitTransaction() = 0;
    virtual bool rollbackTransaction() = 0;
    virtual bool inTransaction() const = 0;

    // The server's number procedure syDnNo: the first of count numbers for the counter.
    virtual std::optional<std::int32_t> callNumberProcedure(const QString &counter, std::int32_t count) = 0;
    virtual QStringList primaryKey(const QString &table) = 0;
    // The database's own tables (no views) that have a column of that name, compared without
    // regard to case; nullopt when the schema cannot be read (lastError() tells why).
    virtual std::optional<QStringList> tablesWithColumn(const QString &column) = 0;

    virtual QString lastError() const = 0;
    // Many short reads in a row take the database's read lock once while the returned hold lives,
    // and all see the database as it stood when it was taken; the connection still writes
    // meanwhile, other terminals wait to. A server keeps no such lock: nothing is held.
    virtual std::shared_ptr<const void> holdReads() { return nullptr; }
    // The file behind the connection; nullptr for a server.
    virtual platform::db::Database *file() { return nullptr; }

    // Runs the call once no transaction is open: now, or when the outermost one has ended.
    // What it shows to the user then never holds the database locked for other terminals.
    void afterTransaction(std::function<void()> call);

protected:
    // A commit or rollback calls this: the calls waiting run once no transaction is left.
    void transactionsMayHaveEnded();

private:
    std::vector<std::function<void()>> m_afterTransaction;
};

// A transaction for the length of a scope, rolled back on leaving it unless committed.
class ConnectionTransaction {
public:
    explicit ConnectionTransaction(Connection &connection)
        : m_connection(connection), m_active(connection.beginTransaction()) {}
    ~ConnectionTransaction()
    {
        if (m_active)
            m_connection.rollbackTransaction();
    }
    ConnectionTransaction(const ConnectionTransaction &) = delete;
    ConnectionTransaction &operator=(const ConnectionTransaction &) = delete;

    bool isActive() const { return m_active; }
    bool commit()
    {
        m_active = false;
        return m_connection.commitTransaction();
    }

private:
    Connection &m_connection;
    bool m_active;
};

}  // namespace data

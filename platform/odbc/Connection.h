// A connection to a server database through unixODBC (the FreeTDS driver for SQL Server): the
// stand-in for an ADO connection in server mode. Statements are sent as the program wrote them,
// in the server's dialect, but for their values: those given and the texts written into them
// (bindLiterals) travel as bound parameters. Errors carry the driver's diagnostics, never the
// connection string, so that a password cannot reach a log.
#pragma once

#include "platform/odbc/Query.h"

#include "core/Variant.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace platform::odbc {

class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // timeoutSeconds bounds the login and every statement.
    bool open(const QString &connectionString, int timeoutSeconds);
    void close();
    bool isOpen() const;
    const QString &lastError() const { return m_error; }

    // changed receives the rows an INSERT, UPDATE or DELETE touched.
    bool execute(const QString &sql, const std::vector<core::Variant> &values = {},
                 qint64 *changed = nullptr);
    // A running query, read forward; nullptr on failure.
    // With scrollable, a static, read-only cursor the server keeps: the result as it stood when
    // the query ran, any row of it reached directly (Query::seek).
    std::unique_ptr<Query> query(const QString &sql, const std::vector<core::Variant> &values = {},
                                 bool scrollable = false);
    // A call such as "{call p(?, ?, ?)}" whose last parameter is a whole-number output.
    std::optional<qint32> callWithOutput(const QString &sql, const std::vector<core::Variant> &values);

    // Transactions nest: the outermost switches auto-commit off, inner ones are savepoints.
    bool beginTransaction();
    bool commitTransaction();
    bool rollbackTransaction();
    int transactionDepth() const { return m_depth; }

    // The key columns of a table, in key order.
    std::vector<QString> primaryKey(const QString &table);

private:
    struct Handles;

    bool fail(const QString &message);
    bool setAutoCommit(bool on);
    bool endTransaction(bool commit);

    std::unique_ptr<Handles> m_handles;
    QString m_error;
    int m_timeout = 30;
    int m_depth = 0;
};

}  // namespace platform::odbc

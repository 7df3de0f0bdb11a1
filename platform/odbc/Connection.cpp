/*
 * Runs SQL on a server through the ODBC driver manager and keeps one connection's handles, last
 * error, timeout and transaction depth. open() publishes the handles in m_handles only once
 * connected, and the other operations take a null m_handles as "not open". execute() is built on
 * query(), which turns literals into parameters, runs the statement and hands it over inside a
 * Query. Nested transactions are counted in m_depth: the first level switches autocommit off,
 * deeper ones are savepoints on the server.
 */
#include "platform/odbc/Connection.h"

#include "platform/odbc/BoundLiterals.h"
#include "platform/odbc/OdbcStatement.h"

#include "core/Convert.h"

#include <algorithm>

namespace platform::odbc {

// Owns the environment and the connection allocated from it. ODBC wants them released in reverse
// order: disconnect, free the connection, then free the environment, which as a member goes after
// the destructor's body.
struct Connection::Handles {
    Handles() : environment(SQL_HANDLE_ENV, SQL_NULL_HANDLE)
    {
        // The version has to be declared before a connection handle can be allocated from the
        // environment.
        if (environment.isValid())
            manager().setEnvironmentAttribute(environment.get(), SQL_ATTR_ODBC_VERSION,
                                              reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    }
    ~Handles()
    {
        if (connected)
            manager().disconnect(connection->get());
        connection.reset();
    }

    Handle environment;
    std::unique_ptr<Handle> connection;
    // Set only after driverConnect succeeds, so a failed open frees the handle without a
    // disconnect.
    bool connected = false;
};

Connection::Connection() = default;

Connection::~Connection()
{
    close();
}

// Returns false so that a caller can record the reason and leave in one statement.
bool Connection::fail(const QString &message)
{
    m_error = message;
    return false;
}

bool Connection::open(const QString &connectionString, int timeoutSeconds)
{
    // Whatever was open is given up first, so after a failed open nothing is connected.
    close();
    m_error.clear();
    // Kept for query() and callWithOutput(), which set it on each statement. In ODBC 0 means no
    // limit.
    m_timeout = timeoutSeconds;
    if (QString reason; !driverManager(&reason))
        return fail(QStringLiteral("the ODBC driver manager could not be loaded: ") + reason);
    // Held locally until the connection stands: every early return below frees the handles and
    // leaves isOpen() false.
    auto handles = std::make_unique<Handles>();
    if (!handles->environment.isValid())
        return fail(QStringLiteral("the ODBC driver manager could not be started"));
    handles->connection = std::make_unique<Handle>(SQL_HANDLE_DBC, handles->environment.get());
    const Handle &dbc = *handles->connection;
    if (!dbc.isValid())
        return fail(diagnostics(handles->environment));
    // ODBC passes integer attributes in the pointer argument itself, so this is the number of
    // seconds and not an address. The login timeout counts only if set before connecting.
    const auto timeout = reinterpret_cast<SQLPOINTER>(SQLULEN(timeoutSeconds));
    manager().setConnectionAttribute(dbc.get(), SQL_ATTR_LOGIN_TIMEOUT, timeout, 0);
    manager().setConnectionAttribute(dbc.get(), SQL_ATTR_CONNECTION_TIMEOUT, timeout, 0);
    // With SQL_DRIVER_NOPROMPT the driver shows no dialog, so the connection string must hold all
    // that it needs.
    const SQLRETURN rc = manager().driverConnect(dbc.get(), nullptr, wide(connectionString),
                                                 SQLSMALLINT(connectionString.size()), nullptr, 0, nullptr,
                                                 SQL_DRIVER_NOPROMPT);
    if (!SQL_SUCCEEDED(rc))
        return fail(diagnostics(dbc));
    handles->connected = true;
    m_handles = std::move(handles);
    return true;
}

void Connection::close()
{
    // An ODBC driver refuses to disconnect while a transaction is open, so the open one is rolled
    // back before the handles go.
    if (m_handles && m_depth > 0)
        manager().endTransaction(SQL_HANDLE_DBC, m_handles->connection->get(), SQL_ROLLBACK);
    m_handles.reset();
    m_depth = 0;
}

bool Connection::isOpen() const
{
    return m_handles != nullptr;
}

bool Connection::execute(const QString &sql, const std::vector<core::Variant> &values, qint64 *changed)
{
    if (changed)
        *changed = 0;
    // The Query lives until this function returns, which keeps its statement handle valid for the
    // row count below.
    std::unique_ptr<Query> query = this->query(sql, values);
    if (!query)
        return false;
    SQLLEN rows = 0;
    // Drivers report -1 when the count is not known; the caller then gets 0.
    if (changed && SQL_SUCCEEDED(manager().rowCount(query->m_statement->handle.get(), &rows)))
        *changed = qMax<SQLLEN>(rows, 0);
    return true;
}

std::unique_ptr<Query> Connection::query(const QString &sql, const std::vector<core::Variant> &values,
                                         bool scrollable)
{
    m_error.clear();
    if (!m_handles) {
        fail(QStringLiteral("no server database is open"));
        return nullptr;
    }
    QString refusal;
    // For example "a = 'x' And b = ?" with the value 5 becomes "a = ? And b = ?" with the values x
    // and 5.
    const std::optional<BoundStatement> bound = bindLiterals(sql, values, &refusal);
    if (!bound) {
        fail(refusal);
        return nullptr;
    }
    // Checked after binding, so only the text that is left in the statement can be refused here,
    // not the values that became parameters.
    if (const QString why = uncarriedText(bound->sql); !why.isEmpty()) {
        fail(QStringLiteral("the statement's text ") + why);
        return nullptr;
    }
    auto statement = std::make_unique<Query::Statement>(m_handles->connection->get());
    const Handle &handle = statement->handle;
    if (!handle.isValid()) {
        fail(diagnostics(*m_handles->connection));
        return nullptr;
    }
    manager().setStatementAttribute(handle.get(), SQL_ATTR_QUERY_TIMEOUT,
                                    reinterpret_cast<SQLPOINTER>(SQLULEN(m_timeout)), 0);
    // Cursor type and concurrency must be set before the statement runs. A driver that refuses
    // either fails the query, so the caller is not given a cursor it cannot scroll.
    if (scrollable &&
        (!SQL_SUCCEEDED(manager().setStatementAttribute(handle.get(), SQL_ATTR_CURSOR_TYPE,
                                                        reinterpret_cast<SQLPOINTER>(SQLULEN(SQL_CURSOR_STATIC)), 0)) ||
         !SQL_SUCCEEDED(manager().setStatementAttribute(handle.get(), SQL_ATTR_CONCURRENCY,
                                                        reinterpret_cast<SQLPOINTER>(SQLULEN(SQL_CONCUR_READ_ONLY)),
                                                        0)))) {
        fail(diagnostics(handle));
        return nullptr;
    }
    if (!statement->parameters.bind(handle, bound->values, false)) {
        fail(statement->parameters.error());
        return nullptr;
    }
    const SQLRETURN rc = manager().executeDirect(handle.get(), wide(bound->sql), SQLINTEGER(bound->sql.size()));
    // SQL_NO_DATA is no failure: ODBC 3 returns it for an update or delete that touched no row.
    if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA) {
        fail(diagnostics(handle));
        return nullptr;
    }
    std::unique_ptr<Query> query(new Query(std::move(statement)));
    query->m_scrollable = scrollable;
    if (!query->describe()) {
        fail(query->error());
        return nullptr;
    }
    return query;
}

// Runs the text as given, without bindLiterals, and returns the output parameter's value. The
// statement is local, so the output has to be read before it goes out of scope.
std::optional<qint32> Connection::callWithOutput(const QString &sql, const std::vector<core::Variant> &values)
{
    m_error.clear();
    if (!m_handles) {
        fail(QStringLiteral("no server database is open"));
        return std::nullopt;
    }
    Query::Statement statement(m_handles->connection->get());
    if (!statement.handle.isValid()) {
        fail(diagnostics(*m_handles->connection));
        return std::nullopt;
    }
    if (!statement.parameters.bind(statement.handle, values, true)) {
        fail(statement.parameters.error());
        return std::nullopt;
    }
    manager().setStatementAttribute(statement.handle.get(), SQL_ATTR_QUERY_TIMEOUT,
                                    reinterpret_cast<SQLPOINTER>(SQLULEN(m_timeout)), 0);
    SQLRETURN rc = manager().executeDirect(statement.handle.get(), wide(sql), SQLINTEGER(sql.size()));
    if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA) {
        fail(diagnostics(statement.handle));
        return std::nullopt;
    }
    // The server sends output parameters after every result of the call.
    while (SQL_SUCCEEDED(rc = manager().moreResults(statement.handle.get()))) {
    }
    // Only SQL_NO_DATA says that the results are used up; after any other code the output
    // parameter may not have been filled.
    if (rc != SQL_NO_DATA) {
        fail(diagnostics(statement.handle));
        return std::nullopt;
    }
    return statement.parameters.output();
}

// Callers check m_handles first. With autocommit off the driver opens a transaction by itself at
// the next statement, so no BEGIN is sent.
bool Connection::setAutoCommit(bool on)
{
    const auto mode = reinterpret_cast<SQLPOINTER>(on ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF);
    const SQLRETURN rc = manager().setConnectionAttribute(m_handles->connection->get(), SQL_ATTR_AUTOCOMMIT, mode, 0);
    return SQL_SUCCEEDED(rc) || fail(diagnostics(*m_handles->connection));
}

bool Connection::endTransaction(bool commit)
{
    const SQLRETURN rc =
        manager().endTransaction(SQL_HANDLE_DBC, m_handles->connection->get(), commit ? SQL_COMMIT : SQL_ROLLBACK);
    const bool ended = SQL_SUCCEEDED(rc) || fail(diagnostics(*m_handles->connection));
    if (ended)
        m_depth = 0;
    return setAutoCommit(true) && ended;
}

bool Connection::beginTransaction()
{
    m_error.clear();
    if (!m_handles)
        return fail(QStringLiteral("no server database is open"));
    // At depth 0 this starts the real transaction; at depth 1 it sends SAVE TRANSACTION jet_2, the
    // name rollbackTransaction() uses once the depth is 2.
    const bool ok = m_depth == 0 ? setAutoCommit(false)
                                 : execute(QStringLiteral("SAVE TRANSACTION jet_%1").arg(m_depth + 1));
    // Counted only when the server agreed, so m_depth matches the savepoints that exist.
    if (ok)
        ++m_depth;
    return ok;
}

bool Connection::commitTransaction()
{
    m_error.clear();
    if (!m_handles || m_depth == 0)
        return fail(QStringLiteral("no transaction is open"));
    // Nothing is sent for an inner level: its changes become lasting only when the outermost level
    // commits.
    if (m_depth > 1) {
        --m_depth;  // a savepoint ends with its transaction
        return true;
    }
    return endTransaction(true);
}

bool Connection::rollbackTransaction()
{
    m_error.clear();
    if (!m_handles || m_depth == 0)
        return fail(QStringLiteral("no transaction is open"));
    if (m_depth > 1) {
        // Undoes the work since this level's savepoint; the outer transaction stays open. At depth
        // 3 it names jet_3 and leaves depth 2.
        const bool ok = execute(QStringLiteral("ROLLBACK TRANSACTION jet_%1").arg(m_depth));
        if (ok)
            --m_depth;
        return ok;
    }
    return endTransaction(false);
}

// The key's column names in key order. An empty list means no key or a failed lookup, and m_error
// is left as it was.
std::vector<QString> Connection::primaryKey(const QString &table)
{
    std::vector<std::pair<int, QString>> keys;
    if (!m_handles)
        return {};
    auto statement = std::make_unique<Query::Statement>(m_handles->connection->get());
    if (!statement->handle.isValid() ||
        !SQL_SUCCEEDED(manager().primaryKeys(statement->handle.get(), nullptr, 0, nullptr, 0, wide(table),
                                             SQLSMALLINT(table.size()))))
        return {};
    Query query(std::move(statement));
    // The loop reads columns 3 and 4, counted from 0, so a result with fewer than five cannot be
    // used.
    if (!query.describe() || query.columns().size() < 5)
        return {};
    // The result names each key column (4th) with its place in the key (5th).
    while (query.next())
        keys.emplace_back(core::CLng(query.value(4)), core::CStr(query.value(3)));
    // Pairs sort by place first: (2, B) and (1, A) give A, B.
    std::sort(keys.begin(), keys.end());
    std::vector<QString> names;
    for (const auto &key : keys)
        names.push_back(key.second);
    return names;
}

}  // namespace platform::odbc

/*
 * Runs SQL with bound values on the main connection, one function for statements that give rows
 * and one for those that change them. Both get the connection through the same check, report a
 * failure under the caller's procedure name and return false. Neither begins or ends a
 * transaction: a caller such as the annual update puts its own around several calls.
 */
#include "roster/BoundSql.h"

#include "data/Connection.h"
#include "data/zSvr.h"

#include "core/ErrorReport.h"

namespace roster {
namespace {

const core::ErrorReporter &boundSqlReporter()
{
    static const core::ErrorReporter reporter(QStringLiteral("Usr"));
    return reporter;
}

}  // namespace

// Reports a missing connection itself, so callers only pass the failure on and must not report it
// again. The pointer is borrowed, not owned.
data::Connection *mainConnection(const QString &procedure)
{
    data::Connection *connection = zSvr::instance().connection().get();
    if (!connection)
        boundSqlReporter().report(procedure, QStringLiteral("no main database is open"));
    return connection;
}

bool readBound(const QString &procedure, const QString &sql, const std::vector<core::Variant> &values,
               platform::db::ResultSet &rows, QString *failure)
{
    // Only hands the reason to a caller who asked for it; the reporting is done before this is
    // called.
    const auto failed = [&](const QString &reason) {
        if (failure)
            *failure = reason;
        return false;
    };
    data::Connection *connection = mainConnection(procedure);
    if (!connection)
        return failed(QStringLiteral("no main database is open"));
    std::unique_ptr<data::Cursor> cursor = connection->open(sql, values);
    if (!cursor) {
        boundSqlReporter().report(procedure, connection->lastError(), sql);
        return failed(connection->lastError());
    }
    // The caller's rows are replaced once the statement has opened, so a failed fetch does not
    // bring the earlier ones back.
    rows = platform::db::ResultSet(cursor->columns());
    if (!cursor->fetch(rows)) {
        boundSqlReporter().report(procedure, cursor->error(), sql);
        return failed(cursor->error());
    }
    return true;
}

bool executeBound(const QString &procedure, const QString &sql, const std::vector<core::Variant> &values,
                  qint64 *changed, QString *failure)
{
    data::Connection *connection = mainConnection(procedure);
    if (!connection) {
        if (failure)
            *failure = QStringLiteral("ﾃﾞｰﾀｰﾍﾞｰｽが開いていません");
        return false;
    }
    if (!connection->execute(sql, values, changed)) {
        boundSqlReporter().report(procedure, connection->lastError(), sql);
        if (failure)
            *failure = connection->lastError();
        return false;
    }
    return true;
}

}  // namespace roster

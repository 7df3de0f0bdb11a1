#include "platform/db/Snapshot.h"

#include "platform/db/Database.h"
#include "platform/db/SqliteValue.h"

#include <QScopeGuard>

#include <sqlite3.h>

namespace platform::db {

Snapshot::Snapshot(sqlite3 *db, std::weak_ptr<const void> connection, QString table,
                   std::vector<ResultColumn> columns, qint64 rows)
    : m_db(db), m_connection(std::move(connection)), m_table(std::move(table)), m_columns(std::move(columns)),
      m_rows(rows)
{
}

Snapshot::~Snapshot()
{
    sqlite3_finalize(m_page);
    if (!m_connection.expired())
        sqlite3_exec(m_db, ("DROP TABLE IF EXISTS temp." + m_table.toUtf8()).constData(), nullptr, nullptr, nullptr);
}

bool Snapshot::read(qint64 first, qint64 maxRows, ResultSet &into)
{
    m_error = {};
    if (m_connection.expired()) {
        m_error.code = DbError::Code::Engine;
        m_error.message = QStringLiteral("the database of the result was closed");
        return false;
    }
    const auto fail = [this] {
        m_error.code = DbError::Code::Engine;
        m_error.engineCode = sqlite3_extended_errcode(m_db);
        m_error.message = QString::fromUtf8(sqlite3_errmsg(m_db));
        return false;
    };
    if (!m_page) {
        const QByteArray sql = "SELECT * FROM temp." + m_table.toUtf8() + " WHERE rowid > ?1 ORDER BY rowid LIMIT ?2";
        if (sqlite3_prepare_v3(m_db, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &m_page, nullptr) !=
            SQLITE_OK)
            return fail();
    }
    const auto reset = qScopeGuard([this] { sqlite3_reset(m_page); });
    // Rows are numbered from 1 in the order the query gave them.
    sqlite3_bind_int64(m_page, 1, first);
    sqlite3_bind_int64(m_page, 2, maxRows);
    if (into.columnCount() != int(m_columns.size()) && into.isEmpty())
        into = ResultSet(m_columns);
    if (maxRows > 0)
        into.reserveRows(into.rowCount() + qMin(maxRows, qMax<qint64>(m_rows - first, 0)));
    int rc = sqlite3_step(m_page);
    for (; rc == SQLITE_ROW; rc = sqlite3_step(m_page)) {
        for (size_t c = 0; c < m_columns.size(); ++c)
            into.appendValue(sqlitevalue::column(m_page, int(c), m_columns[c].date));
    }
    return rc == SQLITE_DONE || fail();
}

std::unique_ptr<Snapshot> Database::snapshot(const QString &sql, const std::vector<core::Variant> &values)
{
    m_error = {};
    if (!m_db) {
        fail(DbError::Code::Engine, QStringLiteral("no database is open"), sql);
        return nullptr;
    }
    std::optional<Compiled> compiled = compile(sql);
    if (!compiled)
        return nullptr;
    if (compiled->translation->kind != Translation::Kind::Query) {
        fail(DbError::Code::Unsupported, QStringLiteral("only a query's result can be kept"), sql);
        return nullptr;
    }
    std::vector<ResultColumn> columns;
    {
        const Statement select = statementFor(sql, Compiled{compiled->translation, compiled->literals});
        if (!select.isValid())
            return nullptr;
        columns = select.columns();
    }
    // Columns without a type keep every value exactly as the query gave it.
    const QString table = QStringLiteral("jet_snapshot_%1").arg(++m_snapshots);
    QStringList names;
    for (size_t c = 0; c < columns.size(); ++c)
        names.append(QStringLiteral("c%1").arg(c));
    if (!run(QStringLiteral("CREATE TEMP TABLE ") + table + QStringLiteral(" (") + names.join(QStringLiteral(", ")) +
             u')'))
        return nullptr;
    auto snapshot = std::unique_ptr<Snapshot>(new Snapshot(m_db, m_alive, table, std::move(columns), 0));
    Translation insert = *compiled->translation;
    insert.kind = Translation::Kind::Change;
    insert.sql = QStringLiteral("INSERT INTO temp.") + table + u' ' + insert.sql;
    insert.columns.clear();
    Statement copy = statementFor(sql, Compiled{std::make_shared<const Translation>(std::move(insert)),
                                                std::move(compiled->literals)});
    if (!copy.isValid())
        return nullptr;
    const std::optional<qint64> rows = copy.execute(values);
    if (!rows) {
        failFromStatement(copy);
        return nullptr;
    }
    snapshot->m_rows = *rows;
    return snapshot;
}

}  // namespace platform::db

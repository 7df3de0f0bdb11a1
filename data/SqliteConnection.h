// A connection to a database file: the main database in lesson and file mode, and the local
// and practice databases.
#pragma once

#include "data/Connection.h"

#include "platform/db/Database.h"

namespace data {

class SqliteConnection final : public Connection {
public:
    bool openFile(const QString &path, platform::db::Route route, int timeoutSeconds);
    platform::db::Database &database() { return m_database; }

    QString providerName() const override;
    QString dataSourceName() const override { return m_database.path(); }
    bool execute(const QString &sql, const std::vector<core::Variant> &values = {},
                 qint64 *changed = nullptr) override;
    std::unique_ptr<Cursor> open(const QString &sql, const std::vector<core::Variant> &values = {}) override;
    // Kept in a temporary table of the connection (platform::db::Snapshot).
    std::unique_ptr<FixedResult> openFixed(const QString &sql) override;
    // The first rows now, the rest copied when needed (platform::db::Database::deferredSnapshot).
    std::unique_ptr<FixedResult> openFixedDeferred(const QString &sql, qint64 firstRows) override;
    bool beginTransaction() override { return m_database.beginTransaction(); }
    bool commitTransaction() override;
    bool rollbackTransaction() override;
    bool inTransaction() const override { return m_database.transactionDepth() > 0; }
    std::optional<std::int32_t> callNumberProcedure(const QString &counter, std::int32_t count) override;
    QStringList primaryKey(const QString &table) override { return m_database.primaryKey(table); }
    std::optional<QStringList> tablesWithColumn(const QString &column) override
    {
        return m_database.tablesWithField(column);
    }
    QString lastError() const override;
    std::shared_ptr<const void> holdReads() override { return m_database.holdReadLock(); }
    platform::db::Database *file() override { return &m_database; }

private:
    platform::db::Database m_database;
    QString m_bindError;  // a query's values did not fit its placeholders
};

}  // namespace data

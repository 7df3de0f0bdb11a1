// A connection to a server database named by a data link file, through ODBC. Statements go to
// the server as written, in its own dialect, every value in them bound (platform::odbc::Connection).
#pragma once

#include "data/Connection.h"

#include "platform/odbc/Connection.h"
#include "platform/odbc/DataLink.h"

namespace data {

class ServerConnection final : public Connection {
public:
    // error never holds the password the data link may carry.
    bool open(const platform::odbc::DataLink &link, int timeoutSeconds, QString &error);

    QString providerName() const override { return m_provider; }
    QString dataSourceName() const override { return m_dataSource; }
    bool execute(const QString &sql, const std::vector<core::Variant> &values = {},
                 qint64 *changed = nullptr) override;
    std::unique_ptr<Cursor> open(const QString &sql, const std::vector<core::Variant> &values = {}) override;
    // A static cursor the server keeps; each read moves straight to its first row.
    std::unique_ptr<FixedResult> openFixed(const QString &sql) override;
    bool beginTransaction() override { return m_connection.beginTransaction(); }
    bool commitTransaction() override;
    bool rollbackTransaction() override;
    bool inTransaction() const override { return m_connection.transactionDepth() > 0; }
    std::optional<std::int32_t> callNumberProcedure(const QString &counter, std::int32_t count) override;
    QStringList primaryKey(const QString &table) override;
    std::optional<QStringList> tablesWithColumn(const QString &column) override;
    QString lastError() const override;

private:
    platform::odbc::Connection m_connection;
    QString m_provider;
    QString m_dataSource;
};

}  // namespace data

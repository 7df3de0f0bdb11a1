#include "data/ServerConnection.h"

namespace data {

namespace {

class ServerCursor final : public Cursor {
public:
    explicit ServerCursor(std::unique_ptr<platform::odbc::Query> query) : m_query(std::move(query))
    {
        for (const platform::odbc::Query::Column &column : m_query->columns()) {
            platform::db::ResultColumn result;
            result.name = column.name;
            result.date = column.date;
            m_columns.push_back(result);
        }
    }

    const std::vector<platform::db::ResultColumn> &columns() const override { return m_columns; }

    bool fetch(platform::db::ResultSet &into, qint64 maxRows) override
    {
        if (into.columnCount() != int(m_columns.size()) && into.isEmpty())
            into = platform::db::ResultSet(m_columns);
        for (qint64 rows = 0; maxRows < 0 || rows < maxRows; ++rows) {
            if (!m_pending && !advance())
                return m_error.isEmpty();
            m_pending = false;
            for (int c = 0; c < int(m_columns.size()); ++c)
                into.appendValue(m_query->value(c));
            if (!m_query->error().isEmpty())
                return fail(m_query->error());
        }
        return true;
    }

    // Passes over rows; false on failure.
    bool skip(qint64 rows)
    {
        for (; rows > 0; --rows) {
            if (!m_pending && !advance())
                return m_error.isEmpty();
            m_pending = false;
        }
        return true;
    }

    bool atEnd() override
    {
        if (!m_pending && advance())
            m_pending = true;
        return !m_pending;
    }

    QString error() const override { return m_error; }

private:
    bool fail(const QString &message)
    {
        m_error = message;
        m_done = true;
        return false;
    }

    // The next row becomes current; false at the end or on failure.
    bool advance()
    {
        if (m_done)
            return false;
        if (m_query->next())
            return true;
        m_done = true;
        m_error = m_query->error();
        return false;
    }

    std::unique_ptr<platform::odbc::Query> m_query;
    std::vector<platform::db::ResultColumn> m_columns;
    bool m_pending = false;
    bool m_done = false;
    QString m_error;
};

}  // namespace

bool ServerConnection::open(const platform::odbc::DataLink &link, int timeoutSeconds, QString &error)
{
    const std::optional<QString> connectionString = link.odbcConnectionString(&error);
    if (!connectionString)
        return false;
    if (!m_connection.open(*connectionString, timeoutSeconds)) {
        error = m_connection.lastError();
        return false;
    }
    m_provider = link.provider();
    m_dataSource = link.dataSource();
    return true;
}

bool ServerConnection::execute(const QString &sql, const std::vector<core::Variant> &values, qint64 *changed)
{
    m_skipError.clear();
    return m_connection.execute(sql, values, changed);
}

std::unique_ptr<Cursor> ServerConnection::open(const QString &sql, const std::vector<core::Variant> &values,
                                               qint64 firstRow)
{
    m_skipError.clear();
    std::unique_ptr<platform::odbc::Query> query = m_connection.query(sql, values);
    if (!query)
        return nullptr;
    auto cursor = std::make_unique<ServerCursor>(std::move(query));
    if (!cursor->skip(firstRow)) {
        m_skipError = cursor->error();
        return nullptr;
    }
    return cursor;
}

std::optional<std::int32_t> ServerConnection::callNumberProcedure(const QString &counter, std::int32_t count)
{
    return m_connection.callWithOutput(QStringLiteral("{call syDnNo(?, ?, ?)}"), {counter, count});
}

QStringList ServerConnection::primaryKey(const QString &table)
{
    QStringList names;
    for (const QString &name : m_connection.primaryKey(table))
        names << name;
    return names;
}

}  // namespace data

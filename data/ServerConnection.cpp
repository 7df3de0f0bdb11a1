/*
 * The Connection interface is carried here over one ODBC connection, to which statements and
 * transactions are handed on. open() wraps a query in a ServerCursor, read forward once;
 * openFixed() wraps one that can seek in a ServerFixedResult, read in blocks from a given row.
 * Both copy the query's columns when they are made and own the query from then on. Error texts of
 * lastError() and of the two readers pass through said(), which recognises a lost connection. A
 * null reader means the statement failed, and lastError() tells why.
 */
#include "data/ServerConnection.h"

#include "core/Convert.h"

#include <QRegularExpression>

namespace data {

namespace {

// A failure of the connection itself (SQLSTATE class 08, or the server ending the session:
// 57P01, 57P02) is said as such, not as the refusal of the statement that met it: every later
// statement fails the same way until the program connects again.
QString said(const QString &diagnostics)
{
    // The state must stand at the start or after "; ", because one text can join several
    // diagnostics: "HY000: a; 08S01: b" matches, while an 08 within a message does not. An empty
    // text never matches, so no error stays no error.
    static const QRegularExpression lost(QStringLiteral("(^|; )(08[0-9A-Z]{3}|57P0[12]): "));
    if (!diagnostics.contains(lost))
        return diagnostics;
    return QStringLiteral("ｻｰﾊﾞｰとの接続が切れました 業務を終了して起動し直して下さい (") + diagnostics + u')';
}

std::vector<platform::db::ResultColumn> resultColumns(const platform::odbc::Query &query)
{
    std::vector<platform::db::ResultColumn> columns;
    for (const platform::odbc::Query::Column &column : query.columns()) {
        platform::db::ResultColumn result;
        result.name = column.name;
        result.date = column.date;
        columns.push_back(result);
    }
    return columns;
}

class ServerCursor final : public Cursor {
public:
    // m_columns is filled from *m_query, which works because m_query is declared first and so is
    // already set.
    explicit ServerCursor(std::unique_ptr<platform::odbc::Query> query)
        : m_query(std::move(query)), m_columns(resultColumns(*m_query))
    {
    }

    const std::vector<platform::db::ResultColumn> &columns() const override { return m_columns; }

    bool fetch(platform::db::ResultSet &into, qint64 maxRows) override
    {
        // An empty result with another column count takes this cursor's columns; one that holds
        // rows is only appended to and must already have them.
        if (into.columnCount() != int(m_columns.size()) && into.isEmpty())
            into = platform::db::ResultSet(m_columns);
        for (qint64 rows = 0; maxRows < 0 || rows < maxRows; ++rows) {
            // advance() gives false both at the end and on failure; the error text tells the two
            // apart.
            if (!m_pending && !advance())
                return m_error.isEmpty();
            // The row atEnd() stepped onto is taken without another step, otherwise it would be
            // lost.
            m_pending = false;
            for (int c = 0; c < int(m_columns.size()); ++c)
                into.appendValue(m_query->value(c));
            // Asked once per row, after its values were appended: when fetch returns false, the
            // last row in the result may hold values that were not read.
            if (!m_query->error().isEmpty())
                return fail(m_query->error());
        }
        return true;
    }

    bool atEnd() override
    {
        // At most one row is stepped ahead, however often this is called. A failed step also
        // answers true, so error() has to be asked to know a real end.
        if (!m_pending && advance())
            m_pending = true;
        return !m_pending;
    }

    QString error() const override { return said(m_error); }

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
        // A finished or failed query is not stepped again, and its error text stays as it was.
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

class ServerFixedResult final : public FixedResult {
public:
    explicit ServerFixedResult(std::unique_ptr<platform::odbc::Query> query)
        : m_query(std::move(query)), m_columns(resultColumns(*m_query))
    {
    }

    const std::vector<platform::db::ResultColumn> &columns() const override { return m_columns; }

    // The server moves to the first row itself; the row after the last one read tells whether
    // more follow.
    bool read(qint64 first, qint64 maxRows, platform::db::ResultSet &into, bool &more) override
    {
        more = false;
        if (into.columnCount() != int(m_columns.size()) && into.isEmpty())
            into = platform::db::ResultSet(m_columns);
        // Seeking at the start of every read lets blocks be asked for in any order, backwards too.
        bool row = m_query->seek(first);
        for (qint64 rows = 0; row && (maxRows < 0 || rows < maxRows); ++rows) {
            for (int c = 0; c < int(m_columns.size()); ++c)
                into.appendValue(m_query->value(c));
            // After a value that failed to read, next() is not called; row turns false and the
            // loop ends.
            row = m_query->error().isEmpty() && m_query->next();
        }
        // After 50 rows asked and read, next() has already moved to the 51st if there is one, and
        // row says so. Read without a limit, the loop ends only when row is false, so more is
        // false.
        more = row;
        return m_query->error().isEmpty();
    }

    QString error() const override { return said(m_query->error()); }

private:
    std::unique_ptr<platform::odbc::Query> m_query;
    std::vector<platform::db::ResultColumn> m_columns;
};

}  // namespace

QString ServerConnection::lastError() const
{
    return said(m_connection.lastError());
}

bool ServerConnection::open(const platform::odbc::DataLink &link, int timeoutSeconds, QString &error)
{
    const std::optional<QString> connectionString = link.odbcConnectionString(&error);
    if (!connectionString)
        return false;
    if (!m_connection.open(*connectionString, timeoutSeconds)) {
        error = m_connection.lastError();
        return false;
    }
    // Set only once the connection is open, so a failed attempt leaves the names as they were.
    m_provider = link.provider();
    m_dataSource = link.dataSource();
    return true;
}

bool ServerConnection::commitTransaction()
{
    const bool ok = m_connection.commitTransaction();
    // Told after a failed commit as well as a good one; ok keeps the commit's own result across
    // the call.
    transactionsMayHaveEnded();
    return ok;
}

bool ServerConnection::rollbackTransaction()
{
    const bool ok = m_connection.rollbackTransaction();
    transactionsMayHaveEnded();
    return ok;
}

bool ServerConnection::execute(const QString &sql, const std::vector<core::Variant> &values, qint64 *changed)
{
    return m_connection.execute(sql, values, changed);
}

std::unique_ptr<Cursor> ServerConnection::open(const QString &sql, const std::vector<core::Variant> &values)
{
    std::unique_ptr<platform::odbc::Query> query = m_connection.query(sql, values);
    if (!query)
        return nullptr;
    return std::make_unique<ServerCursor>(std::move(query));
}

std::unique_ptr<FixedResult> ServerConnection::openFixed(const QString &sql)
{
    // The third argument asks for a query that can seek, which ServerFixedResult::read depends on.
    std::unique_ptr<platform::odbc::Query> query = m_connection.query(sql, {}, true);
    if (!query)
        return nullptr;
    return std::make_unique<ServerFixedResult>(std::move(query));
}

std::optional<std::int32_t> ServerConnection::callNumberProcedure(const QString &counter, std::int32_t count)
{
    // The first two marks take the counter and the count; the third is the output parameter whose
    // number is returned.
    return m_connection.callWithOutput(QStringLiteral("{call syDnNo(?, ?, ?)}"), {counter, count});
}

QStringList ServerConnection::primaryKey(const QString &table)
{
    QStringList names;
    for (const QString &name : m_connection.primaryKey(table))
        names << name;
    return names;
}

// The standard catalogue views, which SQL Server and PostgreSQL both keep.
std::optional<QStringList> ServerConnection::tablesWithColumn(const QString &column)
{
    // Lower on both sides makes the column's case irrelevant, and the join with TABLES keeps views
    // out of the list.
    std::unique_ptr<platform::odbc::Query> query = m_connection.query(
        QStringLiteral("Select Distinct c.TABLE_NAME From INFORMATION_SCHEMA.COLUMNS c Inner Join INFORMATION_SCHEMA.TABLES t "
                       "On t.TABLE_CATALOG = c.TABLE_CATALOG And t.TABLE_SCHEMA = c.TABLE_SCHEMA And t.TABLE_NAME = c.TABLE_NAME "
                       "Where t.TABLE_TYPE = 'BASE TABLE' And Lower(c.COLUMN_NAME) = Lower(?) Order By c.TABLE_NAME"),
        {core::Variant(column)});
    if (!query)
        return std::nullopt;
    QStringList tables;
    while (query->next())
        tables << core::CStr(query->value(0));
    // next() is also false on failure. A list cut short must not pass for a whole one:
    // deletePerson would leave rows behind in the tables it lacks.
    if (!query->error().isEmpty())
        return std::nullopt;
    return tables;
}

}  // namespace data

/*
 * The Connection interface is carried here over a database file opened with
 * platform::db::Database. open() gives a SqliteCursor that reads a prepared statement forward; the
 * two openFixed calls give a SqliteFixedResult over a snapshot, read in blocks. Values that do not
 * fit a statement are an error of the statement, not of the database, so open() keeps that text in
 * m_bindError. execute() and the open calls clear it first, and lastError() prefers it to the
 * database's own error.
 */
#include "data/SqliteConnection.h"

namespace data {

namespace {

// A statement read forward. SQLite starts a finished statement over when it is stepped again,
// so the cursor remembers that it reached the end; a row stepped onto by atEnd() waits in the
// statement until the next fetch takes it.
class SqliteCursor final : public Cursor {
public:
    explicit SqliteCursor(platform::db::Statement statement) : m_statement(std::move(statement)) {}

    const std::vector<platform::db::ResultColumn> &columns() const override { return m_statement.columns(); }

    bool fetch(platform::db::ResultSet &into, qint64 maxRows) override
    {
        // Only an empty result is given this cursor's columns; one with rows is appended to.
        if (into.columnCount() != int(columns().size()) && into.isEmpty())
            into = platform::db::ResultSet(columns());
        // The row atEnd() stepped onto comes first and counts towards the limit: of 10 rows asked,
        // 9 are left for the statement, and of 1 none, so the fetch ends below. Asked for 0 rows,
        // it stays waiting.
        if (m_pending && maxRows != 0) {
            m_pending = false;
            for (int c = 0; c < int(columns().size()); ++c)
                into.appendValue(m_statement.value(c));
            if (maxRows > 0)
                --maxRows;
        }
        // Without the m_done test a fetch after the end would step the statement again and read
        // the first rows a second time.
        if (m_done || maxRows == 0)
            return true;
        // The result may already hold rows, so only those added by this fetch are compared with
        // the limit.
        const qsizetype before = into.rowCount();
        if (!m_statement.fetch(into, maxRows))
            return fail();
        // Fewer rows than asked means the end was met: 7 of 10. Exactly 10 of 10 leaves it open,
        // and the next fetch or atEnd() finds out.
        if (maxRows < 0 || into.rowCount() - before < maxRows)
            m_done = true;
        return true;
    }

    bool atEnd() override
    {
        // step() is also true when it meets the end, so m_done is tested again after it; only a
        // real row becomes pending. After a failed step the answer is true as well, and error()
        // tells the difference.
        if (!m_pending && !m_done && step() && !m_done)
            m_pending = true;
        return !m_pending;
    }

    QString error() const override { return m_statement.error().message; }

private:
    bool fail()
    {
        m_done = true;
        m_pending = false;
        return false;
    }

    // One row further; false on failure.
    bool step()
    {
        switch (m_statement.step()) {
        case platform::db::Statement::Step::Row:
            return true;
        case platform::db::Statement::Step::Done:
            m_done = true;
            return true;
        case platform::db::Statement::Step::Failed:
            break;
        }
        return fail();
    }

    platform::db::Statement m_statement;
    bool m_pending = false;
    bool m_done = false;
};

class SqliteFixedResult final : public FixedResult {
public:
    explicit SqliteFixedResult(std::unique_ptr<platform::db::Snapshot> snapshot) : m_snapshot(std::move(snapshot)) {}

    const std::vector<platform::db::ResultColumn> &columns() const override { return m_snapshot->columns(); }

    bool read(qint64 first, qint64 maxRows, platform::db::ResultSet &into, bool &more) override
    {
        more = false;
        if (!m_snapshot->read(first, maxRows, into))
            return false;
        // The row just behind the block is looked for: 50 rows from row 0 ask for row 50. Without
        // a limit nothing can follow.
        more = maxRows >= 0 && m_snapshot->hasRowAt(first + maxRows);
        // Asked last, because the look for a further row can fail too.
        return m_snapshot->error().message.isEmpty();
    }

    QString error() const override { return m_snapshot->error().message; }

    bool isComplete() const override { return m_snapshot->isComplete(); }

    bool complete(bool &firstRowsKept, std::chrono::milliseconds budget) override
    {
        // Set before the copy, so that a failed one still leaves the caller a defined answer.
        firstRowsKept = true;
        // A positive budget copies until that much time has passed, zero or less copies the rest
        // in one go. After a budgeted call isComplete() tells whether more is to be copied.
        const bool copied = budget > std::chrono::milliseconds::zero()
                                ? m_snapshot->copySome(std::chrono::steady_clock::now() + budget)
                                : m_snapshot->complete();
        if (!copied)
            return false;
        firstRowsKept = m_snapshot->firstRowsKept();
        return true;
    }

private:
    std::unique_ptr<platform::db::Snapshot> m_snapshot;
};

}  // namespace

bool SqliteConnection::openFile(const QString &path, platform::db::Route route, int timeoutSeconds)
{
    platform::db::OpenOptions options;
    options.route = route;
    // The time a statement waits for a file that another connection has locked before it fails as
    // busy.
    options.busyTimeoutSeconds = timeoutSeconds;
    return m_database.open(path, options);
}

QString SqliteConnection::providerName() const
{
    // A fixed name, whatever the file: code that asks for the provider sees Jet, though SQLite
    // reads the file.
    return QStringLiteral("Microsoft.Jet.OLEDB.4.0");
}

bool SqliteConnection::execute(const QString &sql, const std::vector<core::Variant> &values, qint64 *changed)
{
    m_bindError.clear();
    return m_database.execute(sql, values, changed);
}

std::unique_ptr<Cursor> SqliteConnection::open(const QString &sql, const std::vector<core::Variant> &values)
{
    m_bindError.clear();
    platform::db::Statement statement = m_database.prepare(sql);
    if (!statement.isValid())
        return nullptr;
    if (!statement.bind(values)) {
        // Copied out now, as the statement and its error end with this function.
        m_bindError = statement.error().message;
        return nullptr;
    }
    return std::make_unique<SqliteCursor>(std::move(statement));
}

std::unique_ptr<FixedResult> SqliteConnection::openFixed(const QString &sql)
{
    m_bindError.clear();
    std::unique_ptr<platform::db::Snapshot> snapshot = m_database.snapshot(sql);
    if (!snapshot)
        return nullptr;
    return std::make_unique<SqliteFixedResult>(std::move(snapshot));
}

std::unique_ptr<FixedResult> SqliteConnection::openFixedDeferred(const QString &sql, qint64 firstRows)
{
    m_bindError.clear();
    std::unique_ptr<platform::db::Snapshot> snapshot = m_database.deferredSnapshot(sql, firstRows);
    if (!snapshot)
        return nullptr;
    return std::make_unique<SqliteFixedResult>(std::move(snapshot));
}

bool SqliteConnection::commitTransaction()
{
    const bool ok = m_database.commitTransaction();
    // Told whether or not the commit worked; ok carries the commit's result past it.
    transactionsMayHaveEnded();
    return ok;
}

bool SqliteConnection::rollbackTransaction()
{
    const bool ok = m_database.rollbackTransaction();
    transactionsMayHaveEnded();
    return ok;
}

QString SqliteConnection::lastError() const
{
    return m_bindError.isEmpty() ? m_database.lastError().message : m_bindError;
}

std::optional<std::int32_t> SqliteConnection::callNumberProcedure(const QString &, std::int32_t)
{
    return std::nullopt;  // a database file has no stored procedures
}

}  // namespace data

/*
 * Keeps a query's result readable page by page after its first rows were handed out, by copying
 * its rows into a temporary table. Database runs the query and gives the snapshot m_startCopy,
 * which creates that table and opens the source. copySome then moves the rows over in timed slices
 * or in one go, and finishCopy switches reading from m_first to the table. Copies in progress are
 * listed for the whole process, so that completeCopiesFor can finish them before other work on the
 * same database. A copy holds its query open between slices, and failed slices leave an empty
 * table for the next attempt.
 */
#include "platform/db/Snapshot.h"

#include "platform/db/Database.h"
#include "platform/db/SqliteValue.h"

#include <QScopeGuard>

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>
#include <vector>

#include <sqlite3.h>

namespace platform::db {

namespace {

// Whether two values of the same kind are the same: numbers and dates bit for bit, as the
// copy reads back exactly what the query gave.
bool sameValue(const core::Variant &a, const core::Variant &b)
{
    using Type = core::Variant::Type;
    // Comparing bits tells 0.0 from -0.0, which == calls equal, and lets a NaN match itself, which
    // == would not.
    switch (a.type()) {
    case Type::Double:
        return std::bit_cast<quint64>(a.doubleValue()) == std::bit_cast<quint64>(b.doubleValue());
    case Type::Date:
        return std::bit_cast<quint64>(a.dateValue()) == std::bit_cast<quint64>(b.dateValue());
    default:
        return a == b;
    }
}

// Whether the copy begins with the rows handed over: value for value, of the same kinds.
bool sameRows(const ResultSet &shown, const ResultSet &copied)
{
    if (shown.rowCount() != copied.rowCount() || shown.columnCount() != copied.columnCount())
        return false;
    for (qsizetype row = 0; row < shown.rowCount(); ++row) {
        for (int c = 0; c < shown.columnCount(); ++c) {
            const core::Variant::Type type = shown.typeAt(row, c);
            if (type != copied.typeAt(row, c))
                return false;
            // Texts are compared where they lie in their blocks, without making a QString for
            // each.
            if (type == core::Variant::Type::String ? shown.textAt(row, c) != copied.textAt(row, c)
                                                    : !sameValue(shown.value(row, c), copied.value(row, c)))
                return false;
        }
    }
    return true;
}

// The snapshots whose copy is under way, each holding its query open.
std::vector<Snapshot *> &copiesUnderWay()
{
    // The pointers own nothing: copySome adds a snapshot once its query is open, and stopCopy,
    // which the destructor also runs, takes it out before it can dangle.
    static std::vector<Snapshot *> copies;
    return copies;
}

bool sameDatabaseFile(sqlite3 *a, sqlite3 *b)
{
    // SQLite gives an in-memory or temporary database an empty name. Two of those are separate
    // databases, so an empty name matches nothing here.
    const char *first = sqlite3_db_filename(a, "main");
    const char *second = sqlite3_db_filename(b, "main");
    return first && second && *first && std::strcmp(first, second) == 0;
}

// A value of the query's row bound to the copy's insert. Texts and blobs are bound where the
// query holds them, valid until its next step, which comes after the insert ran.
void bindCopied(sqlite3_stmt *insert, int index, sqlite3_stmt *source, int column)
{
    switch (sqlite3_column_type(source, column)) {
    case SQLITE_INTEGER:
        sqlite3_bind_int64(insert, index, sqlite3_column_int64(source, column));
        break;
    case SQLITE_FLOAT:
        sqlite3_bind_double(insert, index, sqlite3_column_double(source, column));
        break;
    case SQLITE_TEXT:
        sqlite3_bind_text(insert, index, reinterpret_cast<const char *>(sqlite3_column_text(source, column)),
                          sqlite3_column_bytes(source, column), SQLITE_STATIC);
        break;
    case SQLITE_BLOB:
        // An empty blob comes without a pointer, which would bind Null.
        if (const int bytes = sqlite3_column_bytes(source, column); bytes > 0)
            sqlite3_bind_blob(insert, index, sqlite3_column_blob(source, column), bytes, SQLITE_STATIC);
        else
            sqlite3_bind_zeroblob(insert, index, 0);
        break;
    default:
        sqlite3_bind_null(insert, index);
        break;
    }
}

// Rows copied between two looks at the clock.
constexpr int kRowsBetweenClockReads = 64;

}  // namespace

// Moves together with the list of copies under way: raised where copySome adds to it, lowered
// where stopCopy removes.
int Snapshot::s_copying = 0;

Snapshot::Snapshot(sqlite3 *db, std::weak_ptr<const void> connection, QString table,
                   std::vector<ResultColumn> columns, qint64 rows)
    : m_db(db), m_connection(std::move(connection)), m_table(std::move(table)), m_columns(std::move(columns)),
      m_rows(rows)
{
}

Snapshot::~Snapshot()
{
    // The statements go first, since SQLite refuses to drop a table while a statement is still
    // reading in the connection. Once the connection has expired, m_db may dangle and the table is
    // left alone.
    stopCopy();
    sqlite3_finalize(m_page);
    if (!m_table.isEmpty() && !m_connection.expired())
        sqlite3_exec(m_db, ("DROP TABLE IF EXISTS temp." + m_table.toUtf8()).constData(), nullptr, nullptr, nullptr);
}

bool Snapshot::fail()
{
    // SQLite keeps the error of the latest call alone, so this has to run before any further call
    // on the connection, such as a rollback. It returns false for callers to pass on.
    m_error.code = DbError::Code::Engine;
    m_error.engineCode = sqlite3_extended_errcode(m_db);
    m_error.message = QString::fromUtf8(sqlite3_errmsg(m_db));
    return false;
}

bool Snapshot::closed()
{
    if (!m_connection.expired())
        return false;
    m_error.code = DbError::Code::Engine;
    m_error.message = QStringLiteral("the database of the result was closed");
    return true;
}

bool Snapshot::read(qint64 first, qint64 maxRows, ResultSet &into)
{
    m_error = {};
    if (closed())
        return false;
    const qint64 held = m_first.rowCount();
    // Reading past the rows held forces the whole copy. With 50 rows held, a read of 50 from 0
    // needs none, while a read of 50 from 50 reaches 100 and completes it first. A negative
    // maxRows asks for everything and so completes it too.
    if (!isComplete() && (maxRows < 0 || first + maxRows > held) && !complete())
        return false;
    // The usual first page is moved out rather than copied. m_first is then empty, so reading that
    // page again completes the copy and takes it from the table; m_firstCount and m_shown still
    // describe what was handed over.
    if (!isComplete() && first == 0 && maxRows == held && into.isEmpty()) {
        into = std::move(m_first);
        m_first = ResultSet(m_columns);
        return true;
    }
    if (into.columnCount() != int(m_columns.size()) && into.isEmpty())
        into = ResultSet(m_columns);
    // A result that ended within its first rows is complete without a table and is served from
    // m_first below.
    if (isComplete() && !m_table.isEmpty())
        return readCopy(first, maxRows, into);
    const qint64 end = maxRows < 0 ? held : qMin(held, first + maxRows);
    if (first < end)
        into.reserveRows(into.rowCount() + (end - first));
    for (qint64 row = qMax<qint64>(first, 0); row < end; ++row) {
        for (int c = 0; c < int(m_columns.size()); ++c)
            into.appendFrom(m_first, row, c);
    }
    return true;
}

bool Snapshot::readCopy(qint64 first, qint64 maxRows, ResultSet &into)
{
    // Prepared once and kept for later pages. As rowids start at 1, the zero-based first serves as
    // the bound: first = 20 gives rowids from 21 on, found by key without stepping over the
    // earlier rows.
    if (!m_page) {
        const QByteArray sql = "SELECT * FROM temp." + m_table.toUtf8() + " WHERE rowid > ?1 ORDER BY rowid LIMIT ?2";
        if (sqlite3_prepare_v3(m_db, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &m_page, nullptr) !=
            SQLITE_OK)
            return fail();
    }
    // Without the reset the next page could not bind its values, and the open read would stand in
    // the way of dropping the table.
    const auto reset = qScopeGuard([this] { sqlite3_reset(m_page); });
    // Rows are numbered from 1 in the order the query gave them.
    sqlite3_bind_int64(m_page, 1, first);
    // A negative maxRows passes through as it is: SQLite reads a negative LIMIT as no limit.
    sqlite3_bind_int64(m_page, 2, maxRows);
    if (maxRows > 0)
        into.reserveRows(into.rowCount() + qMin(maxRows, qMax<qint64>(m_rows - first, 0)));
    int rc = sqlite3_step(m_page);
    for (; rc == SQLITE_ROW; rc = sqlite3_step(m_page)) {
        for (size_t c = 0; c < m_columns.size(); ++c)
            sqlitevalue::appendColumn(into, m_page, int(c), m_columns[c].date);
    }
    return rc == SQLITE_DONE || fail();
}

bool Snapshot::hasRowAt(qint64 row)
{
    // Answers without copying where it can: with 50 first rows and m_more set, rows 0 to 50 are
    // known to exist, and asking for row 51 completes the copy. If that fails the answer is false,
    // with the reason in m_error.
    if (!isComplete())
        return row >= 0 && (row < m_firstCount || (row == m_firstCount && m_more) || (complete() && row < m_rows));
    return row >= 0 && row < m_rows;
}

bool Snapshot::complete()
{
    return copySome(std::chrono::steady_clock::time_point::max());
}

bool Snapshot::copySome(std::chrono::steady_clock::time_point until)
{
    if (isComplete())
        return true;
    m_error = {};
    if (closed()) {
        abandonCopy();
        return false;
    }
    // The greatest time point means no deadline: the copy then runs to its end, even inside an
    // open transaction.
    const bool whole = until == std::chrono::steady_clock::time_point::max();
    if (!m_source.isValid()) {
        // A timed slice waits while a transaction is open. True here means no error, not that the
        // copy is finished.
        if (!whole && !sqlite3_get_autocommit(m_db))
            return true;
        // Three outcomes: no value is a failure with m_error already set, an invalid statement
        // means the engine has put the rows in the table itself, and a valid one is the query to
        // step through below.
        std::optional<Statement> source = m_startCopy(*this, whole);
        if (!source)
            return false;
        if (!source->isValid())
            return finishCopy();
        QByteArray insert = "INSERT INTO temp." + m_table.toUtf8() + " VALUES (";
        for (size_t c = 0; c < m_columns.size(); ++c)
            insert += (c == 0 ? "?" : ", ?");
        insert += ')';
        if (sqlite3_prepare_v3(m_db, insert.constData(), int(insert.size()), SQLITE_PREPARE_PERSISTENT, &m_insert,
                               nullptr) != SQLITE_OK) {
            fail();
            sqlite3_finalize(m_insert);
            m_insert = nullptr;
            return false;
        }
        // From here a valid m_source marks the copy as under way; stopCopy relies on that to undo
        // the list entry and the count exactly once.
        m_source = std::move(*source);
        copiesUnderWay().push_back(this);
        ++s_copying;
    } else if (!whole && !sqlite3_get_autocommit(m_db)) {
        return true;
    }
    // The rows of a slice go into the table in one transaction of the temporary database; the
    // query's read goes on past its end.
    sqlite3_exec(m_db, "SAVEPOINT jet_copy", nullptr, nullptr, nullptr);
    sqlite3_stmt *source = m_source.handle();
    const int columns = int(m_columns.size());
    // Counted from 1 within this slice, so the clock is first read after 64 rows: a slice whose
    // time is already up still gets that far.
    for (int rows = 1;; ++rows) {
        const Statement::Step step = m_source.step();
        if (step == Statement::Step::Failed) {
            // Taken before abandonCopy, which destroys the statement holding the error. ROLLBACK
            // TO undoes this slice but leaves the savepoint open, hence the RELEASE; rows of
            // earlier slices are deleted by abandonCopy.
            m_error = m_source.error();
            sqlite3_exec(m_db, "ROLLBACK TO jet_copy; RELEASE jet_copy", nullptr, nullptr, nullptr);
            abandonCopy();
            return false;
        }
        if (step == Statement::Step::Done)
            break;
        for (int c = 0; c < columns; ++c)
            bindCopied(m_insert, c + 1, source, c);
        const int rc = sqlite3_step(m_insert);
        sqlite3_reset(m_insert);
        if (rc != SQLITE_DONE) {
            fail();
            sqlite3_exec(m_db, "ROLLBACK TO jet_copy; RELEASE jet_copy", nullptr, nullptr, nullptr);
            abandonCopy();
            return false;
        }
        ++m_copied;
        // The query stays on its current row, and the next call goes on from there.
        if (rows % kRowsBetweenClockReads == 0 && std::chrono::steady_clock::now() >= until) {
            sqlite3_exec(m_db, "RELEASE jet_copy", nullptr, nullptr, nullptr);
            return true;
        }
    }
    sqlite3_exec(m_db, "RELEASE jet_copy", nullptr, nullptr, nullptr);
    return finishCopy();
}

// The copy is the result as it stood when it started: it may no longer begin with the rows
// read first.
bool Snapshot::finishCopy()
{
    // The count is saved and the source closed before the table is read back. Dropping m_startCopy
    // also frees the query text and values it holds, and m_rows changes from the number of first
    // rows to the full count.
    const qint64 copied = m_copied;
    m_copied = 0;
    m_startCopy = nullptr;
    stopCopy();
    m_rows = copied;
    m_first = ResultSet();
    const ResultSet shown = std::exchange(m_shown, ResultSet());
    if (m_firstCount == 0)
        return true;
    ResultSet copiedFirst(m_columns);
    if (!readCopy(0, m_firstCount, copiedFirst))
        return false;
    // False when, for example, a row already handed over was changed between the first read and
    // the start of the copy.
    m_firstRowsKept = sameRows(shown, copiedFirst);
    return true;
}

void Snapshot::stopCopy()
{
    sqlite3_finalize(m_insert);
    m_insert = nullptr;
    if (m_source.isValid()) {
        m_source = Statement();
        std::vector<Snapshot *> &copies = copiesUnderWay();
        copies.erase(std::remove(copies.begin(), copies.end(), this), copies.end());
        --s_copying;
    }
}

// A copy that failed starts again, from an empty table, at the next attempt.
void Snapshot::abandonCopy()
{
    // m_startCopy and m_table stay, so the next attempt fills the same table. The query and insert
    // must be closed before the delete, and with the table emptied rowids begin at 1 again, as
    // readCopy needs.
    stopCopy();
    if (m_copied > 0 && !closed())
        sqlite3_exec(m_db, ("DELETE FROM temp." + m_table.toUtf8()).constData(), nullptr, nullptr, nullptr);
    m_copied = 0;
}

void Snapshot::completeCopiesFor(sqlite3 *db, bool writes)
{
    // Works on a copy of the list, because completing or abandoning a snapshot edits the original.
    // Each pointer is looked up in the current list before it is used, in case it has left
    // meanwhile. A copy on the same connection is completed for writes alone, one on another
    // connection to the same file in either case.
    const std::vector<Snapshot *> copies = copiesUnderWay();
    for (Snapshot *copy : copies) {
        const std::vector<Snapshot *> &now = copiesUnderWay();
        if (std::find(now.begin(), now.end(), copy) == now.end())
            continue;
        if (copy->closed())
            copy->abandonCopy();
        else if (copy->m_db == db ? writes : sameDatabaseFile(copy->m_db, db))
            copy->complete();
    }
}

std::unique_ptr<Snapshot> Database::snapshot(const QString &sql, const std::vector<core::Variant> &values)
{
    return takeSnapshot(sql, values, -1);
}

std::unique_ptr<Snapshot> Database::deferredSnapshot(const QString &sql, qint64 firstRows,
                                                     const std::vector<core::Variant> &values)
{
    // Kept from going below 0, since takeSnapshot reads a negative count as a request to copy
    // everything at once.
    return takeSnapshot(sql, values, qMax<qint64>(firstRows, 0));
}

std::unique_ptr<Snapshot> Database::takeSnapshot(const QString &sql, const std::vector<core::Variant> &values,
                                                 qint64 firstRows)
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
    auto snapshot = std::unique_ptr<Snapshot>(new Snapshot(m_db, m_alive, QString(), {}, 0));
    if (firstRows < 0) {
        const Statement select = statementFor(sql, Compiled{compiled->translation, compiled->literals});
        if (!select.isValid())
            return nullptr;
        snapshot->m_columns = select.columns();
    } else {
        // The first rows, and one more to tell whether the result goes on.
        Compiled first{compiled->translation, compiled->literals, compiled->entry};
        // Asking for 50 rows appends LIMIT 51. A query with a limit of its own runs unchanged, and
        // the fetch below stops at firstRows anyway.
        if (first.translation->limitLiteral < 0) {
            const QString suffix = QStringLiteral(" LIMIT %1").arg(firstRows + 1);
            const QString key = m_shapeBuffer + u'\x01' + suffix;
            StatementCache::Entry *entry = m_cache.find(key);
            // A cached entry is used if its SQL is this translation's SQL with the suffix's length
            // added; otherwise a new one is made. The shared translation is const, so the suffix
            // goes onto a copy.
            if (!entry || entry->translation->sql.size() != first.translation->sql.size() + suffix.size() ||
                !entry->translation->sql.startsWith(first.translation->sql)) {
                Translation limited = *first.translation;
                limited.sql += suffix;
                entry = &m_cache.insert(key, {std::make_shared<const Translation>(std::move(limited)), nullptr});
            }
            first.translation = entry->translation;
            first.entry = entry;
        }
        Statement select = statementFor(sql, std::move(first));
        if (!select.isValid())
            return nullptr;
        snapshot->m_columns = select.columns();
        snapshot->m_first = ResultSet(snapshot->m_columns);
        if (!select.bind(values) || !select.fetch(snapshot->m_first, firstRows)) {
            failFromStatement(select);
            return nullptr;
        }
        // Fewer rows than asked for means the end was reached, and SQLite would start a finished
        // query over if stepped again. With firstRows = 0 the step alone tells whether there is
        // any row.
        const Statement::Step after =
            snapshot->m_first.rowCount() < firstRows ? Statement::Step::Done : select.step();
        if (after == Statement::Step::Failed) {
            failFromStatement(select);
            return nullptr;
        }
        snapshot->m_rows = snapshot->m_first.rowCount();
        if (after == Statement::Step::Done)
            return snapshot;
        snapshot->m_more = true;
        snapshot->m_firstCount = snapshot->m_rows;
        // Kept to be compared with the copy: the cells alone are copied, the texts are shared.
        snapshot->m_shown = snapshot->m_first;
    }
    // Run later, so it holds its own copies of the text, values and literals. It reaches the
    // database through this, and copySome checks closed() before calling it.
    snapshot->m_startCopy = [this, sql, values, translation = compiled->translation,
                             literals = std::move(compiled->literals)](Snapshot &into,
                                                                       bool whole) -> std::optional<Statement> {
        const auto failed = [this, &into] {
            into.m_error = m_error;
            return std::nullopt;
        };
        // Columns without a type keep every value exactly as the query gave it.
        if (into.m_table.isEmpty()) {
            // The counter keeps the names of several snapshots apart. Columns are named c0, c1 and
            // so on, as a query's own names may repeat. m_table is set after the table exists, so
            // a retry knows whether to create it.
            const QString table = QStringLiteral("jet_snapshot_%1").arg(++m_snapshots);
            QStringList names;
            for (size_t c = 0; c < into.m_columns.size(); ++c)
                names.append(QStringLiteral("c%1").arg(c));
            if (!run(QStringLiteral("CREATE TEMP TABLE ") + table + QStringLiteral(" (") +
                     names.join(QStringLiteral(", ")) + u')'))
                return failed();
            into.m_table = table;
        }
        if (!whole) {
            Statement source = statementFor(sql, Compiled{translation, literals});
            if (!source.isValid())
                return failed();
            if (!source.bind(values)) {
                failFromStatement(source);
                return failed();
            }
            return source;
        }
        // At once: the engine copies the rows itself, in one statement.
        Translation insert = *translation;
        // The query becomes the tail of an insert that returns no columns. The prefix adds no
        // parameters, so the same values still bind in their places.
        insert.kind = Translation::Kind::Change;
        insert.sql = QStringLiteral("INSERT INTO temp.") + into.m_table + u' ' + insert.sql;
        insert.columns.clear();
        Statement copy = statementFor(sql, Compiled{std::make_shared<const Translation>(std::move(insert)), literals});
        if (!copy.isValid())
            return failed();
        const std::optional<qint64> rows = copy.execute(values);
        if (!rows) {
            failFromStatement(copy);
            return failed();
        }
        into.m_copied = *rows;
        return Statement();
    };
    // A deferred snapshot copies nothing yet. Here the error is passed to the database, because
    // the snapshot holding it is about to be destroyed.
    if (firstRows < 0 && !snapshot->complete()) {
        m_error = snapshot->error();
        return nullptr;
    }
    return snapshot;
}

}  // namespace platform::db

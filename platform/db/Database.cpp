/*
 * Runs the program's Jet SQL on one SQLite connection. A text is reduced to its shape and
 * literals, translated once per shape, prepared and run with the literals and the caller's values
 * bound; recent texts, shapes and filled templates are each remembered so that repeated statements
 * skip these steps. Schema statements run through execute() drop all of that. Failures are
 * gathered in m_error, and m_depth counts the open transaction levels, corrected whenever SQLite
 * has ended the transaction by itself.
 */
#include "platform/db/Database.h"

#include "platform/db/ColumnTypes.h"
#include "platform/db/DatabaseFile.h"
#include "platform/db/JetFunctions.h"
#include "platform/db/KeptJournal.h"
#include "platform/db/LockWait.h"
#include "platform/db/SqlText.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace platform::db {

// The low byte of an extended result code is its primary code, so every variant lands in the same
// case: SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xFF is 5, SQLITE_BUSY. A full disk or an I/O error
// has no case of its own and becomes Engine.
DbError::Code DbError::ofEngine(int rc)
{
    switch (rc & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return Code::Busy;
    case SQLITE_CONSTRAINT:
        return Code::Constraint;
    // The engine answers so only for a file that begins as a SQLite file: any other is refused
    // by its first bytes before it reaches the engine.
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return Code::Damaged;
    case SQLITE_READONLY:
        return Code::ReadOnly;
    default:
        return Code::Engine;
    }
}

namespace {

// Bounds the shape cache and also the number of filled templates in filledRun().
constexpr size_t kCachedShapes = 200;
// While a read is held, the page cache may grow to this many KiB: the pages one of the held reads
// read are still there for the next ones (a report's header records, then their details, each a
// pass over the same table) rather than read from the file again.
constexpr int kHeldReadCacheKiB = 64 * 1024;

// The connection's page cache size as the pragma gives it: pages, or KiB when negative.
int cacheSize(sqlite3 *db)
{
    sqlite3_stmt *statement = nullptr;
    int size = 0;
    if (sqlite3_prepare_v2(db, "PRAGMA cache_size", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        size = sqlite3_column_int(statement, 0);
    sqlite3_finalize(statement);
    return size;
}

void setCacheSize(sqlite3 *db, int size)
{
    sqlite3_exec(db, QByteArray("PRAGMA cache_size = " + QByteArray::number(size)).constData(), nullptr, nullptr,
                 nullptr);
}

DbError::Code codeOf(JetSqlError::Reason reason)
{
    switch (reason) {
    case JetSqlError::Reason::Syntax:
        return DbError::Code::Syntax;
    case JetSqlError::Reason::Unsupported:
        return DbError::Code::Unsupported;
    case JetSqlError::Reason::ServerDialect:
        return DbError::Code::ServerDialect;
    case JetSqlError::Reason::MultipleStatements:
        return DbError::Code::MultipleStatements;
    }
    return DbError::Code::Syntax;
}

// Doubles the quotes inside the name: a"b becomes "a""b". The copy is needed because replace()
// changes the string it is called on.
QString quoteName(const QString &name)
{
    return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// Names the program builds into Jet text between brackets.
bool isPlainName(const QString &name)
{
    // A bracket inside the name would end the bracketed name early and turn the rest into SQL.
    return !name.isEmpty() && !name.contains(u']') && !name.contains(u'[');
}

}  // namespace

Database::Database() : m_cache(kCachedShapes)
{
    // SQLite's count of the memory it holds takes a lock around every allocation; nothing here
    // reads it. The setting counts only before SQLite first starts, which the first Database
    // precedes in the program (later it is refused, harmlessly).
    static const bool configured = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;
    Q_UNUSED(configured);
    // The translator asks back through these while a text is being compiled. Both capture this, so
    // the context is bound to this object's address and must not outlive it.
    m_context.isDateColumn = [this](QStringView column) { return isDateColumn(column); };
    m_context.columnsOf = [this](const QString &table) { return fieldNames(table); };
}

Database::~Database()
{
    close();
}

// Returns false in every case, so that callers can record the error and leave in one statement. It
// resets engineCode, which is why failFromEngine() sets that field only afterwards.
bool Database::fail(DbError::Code code, const QString &message, const QString &statement)
{
    m_error.code = code;
    m_error.message = message;
    m_error.statement = statement;
    m_error.engineCode = 0;
    return false;
}

// Must run before another call on the connection, since SQLite reports the code and message of the
// latest one. In run() this holds because the return value is worked out before the scope guard
// finalizes the statement.
bool Database::failFromEngine(const QString &statement)
{
    const int rc = m_db ? sqlite3_extended_errcode(m_db) : SQLITE_MISUSE;
    fail(DbError::ofEngine(rc), m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString(), statement);
    m_error.engineCode = rc;
    syncTransactionState();
    tellIfWriteRefused();
    return false;
}

// The statement carries its own error, so the connection is not asked; the transaction depth and
// the notice are handled as in failFromEngine().
bool Database::failFromStatement(const Statement &statement)
{
    m_error = statement.error();
    syncTransactionState();
    tellIfWriteRefused();
    return false;
}

void Database::tellIfWriteRefused() const
{
    if (m_error.code == DbError::Code::ReadOnly && m_writeRefused)
        m_writeRefused(m_error);
}

void Database::setWriteRefusedNotice(std::function<void(const DbError &)> notice)
{
    m_writeRefused = std::move(notice);
}

// A failure SQLite answers with a rollback (a full disk, an I/O error) ends the transaction.
void Database::syncTransactionState()
{
    // Autocommit is on exactly when no transaction is open. An engine rollback ends all levels at
    // once: with two open, m_depth goes from 2 to 0 and a later commitTransaction() answers that
    // no transaction is open.
    if (m_db && sqlite3_get_autocommit(m_db))
        m_depth = 0;
}

bool Database::open(const QString &path, const OpenOptions &options)
{
    // The earlier database is closed before the new path is looked at, so a failed open leaves
    // none open. The kind of file is tested next, before SQLite can create or read anything at the
    // path.
    close();
    m_error = {};
    switch (databaseFileKind(path)) {
    case DatabaseFileKind::Missing:
        if (!options.create)
            return fail(DbError::Code::FileMissing, QStringLiteral("%1 was not found").arg(path));
        break;
    case DatabaseFileKind::Access:
        return fail(DbError::Code::AccessFile,
                    QStringLiteral("%1 is a Microsoft Access database; this program keeps its data "
                                   "in SQLite files and cannot open it")
                        .arg(path));
    case DatabaseFileKind::Other:
        return fail(DbError::Code::NotADatabase, QStringLiteral("%1 is not a database file").arg(path));
    case DatabaseFileKind::Empty:
    case DatabaseFileKind::SQLite:
        break;
    }
    // A connection belongs to the one thread that opened it: no locking inside SQLite.
    const int flags = SQLITE_OPEN_READWRITE | (options.create ? SQLITE_OPEN_CREATE : 0) |
                      SQLITE_OPEN_EXRESCODE | SQLITE_OPEN_NOMUTEX;
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(QFileInfo(path).absoluteFilePath()).constData(), &db,
                        flags, nullptr) != SQLITE_OK) {
        // SQLite usually hands out a connection even when opening fails. Its message must be
        // copied before the connection is closed, and it has to be closed all the same.
        const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString();
        sqlite3_close(db);
        return fail(DbError::Code::Engine, QStringLiteral("%1: %2").arg(path, message));
    }
    m_db = db;
    // A new token for each connection: read holds watch it through a weak pointer to learn whether
    // the connection they were taken on is still the current one.
    m_alive = std::make_shared<char>();
    m_path = path;
    m_options = options;
    m_context.route = options.route;
    // Double-quoted names never fall back to being texts; the schema cannot be written to
    // directly, and functions in the schema run only when harmless.
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    setBusyTimeout(options.busyTimeoutSeconds);
    keepJournal(m_db);
    // Snapshots and sorts keep their temporary tables in memory rather than in files.
    if (registerJetFunctions(m_db) != SQLITE_OK || !run(QStringLiteral("PRAGMA temp_store = MEMORY")) ||
        !run(QStringLiteral("PRAGMA schema_version"))) {
        if (!m_error)
            failFromEngine();
        const DbError error = m_error;
        close();
        m_error = error;
        m_error.message = QStringLiteral("%1: %2").arg(path, error.message);
        return false;
    }
    return true;
}

void Database::close()
{
    if (!m_db)
        return;
    // Statements kept by the caches and the transaction set are released before the connection,
    // which would otherwise live on until the last of them is finalized.
    forgetCompiled();
    m_transactions.clear();
    sqlite3_finalize(m_schemaVersion);
    m_schemaVersion = nullptr;
    // Read holds released from here on find their token expired and leave the counter and cache
    // size alone, even if another database has been opened in the meantime with holds of its own.
    m_alive.reset();
    // A statement a caller still holds keeps the connection until it is released.
    sqlite3_close_v2(m_db);
    m_db = nullptr;
    m_depth = 0;
    m_readHolds = 0;
    m_dateColumns.reset();
    m_tablesWithField.clear();
    m_tablesWithFieldVersion = -1;
    m_copyTarget.clear();
}

void Database::setBusyTimeout(int seconds)
{
    // The member is set first, as its address and not a copy of the value is passed on below.
    m_options.busyTimeoutSeconds = seconds;
    if (m_db)
        waitForLocks(m_db, &m_options.busyTimeoutSeconds);
}

std::shared_ptr<const void> Database::holdReadLock()
{
    m_error = {};
    if (!m_db) {
        fail(DbError::Code::Engine, QStringLiteral("no database is open"));
        return nullptr;
    }
    // Reading the header takes the lock, and a statement waiting on its row keeps it.
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(m_db, "PRAGMA schema_version", -1, &statement, nullptr) != SQLITE_OK ||
        sqlite3_step(statement) != SQLITE_ROW) {
        failFromEngine(QStringLiteral("PRAGMA schema_version"));
        sqlite3_finalize(statement);
        return nullptr;
    }
    // The first hold lets the cache grow; the last one gives the pages back.
    if (m_readHolds++ == 0) {
        // Read before it is changed, so that the last release can restore it. Two holds take the
        // counter from 0 to 2; only the first grows the cache, and only the release that brings
        // the counter back to 0 shrinks it.
        m_cacheSize = cacheSize(m_db);
        setCacheSize(m_db, -kHeldReadCacheKiB);
    }
    // Finalized after close() too: the connection waits for it (sqlite3_close_v2).
    return std::shared_ptr<const void>(statement, [this, open = std::weak_ptr<const void>(m_alive)](const void *held) {
        // The statement is finalized in every case, which ends its read. Members are touched only
        // while the token lives, so a hold may be released after close() or after the Database
        // itself is gone.
        sqlite3_finalize(static_cast<sqlite3_stmt *>(const_cast<void *>(held)));
        if (!open.expired() && --m_readHolds == 0)
            setCacheSize(m_db, m_cacheSize);
    });
}

// Runs SQLite text as it stands, without translation, for this class's own statements. Only the
// first column is collected, and after a failure part way the list keeps the rows already read. A
// null argument leaves ?1 unbound, which SQLite reads as NULL, while an empty one that is not null
// is bound as the empty text.
bool Database::run(const QString &sql, const QString &argument, QStringList *rows)
{
    sqlite3_stmt *statement = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &statement, nullptr) != SQLITE_OK)
        return failFromEngine(sql);
    const auto finalize = qScopeGuard([statement] { sqlite3_finalize(statement); });
    Snapshot::completeCopiesBefore(m_db, !sqlite3_stmt_readonly(statement));
    // The length is given in bytes, two per UTF-16 unit; SQLITE_TRANSIENT makes SQLite take its
    // own copy.
    if (!argument.isNull())
        sqlite3_bind_text16(statement, 1, argument.utf16(), int(argument.size() * 2), SQLITE_TRANSIENT);
    int rc = sqlite3_step(statement);
    for (; rc == SQLITE_ROW; rc = sqlite3_step(statement)) {
        if (rows)
            rows->append(QString::fromUtf8(
                reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)),
                sqlite3_column_bytes(statement, 0)));
    }
    return rc == SQLITE_DONE || failFromEngine(sql);
}

bool Database::runTransaction(TransactionStatements::Action action, int level)
{
    // The statement belongs to m_transactions and is used again, hence a reset and no finalize.
    // Null means that it could not be prepared, and the engine still has the reason.
    sqlite3_stmt *statement = m_transactions.find(m_db, action, level);
    if (!statement)
        return failFromEngine(TransactionStatements::textOf(action, level));
    // Reset on every path, so that a failed run (a busy COMMIT) holds nothing and runs again.
    const auto reset = qScopeGuard([statement] { sqlite3_reset(statement); });
    return sqlite3_step(statement) == SQLITE_DONE || failFromEngine(TransactionStatements::textOf(action, level));
}

// Goes by the column name alone, in any letter case: a name declared DATETIME in one table counts
// as a date in every table. The set is read at the first question and again after something has
// reset it.
bool Database::isDateColumn(QStringView column)
{
    if (!m_dateColumns)
        loadDateColumns();
    return !m_dateColumns->isEmpty() && m_dateColumns->contains(column.toString().toCaseFolded());
}

// One statement over every table: a statement per table would prepare and run as many statements
// as the database has tables. The table's own text names every declared type, so a table whose
// text has no DATETIME is passed over before its columns are read (each table's are read by
// a statement of their own).
void Database::loadDateColumns()
{
    // Read while a statement is compiled: a failure here is not that statement's.
    const DbError error = m_error;
    QStringList dates;
    // The underscore is escaped because LIKE takes it for any one character. LIKE ignores ASCII
    // case as NOCASE does, so the test of the table's text passes over no table that the column
    // test would accept.
    run(QStringLiteral("SELECT col.name FROM sqlite_schema AS tbl, pragma_table_info(tbl.name) AS col "
                       "WHERE tbl.type = 'table' AND tbl.name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                       "AND tbl.sql LIKE '%DATETIME%' AND col.type = 'DATETIME' COLLATE NOCASE"),
        QString(), &dates);
    m_error = error;
    // An optional that holds an empty set means "read, no dates", so a database without date
    // columns is not read again at each question.
    m_dateColumns.emplace();
    for (const QString &column : std::as_const(dates))
        m_dateColumns->insert(column.toCaseFolded());
}

std::optional<Database::Compiled> Database::compile(const QString &sql)
{
    // The remembered result points into the shape cache. Its drop count was taken with it and must
    // still be the current one, or the entry behind that pointer may be gone.
    if (const RecentText *recent = m_recentTexts.find(sql); recent && recent->drops == m_cache.drops()) {
        m_shapeBuffer = recent->shape;  // a snapshot reads the shape of the text compiled last
        return recent->compiled;
    }
    return compileText(sql);
}

// Remembers one hash per slot and no texts, so it stays the same size however many texts pass. Two
// texts that share a slot push each other out: run in the order A, B, A, the third is not
// recognised. A wrong answer only decides whether a text is kept, not what it does.
bool Database::metBefore(const QString &sql)
{
    const size_t hash = qHash(sql);
    size_t &slot = m_metTexts[hash % m_metTexts.size()];
    const bool met = slot == hash;
    slot = hash;
    return met;
}

std::optional<Database::Compiled> Database::compileText(const QString &sql)
{
    try {
        // Only a text met before is kept among the recent ones: one-off texts (values written
        // in) would push out those run again and again.
        const bool again = metBefore(sql);
        // The first pass yields only the shape and the literals, which is enough for a text whose
        // shape is known. The buffer is lent to the tokenizer and taken back below, so its memory
        // serves again.
        TokenizedStatement shape = JetTokenizer::tokenize(sql, JetTokenizer::Output::ShapeOnly, std::move(m_shapeBuffer));
        StatementCache::Entry *entry = m_cache.find(shape.shape);
        m_shapeBuffer = std::move(shape.shape);
        if (entry) {
            // Some literals are written into the translated SQL instead of being bound. If such a
            // literal is 5 in the cached translation and 10 in this text, the shapes agree but the
            // translation does not fit, and the text is translated afresh.
            bool same = true;
            for (const auto &[literal, text] : entry->translation->inlinedLiterals)
                same = same && shape.literals[size_t(literal)] == text;
            if (same) {
                Compiled compiled{entry->translation, std::move(shape.literals), entry};
                if (again)
                    m_recentTexts.insert(sql, {compiled, m_shapeBuffer, m_cache.drops(), {}});
                return compiled;
            }
        }
        TokenizedStatement tokens = JetTokenizer::tokenize(sql);
        auto translation =
            std::make_shared<const Translation>(JetTranslator::translate(tokens, m_context));
        entry = nullptr;
        // Only queries and changes enter the cache. For the other kinds entry stays null, which
        // also keeps them out of the recent texts; execute() relies on that when it runs a recent
        // text without looking at its kind.
        if (translation->kind == Translation::Kind::Query ||
            translation->kind == Translation::Kind::Change)
            entry = &m_cache.insert(tokens.shape, {translation, nullptr});
        Compiled compiled{std::move(translation), std::move(tokens.literals), entry};
        if (entry && again)
            m_recentTexts.insert(sql, {compiled, m_shapeBuffer, m_cache.drops(), {}});
        return compiled;
    } catch (const JetSqlError &error) {
        // Errors of the tokenizer and translator leave as exceptions and are turned into m_error
        // here, so callers only have to test for nullopt.
        fail(codeOf(error.reason()), QString::fromStdString(error.what()), sql);
        return std::nullopt;
    }
}

Statement Database::statementFor(const QString &sql, Compiled compiled)
{
    StatementCache::Entry *entry = compiled.entry;
    std::shared_ptr<PreparedStatement> prepared;
    // Three cases: a cached statement that is free is used again; an entry without one gets the
    // statement prepared here; an entry whose statement is in use, or no entry at all, gets a
    // separate one. Two open queries of the same shape therefore never step the same handle.
    if (entry && entry->prepared && !entry->prepared->inUse) {
        prepared = entry->prepared;
    } else {
        const bool keep = entry && !entry->prepared;
        const QByteArray text = compiled.translation->sql.toUtf8();
        sqlite3_stmt *handle = nullptr;
        if (sqlite3_prepare_v3(m_db, text.constData(), int(text.size()),
                               keep ? SQLITE_PREPARE_PERSISTENT : 0, &handle, nullptr) != SQLITE_OK) {
            failFromEngine(sql);
            // The error names the program's text as its statement, so the SQLite text that was
            // refused is added to the message.
            m_error.message += QStringLiteral(" (as SQLite: %1)").arg(compiled.translation->sql);
            return Statement();
        }
        prepared = std::make_shared<PreparedStatement>(handle, compiled.translation);
        if (keep)
            entry->prepared = prepared;
    }
    return Statement(std::move(prepared), std::move(compiled.literals), sql);
}

Statement Database::prepare(const QString &sql)
{
    m_error = {};
    if (!m_db) {
        fail(DbError::Code::Engine, QStringLiteral("no database is open"), sql);
        return Statement();
    }
    std::optional<Compiled> compiled = compile(sql);
    if (!compiled)
        return Statement();
    // A schema statement has to drop the caches after it ran, and Select ... Into takes several
    // statements in a transaction. Neither can be handed out as one statement for the caller to
    // step.
    const Translation::Kind kind = compiled->translation->kind;
    if (kind == Translation::Kind::Schema || kind == Translation::Kind::SelectInto) {
        fail(DbError::Code::Unsupported,
             QStringLiteral("schema statements and Select ... Into run through execute()"), sql);
        return Statement();
    }
    return statementFor(sql, std::move(*compiled));
}

bool Database::execute(const QString &sql, const std::vector<core::Variant> &values, qint64 *changed)
{
    m_error = {};
    if (changed)
        *changed = 0;
    if (!m_db)
        return fail(DbError::Code::Engine, QStringLiteral("no database is open"), sql);
    // A recent text keeps a statement of its own, prepared at its first run from here. No entry is
    // passed, so the cached statement of that shape stays free, and the drop count need not be
    // compared as compile() does: only the translation and literals are used, not the pointer into
    // the cache.
    if (RecentText *recent = m_recentTexts.find(sql)) {
        if (!recent->kept.isValid())
            recent->kept = statementFor(sql, Compiled{recent->compiled.translation, recent->compiled.literals});
        return recent->kept.isValid() && executeStatement(recent->kept, values, changed);
    }
    // The recent texts have just been searched, so this goes past compile() and its second lookup.
    std::optional<Compiled> compiled = compileText(sql);
    if (!compiled)
        return false;
    switch (compiled->translation->kind) {
    case Translation::Kind::Schema:
        return executeSchema(sql, *compiled);
    case Translation::Kind::SelectInto:
        return executeSelectInto(sql, *compiled, values, changed);
    case Translation::Kind::Query:
    case Translation::Kind::Change:
        break;
    }
    return executeCompiled(sql, std::move(*compiled), values, changed);
}

bool Database::executeCompiled(const QString &sql, Compiled compiled, const std::vector<core::Variant> &values,
                               qint64 *changed)
{
    Statement statement = statementFor(sql, std::move(compiled));
    return statement.isValid() && executeStatement(statement, values, changed);
}

bool Database::execute(Statement &statement, const std::vector<core::Variant> &values, qint64 *changed)
{
    m_error = {};
    if (changed)
        *changed = 0;
    return executeStatement(statement, values, changed);
}

bool Database::executeStatement(Statement &statement, const std::vector<core::Variant> &values, qint64 *changed)
{
    // An empty count means failure. The caller's number is written only on success; the public
    // methods have set it to 0 beforehand.
    const std::optional<qint64> count = statement.execute(values);
    if (!count)
        return failFromStatement(statement);
    if (changed)
        *changed = *count;
    return true;
}

bool Database::executeFilled(const QString &sql, const std::vector<SqlArgument> &values, qint64 *changed)
{
    m_error = {};
    if (changed)
        *changed = 0;
    if (!m_db)
        return fail(DbError::Code::Engine, QStringLiteral("no database is open"), sql);
    // The first run of a template writes the values into the text and executes that; its
    // translation is then used to bind the template, and later runs only bind new values. Values
    // that the template cannot take as parameters go through the filled text again, even once it
    // is bound.
    const std::shared_ptr<FilledRun> &found = filledRun(sql);
    FilledRun &run = *found;
    QString filled = sql;
    // The order of the two tests matters: the shape may have been given up, but bindFilledRun()
    // does so only while nothing is bound, so a valid bound statement implies a shape.
    if (!run.bound.isValid() || !run.shape->parameters(values, run.parameters)) {
        QString refusal;
        if (!fillPlaceholders(filled, values, &refusal))
            return fail(DbError::Code::Parameters, refusal, filled);
        // A schema statement run here forgets every run: this one is kept to the end.
        const std::shared_ptr<FilledRun> kept = found;
        const bool done = execute(filled, {}, changed);
        // Done after a failed run too. If the filled text did not compile, the cache has no entry
        // for its shape, the template gives up its shape, and later runs fill the text without
        // trying to bind.
        bindFilledRun(*kept);
        return done;
    }
    if (executeStatement(run.bound, run.parameters, changed))
        return true;
    // Reports show the statement as it ran.
    fillPlaceholders(filled, values);
    m_error.statement = filled;
    return false;
}

// Looks in the recent templates first, then in the full map; both share one FilledRun, so a
// statement bound through either serves both. The returned reference points into these containers
// and ends when they are cleared, as a schema statement does.
const std::shared_ptr<Database::FilledRun> &Database::filledRun(const QString &sql)
{
    if (const std::shared_ptr<FilledRun> *recent = m_recentTemplates.find(sql))
        return *recent;
    auto found = m_templates.constFind(sql);
    if (found == m_templates.cend()) {
        // The map is emptied as a whole: with 200 templates held, the next new one clears them and
        // starts again with itself alone.
        if (m_templates.size() >= qsizetype(kCachedShapes)) {
            m_recentTemplates.clear();
            m_templates.clear();
        }
        found = m_templates.insert(sql, std::make_shared<FilledRun>(FilledRun{FilledTemplate::of(sql), {}, {}}));
    }
    m_recentTemplates.insert(sql, *found);
    return *found;
}

void Database::bindFilledRun(FilledRun &run)
{
    if (!run.shape || run.bound.isValid())
        return;
    // Relies on being called right after the filled text ran: that run has left its translation in
    // the cache under its shape, which is found here if it equals the template's.
    const StatementCache::Entry *filled = m_cache.find(run.shape->shape());
    if (!filled) {
        run.shape.reset();  // not a statement the cache keeps, or one that does not compile
        return;
    }
    // Literals the translation wrote into its text must be the template's own.
    for (const auto &[literal, text] : filled->translation->inlinedLiterals) {
        // Only this translation is unfit, so the shape is kept and a later run may bind with
        // another one. The resets above and below are final for this run object.
        if (run.shape->literals()[size_t(literal)] != text)
            return;
    }
    std::optional<Translation> bound = run.shape->boundTranslation(*filled->translation);
    if (!bound) {
        run.shape.reset();
        return;
    }
    // A statement of its own, not the cache's: it is kept, and would keep the cache's busy.
    const DbError error = m_error;
    // The entry is local and serves only to have the statement prepared as one that is kept; the
    // Statement shares ownership of the handle, so the entry may go. A failure here is not the
    // caller's, whose run is already over, hence the restored m_error.
    StatementCache::Entry own{std::make_shared<const Translation>(std::move(*bound)), nullptr};
    run.bound = statementFor(run.shape->shape(), Compiled{own.translation, run.shape->literals(), &own});
    m_error = error;
}

// The recent texts hold pointers into the shape cache, so they are cleared before it.
void Database::forgetCompiled()
{
    m_recentTexts.clear();
    m_recentTemplates.clear();
    m_templates.clear();
    m_cache.clear();
}

std::optional<ResultSet> Database::query(const QString &sql, const std::vector<core::Variant> &values,
                                         qint64 maxRows)
{
    Statement statement = prepare(sql);
    if (!statement.isValid())
        return std::nullopt;
    ResultSet result = statement.emptyResult();
    // Binding and fetching report through the statement, preparing through this object. In both
    // cases nullopt stands for a failure, with the reason in m_error.
    if (!statement.bind(values) || !statement.fetch(result, maxRows)) {
        failFromStatement(statement);
        return std::nullopt;
    }
    return result;
}

// Schema statements change what cached statements return, so the cache starts afresh.
bool Database::executeSchema(const QString &sql, const Compiled &compiled)
{
    // run() reports the translated text; the error is to show the text the program passed.
    if (!run(compiled.translation->sql)) {
        m_error.statement = sql;
        return false;
    }
    forgetCompiled();
    // The schema may have gained or lost a DATETIME column. The tables kept by tablesWithField()
    // need nothing here, as they are checked against the schema version.
    m_dateColumns.reset();
    return true;
}

// Jet's SELECT ... INTO [IN 'file']: the other file is attached under its path as a bound value,
// the new table gets the source columns' types (text columns default to "" and compare as
// text), and the rows are copied in one transaction.
bool Database::executeSelectInto(const QString &sql, const Compiled &compiled,
                                 const std::vector<core::Variant> &values, qint64 *changed)
{
    const Translation &translation = *compiled.translation;
    QString schema = QStringLiteral("main");
    bool attached = false;
    // Declared before the statements of this method and therefore run after they are gone, on
    // every way out. SQLite refuses to detach a database that a statement or transaction still
    // uses.
    const auto detach = qScopeGuard([&] {
        if (attached)
            run(QStringLiteral("DETACH DATABASE jet_into"));
    });
    const QString path = translation.intoPathLiteral >= 0
                             ? compiled.literals[size_t(translation.intoPathLiteral)].toString()
                             : QString();
    // A file held by attachCopyTarget() is already attached and is used under that name. This
    // comes before the transaction test below, so such copies can run inside a transaction.
    if (!path.isEmpty() && !m_copyTarget.isEmpty() && QFileInfo(path).absoluteFilePath() == m_copyTarget) {
        schema = QStringLiteral("jet_target");
    } else if (translation.intoPathLiteral >= 0) {
        switch (databaseFileKind(path)) {
        case DatabaseFileKind::Missing:
            return fail(DbError::Code::FileMissing, QStringLiteral("%1 was not found").arg(path), sql);
        case DatabaseFileKind::Access:
            return fail(DbError::Code::AccessFile,
                        QStringLiteral("%1 is a Microsoft Access database and cannot be written").arg(path),
                        sql);
        case DatabaseFileKind::Other:
            return fail(DbError::Code::NotADatabase, QStringLiteral("%1 is not a database file").arg(path), sql);
        case DatabaseFileKind::Empty:  // a new database that holds nothing yet
        case DatabaseFileKind::SQLite:
            break;
        }
        // The file would have to be detached again at the end of this call, which SQLite does not
        // do in the middle of a transaction.
        if (m_depth > 0)
            return fail(DbError::Code::Unsupported,
                        QStringLiteral("Select ... Into ... In cannot run inside a transaction"), sql);
        Snapshot::completeCopiesBefore(m_db, true);
        if (!run(QStringLiteral("ATTACH DATABASE ?1 AS jet_into"), QFileInfo(path).absoluteFilePath())) {
            m_error.statement = sql;
            return false;
        }
        attached = true;
        schema = QStringLiteral("jet_into");
    }
    const QString target = quoteName(schema) + u'.' + quoteName(translation.intoTable);
    QStringList definitions;
    {
        // Prepared only to read its columns and not stepped. The block releases it before the
        // table is created.
        const Statement select = statementFor(sql, Compiled{compiled.translation, compiled.literals});
        if (!select.isValid())
            return false;
        for (const ResultColumn &column : select.columns()) {
            const columntypes::ColumnType type =
                columntypes::forCopiedColumn(column.declaredType, column.name);
            // A source column "nkAge" without a declared type becomes "nkAge" INTEGER; one
            // declared TEXT(50) keeps that and gains DEFAULT '' COLLATE JETTEXT. A column whose
            // type stays unknown is defined by its name alone.
            QString definition = quoteName(column.name);
            if (!type.declaration.isEmpty())
                definition += u' ' + type.declaration;
            if (type.text)
                definition += QStringLiteral(" DEFAULT '' COLLATE ") +
                              QLatin1String(columntypes::kTextCollation);
            definitions.append(definition);
        }
    }
    // Starts from a copy of the translation so that the bindings of the SELECT hold unchanged
    // behind the INSERT in front of it. The result columns are cleared because an INSERT returns
    // none.
    Translation insert = translation;
    insert.kind = Translation::Kind::Change;
    insert.sql = QStringLiteral("INSERT INTO ") + target + u' ' + translation.sql;
    insert.columns.clear();
    if (!beginTransaction())
        return false;
    if (!run(QStringLiteral("CREATE TABLE ") + target + QStringLiteral(" (") +
             definitions.join(QStringLiteral(", ")) + u')')) {
        // rollbackTransaction() clears m_error, so the real cause is put aside and restored after
        // it. The rollback also takes back a table just created, here and when the copying fails.
        const DbError error = m_error;
        rollbackTransaction();
        m_error = error;
        m_error.statement = sql;
        return false;
    }
    Statement copy = statementFor(
        sql, Compiled{std::make_shared<const Translation>(std::move(insert)), compiled.literals});
    const std::optional<qint64> count = copy.isValid() ? copy.execute(values) : std::nullopt;
    if (!count) {
        const DbError error = copy.isValid() ? copy.error() : m_error;
        // The statement is let go before the transaction ends, here and before the commit below,
        // so that nothing of it is still open on the target; its error was copied first.
        copy = Statement();
        rollbackTransaction();
        m_error = error;
        return false;
    }
    copy = Statement();
    if (!commitTransaction())
        return false;
    if (changed)
        *changed = *count;
    // loadDateColumns() reads the schema of the main database only, so a table made in another
    // file changes nothing there.
    if (schema == u"main")
        m_dateColumns.reset();
    return true;
}

bool Database::attachCopyTarget(const QString &path)
{
    m_error = {};
    if (!m_db)
        return fail(DbError::Code::Engine, QStringLiteral("no database is open"));
    if (m_depth > 0 || !m_copyTarget.isEmpty())
        return fail(DbError::Code::Unsupported, QStringLiteral("a file cannot be attached inside a transaction"));
    if (databaseFileKind(path) != DatabaseFileKind::SQLite)
        return fail(DbError::Code::NotADatabase, QStringLiteral("%1 is not a database file").arg(path));
    // Kept as an absolute path because executeSelectInto() compares in that form: a relative path
    // to the same file is then recognised too.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    Snapshot::completeCopiesBefore(m_db, true);
    if (!run(QStringLiteral("ATTACH DATABASE ?1 AS jet_target"), absolute))
        return false;
    m_copyTarget = absolute;
    return true;
}

void Database::detachCopyTarget()
{
    if (m_db && !m_copyTarget.isEmpty()) {
        Snapshot::completeCopiesBefore(m_db, true);
        run(QStringLiteral("DETACH DATABASE jet_target"));
    }
    // Forgotten even if the detach failed or no database is open, so Select ... Into no longer
    // writes to jet_target.
    m_copyTarget.clear();
}

bool Database::beginTransaction()
{
    m_error = {};
    if (!m_db)
        return fail(DbError::Code::Engine, QStringLiteral("no database is open"));
    Snapshot::completeCopiesBefore(m_db, true);
    // Levels count from 1, the real transaction; deeper ones are savepoints inside it. The depth
    // rises only after success, so a BEGIN that found the file locked leaves nothing to roll back.
    const bool ok = runTransaction(TransactionStatements::Action::Begin, m_depth + 1);
    if (ok)
        ++m_depth;
    return ok;
}

bool Database::commitTransaction()
{
    m_error = {};
    if (!m_db || m_depth == 0)
        return fail(DbError::Code::Engine, QStringLiteral("no transaction is open"));
    const bool ok = runTransaction(TransactionStatements::Action::Commit, m_depth);
    // A commit that fails because the file is busy leaves the level open and counted, so it can be
    // tried again or rolled back. If SQLite ended the transaction instead, failFromEngine() has
    // set the depth to 0.
    if (ok)
        --m_depth;
    return ok;
}

// Below the outermost level a savepoint rolled back to stays open until it is released.
bool Database::rollbackTransaction()
{
    m_error = {};
    if (!m_db || m_depth == 0)
        return fail(DbError::Code::Engine, QStringLiteral("no transaction is open"));
    // At level 1 the rollback ends everything. At level 2 it undoes the changes since the
    // savepoint, and the commit of the same level then releases it, leaving level 1 open with its
    // earlier changes.
    const bool ok = runTransaction(TransactionStatements::Action::Rollback, m_depth) &&
                    (m_depth == 1 || runTransaction(TransactionStatements::Action::Commit, m_depth));
    if (ok)
        --m_depth;
    syncTransactionState();
    return ok;
}

// An empty list can mean no tables, no open database or a failed read; only the last leaves an
// error. Tables of SQLite's own are left out.
QStringList Database::tableNames()
{
    m_error = {};
    QStringList names;
    if (m_db)
        run(QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'table' "
                           "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"),
            QString(), &names);
    return names;
}

bool Database::hasTable(const QString &table)
{
    return tableNames().contains(table, Qt::CaseInsensitive);
}

bool Database::hasField(const QString &table, const QString &field)
{
    return fieldNames(table).contains(field, Qt::CaseInsensitive);
}

// Does not clear m_error, unlike tableNames(): the translator calls it through columnsOf while a
// text is compiled. The fields come in the order of the table's definition, and an unknown table
// gives an empty list without an error.
QStringList Database::fieldNames(const QString &table)
{
    QStringList fields;
    if (m_db)
        run(QStringLiteral("SELECT name FROM pragma_table_info(?1) ORDER BY cid"), table, &fields);
    return fields;
}

std::optional<QStringList> Database::tablesWithField(const QString &field)
{
    // Kept while the schema's version stays, as a delete of each person asks again: reading every
    // table's fields costs far more than the delete itself. Another connection's change of the
    // schema changes the version too.
    const std::optional<int> version = schemaVersion();
    if (!version)
        return std::nullopt;
    if (*version != m_tablesWithFieldVersion) {
        m_tablesWithField.clear();
        m_tablesWithFieldVersion = *version;
    }
    // Folded so that spellings that differ only in letter case share one answer. An empty answer
    // is kept as well; a failed read is not.
    const QString key = field.toCaseFolded();
    if (const auto known = m_tablesWithField.constFind(key); known != m_tablesWithField.cend())
        return *known;
    QStringList tables;
    if (!run(QStringLiteral("SELECT m.name FROM sqlite_schema m JOIN pragma_table_info(m.name) f "
                            "WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                            "AND f.name = ?1 COLLATE NOCASE ORDER BY m.name"),
             field, &tables))
        return std::nullopt;
    m_tablesWithField.insert(key, tables);
    return tables;
}

// A null column asks for the table alone, while an empty one is looked up as a name. With no
// schema given, SQLite searches the attached databases too. The answer is the return value only;
// m_error is left as it was.
bool Database::resolves(const QString &table, const QString &column)
{
    if (!m_db)
        return false;
    const QByteArray tableName = table.toUtf8();
    const QByteArray columnName = column.toUtf8();
    return sqlite3_table_column_metadata(m_db, nullptr, tableName.constData(),
                                         column.isNull() ? nullptr : columnName.constData(), nullptr, nullptr,
                                         nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Asked before each use of what is kept of the schema, so its statement is compiled once.
std::optional<int> Database::schemaVersion()
{
    static const char text[] = "PRAGMA schema_version";
    if (!m_db)
        return std::nullopt;
    if (!m_schemaVersion &&
        sqlite3_prepare_v3(m_db, text, -1, SQLITE_PREPARE_PERSISTENT, &m_schemaVersion, nullptr) != SQLITE_OK) {
        failFromEngine(QString::fromLatin1(text));
        return std::nullopt;
    }
    // Without the reset the statement would stay on its row, hold a read lock and make isReading()
    // answer true, which would stop compact().
    const auto reset = qScopeGuard([this] { sqlite3_reset(m_schemaVersion); });
    Snapshot::completeCopiesBefore(m_db, false);
    if (sqlite3_step(m_schemaVersion) != SQLITE_ROW) {
        failFromEngine(QString::fromLatin1(text));
        return std::nullopt;
    }
    return sqlite3_column_int(m_schemaVersion, 0);
}

// The pk column gives each field's place in the key from 1, and 0 outside it. A key declared as
// (B, A) is returned as B, A whatever the order of the columns.
QStringList Database::primaryKey(const QString &table)
{
    QStringList fields;
    if (m_db)
        run(QStringLiteral("SELECT name FROM pragma_table_info(?1) WHERE pk > 0 ORDER BY pk"), table,
            &fields);
    return fields;
}

bool Database::addField(const QString &table, const QString &field, const QString &jetType)
{
    if (!isPlainName(table) || !isPlainName(field))
        return fail(DbError::Code::Syntax, QStringLiteral("%1.%2 is not a field name").arg(table, field));
    // Goes through execute() as Jet text, so the type is a Jet name such as "Long" and the caches
    // are dropped as for any schema statement.
    return execute(QStringLiteral("Alter Table [%1] Add Column [%2] %3").arg(table, field, jetType));
}

bool Database::editFirstRow(const QString &select, const QString &field, const core::Variant &value)
{
    m_error = {};
    if (!m_db)
        return fail(DbError::Code::Engine, QStringLiteral("no database is open"), select);
    std::optional<Compiled> compiled = compile(select);
    if (!compiled)
        return false;
    const Translation &query = *compiled->translation;
    // The new value becomes parameter 0 of the edit, so the query may have none of its own;
    // rowSelect is what finds the row to change.
    if (query.kind != Translation::Kind::Query || query.rowSelect.isEmpty() || query.parameterCount > 0)
        return fail(DbError::Code::Unsupported,
                    QStringLiteral("only a query of one table without placeholders can edit its first row"),
                    select);
    Translation edit = query;
    edit.kind = Translation::Kind::Change;
    edit.columns.clear();
    Binding binding;
    binding.source = Binding::Source::Parameter;
    binding.index = 0;
    // A date is bound in its text form, whether the column is known by its declaration or only by
    // its "dy" prefix.
    if (isDateColumn(field) || columntypes::fromPrefix(field) == ValueType::Date)
        binding.conversion = Binding::Conversion::DateText;
    edit.bindings.push_back(binding);
    edit.parameterCount = 1;
    // The value's binding was added last and so has the highest number. With two bindings in the
    // query this reads UPDATE "T" SET "f" = ?3 WHERE rowid = (SELECT jet_row FROM (...) LIMIT 1),
    // and ?1 and ?2 keep their meaning in the inner query.
    edit.sql = QStringLiteral("UPDATE ") + quoteName(query.singleTable) + QStringLiteral(" SET ") +
               quoteName(field) + QStringLiteral(" = ?") + QString::number(edit.bindings.size()) +
               QStringLiteral(" WHERE rowid = (SELECT jet_row FROM (") + query.rowSelect +
               QStringLiteral(") LIMIT 1)");
    Statement statement = statementFor(
        select, Compiled{std::make_shared<const Translation>(std::move(edit)), compiled->literals});
    if (!statement.isValid())
        return false;
    const std::optional<qint64> count = statement.execute({value});
    if (!count)
        return failFromStatement(statement);
    // Without a row the subquery is NULL, which equals no rowid: the UPDATE succeeds with 0
    // changes and is reported as NoRow.
    if (*count == 0)
        return fail(DbError::Code::NoRow, QStringLiteral("the query selects no row"), select);
    return true;
}

bool Database::compact()
{
    m_error = {};
    if (!m_db)
        return fail(DbError::Code::Engine, QStringLiteral("no database is open"));
    Snapshot::completeCopiesBefore(m_db, true);
    // VACUUM fails inside a transaction or while a statement is running on the connection. A hold
    // from holdReadLock() is such a statement, so it must be released first.
    if (m_depth > 0 || isReading())
        return fail(DbError::Code::Busy,
                    QStringLiteral("the database cannot be compacted while a transaction or a query is open"));
    const QString base = m_path.endsWith(QStringLiteral(".mdb"), Qt::CaseInsensitive) ? m_path.chopped(4) : m_path;
    const QString leftover = base + QStringLiteral("$$.mdb");
    // "Data.mdb" has the leftover "Data$$.mdb". That there is none is the usual case and no error.
    if (::unlink(QFile::encodeName(leftover).constData()) != 0 && errno != ENOENT)
        return fail(DbError::Code::Engine, QStringLiteral("cannot remove %1: %2")
                                               .arg(leftover, QString::fromLocal8Bit(std::strerror(errno))));
    // Waiting for the other connections would only delay the same refusal: one that reads or
    // writes now may go on doing so for long.
    sqlite3_busy_timeout(m_db, 0);
    const bool compacted = run(QStringLiteral("VACUUM"));
    // sqlite3_busy_timeout() replaced the connection's own busy handler, so it is installed again
    // after success and failure alike.
    setBusyTimeout(m_options.busyTimeoutSeconds);
    if (!compacted && m_error.code == DbError::Code::Busy)
        m_error.message = QStringLiteral("%1 is in use by another connection and was not compacted").arg(m_path);
    return compacted;
}

// A statement stepped but not yet run to its end or reset holds a read lock.
bool Database::isReading() const
{
    // Walks all statements of the connection, those held by callers included. It needs an open
    // database, which compact() has tested.
    for (sqlite3_stmt *statement = sqlite3_next_stmt(m_db, nullptr); statement;
         statement = sqlite3_next_stmt(m_db, statement)) {
        if (sqlite3_stmt_busy(statement))
            return true;
    }
    return false;
}

qint64 Database::totalChanges() const
{
    // Counted by SQLite since the connection was opened, so it is of use as the difference of two
    // readings on the same connection.
    return m_db ? sqlite3_total_changes64(m_db) : 0;
}

qint64 Database::fileSize() const
{
    // The path outlives close(), so this still answers for the database opened last. It is the
    // size of the main file alone, and 0 when that file does not exist.
    return QFileInfo(m_path).size();
}

}  // namespace platform::db

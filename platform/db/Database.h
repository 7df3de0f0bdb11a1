// One open database file, the stand-in for a Jet connection (ADO) and database (DAO): it runs
// Jet SQL through the translator, with statements and their translations cached by shape, and
// offers the DAO operations the services use beside SQL: the table list, field checks and
// additions, editing the first row of a query, nested transactions and compaction.
#pragma once

#include "platform/db/DbError.h"
#include "platform/db/FilledTemplate.h"
#include "platform/db/JetTranslator.h"
#include "platform/db/RecentTexts.h"
#include "platform/db/ResultSet.h"
#include "platform/db/Snapshot.h"
#include "platform/db/Statement.h"
#include "platform/db/StatementCache.h"
#include "platform/db/TransactionStatements.h"

#include "core/Variant.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct sqlite3;

namespace platform::db {

struct OpenOptions {
    Route route = Route::Main;
    bool create = false;  // make a new empty file when there is none
    int busyTimeoutSeconds = 30;
};

class Database {
public:
    Database();
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // Refuses a missing file (unless options.create), a real Access file and any other file
    // that is not a SQLite database, naming the file in the error.
    bool open(const QString &path, const OpenOptions &options);
    void close();
    bool isOpen() const { return m_db != nullptr; }
    const QString &path() const { return m_path; }
    Route route() const { return m_options.route; }
    const DbError &lastError() const { return m_error; }

    // A query or change to run more than once. Schema statements and SELECT ... INTO run
    // through execute().
    Statement prepare(const QString &sql);
    // A query's result kept as it is now, its rows read later by their place (see Snapshot);
    // nullptr on failure. The snapshot must not outlive the Database object.
    std::unique_ptr<Snapshot> snapshot(const QString &sql, const std::vector<core::Variant> &values = {});
    // The same in two steps: only the first rows are read now, the rest when they are needed
    // (see Snapshot).
    std::unique_ptr<Snapshot> deferredSnapshot(const QString &sql, qint64 firstRows,
                                               const std::vector<core::Variant> &values = {});
    // Any statement; changed receives the rows an INSERT, UPDATE, DELETE or SELECT ... INTO
    // touched. values fill the text's "?" placeholders, in order.
    bool execute(const QString &sql, const std::vector<core::Variant> &values = {},
                 qint64 *changed = nullptr);
    // A text with the program's "?" placeholders and their values, run as the text that
    // fillPlaceholders fills would run; but each value is bound as the literal that text would
    // hold, so that a text run again with other values is neither written nor read again (nor
    // hashed, when it is the same QString or a copy of it). False, with nothing run, when a
    // value is refused there.
    bool executeFilled(const QString &sql, const std::vector<SqlArgument> &values, qint64 *changed = nullptr);
    // Runs a statement this database prepared, as execute() runs a text: its failure is the
    // database's (lastError()).
    bool execute(Statement &statement, const std::vector<core::Variant> &values, qint64 *changed = nullptr);
    // The rows of a query, at most maxRows of them when that is not negative.
    std::optional<ResultSet> query(const QString &sql, const std::vector<core::Variant> &values = {},
                                   qint64 maxRows = -1);

    // Keeps another database file attached while several SELECT ... INTO ... IN statements
    // copy into it, so that they can share one transaction; false (with the reason) inside a
    // transaction or when the file cannot be attached.
    bool attachCopyTarget(const QString &path);
    void detachCopyTarget();

    // Transactions nest: the outermost begins with BEGIN IMMEDIATE, so that the write lock is
    // taken at once; inner ones are savepoints.
    bool beginTransaction();
    bool commitTransaction();
    bool rollbackTransaction();
    int transactionDepth() const { return m_depth; }
    // The rows inserted, updated or deleted on the connection since it opened: unchanged across
    // a call, nothing was written in it.
    qint64 totalChanges() const;

    void setBusyTimeout(int seconds);

    // Told of every write the file refuses because it cannot be written (code ReadOnly),
    // whichever way the write came: a statement, a transaction, a prepared statement run here.
    void setWriteRefusedNotice(std::function<void(const DbError &error)> notice);

    // Takes the file's read lock until the returned hold goes away, so that many short reads in
    // a row take it once (each takes and drops it otherwise) and all see the file as it stood;
    // this connection still writes meanwhile, others wait to. While a hold lasts, the pages its
    // reads read stay in memory for the next ones (up to 64 MiB); they go with the last hold.
    // nullptr when the file cannot be read (lastError() tells why).
    std::shared_ptr<const void> holdReadLock();

    // DAO's table definitions: the ordinary tables, and their fields (names compared without
    // regard to case).
    QStringList tableNames();
    bool hasTable(const QString &table);
    bool hasField(const QString &table, const QString &field);
    QStringList fieldNames(const QString &table);
    // The ordinary tables that have a field of that name; nullopt when the schema cannot be read.
    std::optional<QStringList> tablesWithField(const QString &field);
    // Whether the table, and the column when one is given, is in the schema: names resolved as the
    // engine resolves them, without compiling a statement. A view is no table here.
    bool resolves(const QString &table, const QString &column = QString());
    // The fields of the table's primary key (DAO's index "PrimaryKey"), in key order.
    QStringList primaryKey(const QString &table);
    // Adds a field of a Jet type ("Memo", "Long", "Text(255)") to a table.
    bool addField(const QString &table, const QString &field, const QString &jetType);

    // DAO's dynaset edit: sets one field of the first row that a one-table query selects.
    bool editFirstRow(const QString &select, const QString &field, const core::Variant &value);

    // Compacts the file in place (VACUUM, atomic under SQLite's journal), so that every other
    // connection keeps working on the same file. It needs the file to itself: while this or
    // another connection reads or writes it fails at once, with code Busy, and changes nothing.
    // A temporary file left by the compaction of earlier versions ("<name>$$.mdb") is removed
    // first; one that cannot be removed stops it.
    bool compact();

    qint64 fileSize() const;

private:
    struct Compiled {
        std::shared_ptr<const Translation> translation;
        LiteralValues literals;
        StatementCache::Entry *entry = nullptr;  // where a prepared statement is kept
    };

    bool fail(DbError::Code code, const QString &message, const QString &statement = QString());
    bool failFromEngine(const QString &statement = QString());
    bool failFromStatement(const Statement &statement);
    void tellIfWriteRefused() const;
    std::optional<Compiled> compile(const QString &sql);
    // The same for a text not found among the recent ones.
    std::optional<Compiled> compileText(const QString &sql);
    // Whether the text was met lately, remembering it from now on.
    bool metBefore(const QString &sql);
    // A text of executeFilled: its template (none: always filled) and, once the template's filled
    // shape is compiled, that statement taking the values as parameters, kept ready to run.
    struct FilledRun {
        std::optional<FilledTemplate> shape;
        Statement bound;  // none yet: filled
        std::vector<core::Variant> parameters;  // of the last run, their room kept
    };
    // Kept by the memo of recent texts or by the texts' table, until the next call.
    const std::shared_ptr<FilledRun> &filledRun(const QString &sql);
    // After a filled run: the template's values become parameters of the statement its shape
    // compiled to, or the text is always filled where they cannot.
    void bindFilledRun(FilledRun &run);
    // Statements compiled against the schema as it was, and every way to them.
    void forgetCompiled();
    Statement statementFor(const QString &sql, Compiled compiled);
    bool executeCompiled(const QString &sql, Compiled compiled, const std::vector<core::Variant> &values,
                         qint64 *changed);
    bool executeStatement(Statement &statement, const std::vector<core::Variant> &values, qint64 *changed);
    // firstRows < 0: the whole result at once.
    std::unique_ptr<Snapshot> takeSnapshot(const QString &sql, const std::vector<core::Variant> &values,
                                           qint64 firstRows);
    bool executeSchema(const QString &sql, const Compiled &compiled);
    bool executeSelectInto(const QString &sql, const Compiled &compiled,
                           const std::vector<core::Variant> &values, qint64 *changed);
    // Internal SQLite statements (pragmas, transactions, ATTACH with a bound path), not Jet;
    // each row's first column goes to rows when given.
    bool run(const QString &sql, const QString &argument = QString(),
             QStringList *rows = nullptr);
    // A transaction statement of the level, compiled once and kept.
    bool runTransaction(TransactionStatements::Action action, int level);
    // The schema's version (PRAGMA schema_version), nullopt on failure.
    std::optional<int> schemaVersion();
    void loadDateColumns();
    void syncTransactionState();
    bool isDateColumn(QStringView column);
    bool isReading() const;

    sqlite3 *m_db = nullptr;
    QString m_path;
    OpenOptions m_options;
    DbError m_error;
    StatementCache m_cache;
    TransactionStatements m_transactions;
    JetTranslator::Context m_context;
    // Case-folded names of the columns declared DATETIME, read when a statement first asks: a
    // database opened only to be checked never reads them.
    std::optional<QSet<QString>> m_dateColumns;
    QHash<QString, QStringList> m_tablesWithField;  // by case-folded field, for the schema version below
    int m_tablesWithFieldVersion = -1;
    sqlite3_stmt *m_schemaVersion = nullptr;
    QString m_shapeBuffer;        // storage reused for the shapes of statements
    QHash<QString, std::shared_ptr<FilledRun>> m_templates;  // by text
    RecentTexts<std::shared_ptr<FilledRun>> m_recentTemplates;
    // Texts met lately, by their hash alone, one per slot: a text met again (a statement with
    // "?" placeholders, a report's detail query) joins the recent ones below; a one-off text
    // (values written in) costs no copy. Two texts sharing a slot only forget each other.
    std::array<size_t, 1024> m_metTexts{};
    // A text met before and run again as the same QString: what it compiled to, found without
    // hashing it, and once found so by execute(), a statement of its own kept ready to run.
    struct RecentText {
        Compiled compiled;  // its entry valid while the cache has dropped none since (drops)
        QString shape;
        quint64 drops = 0;
        Statement kept;
    };
    RecentTexts<RecentText> m_recentTexts;
    int m_depth = 0;
    int m_readHolds = 0;  // holds of holdReadLock() not yet gone
    int m_cacheSize = 0;  // the page cache's size before the first of them
    std::shared_ptr<const void> m_alive;  // lives while the connection is open: snapshots watch it
    int m_snapshots = 0;                  // names every snapshot's table afresh
    QString m_copyTarget;                 // the absolute path of the file kept attached
    std::function<void(const DbError &)> m_writeRefused;
};

}  // namespace platform::db

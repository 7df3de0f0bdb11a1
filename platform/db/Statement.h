// A prepared Jet statement ready to run: bind the values of its "?" placeholders, then step
// through its rows or run it to the end. It borrows a compiled statement from its database's
// cache and gives it back (reset) when it goes away, so a statement may be kept and run again.
#pragma once

#include "platform/db/DbError.h"
#include "platform/db/PreparedStatement.h"
#include "platform/db/ResultSet.h"

#include "core/Variant.h"

#include <memory>
#include <optional>
#include <vector>

namespace platform::db {

class Statement {
public:
    enum class Step { Row, Done, Failed };

    Statement() = default;
    Statement(Statement &&other) noexcept;
    Statement &operator=(Statement &&other) noexcept;
    ~Statement();

    bool isValid() const { return bool(m_prepared); }
    const DbError &error() const { return m_error; }

    // Values for the caller's "?" placeholders, in order; starts the statement afresh.
    bool bind(const std::vector<core::Variant> &values = {});

    // The next row; binds no values first when bind() was not called.
    Step step();

    const std::vector<ResultColumn> &columns() const;
    core::Variant value(int column) const;

    // Runs the statement to its end: the number of rows an INSERT, UPDATE or DELETE changed.
    std::optional<qint64> execute(const std::vector<core::Variant> &values = {});

    // Reads up to maxRows rows (all when negative) from the current position into a result
    // that has this statement's columns. False when a step failed.
    bool fetch(ResultSet &into, qint64 maxRows = -1);
    ResultSet emptyResult() const { return ResultSet(columns()); }

private:
    friend class Database;
    friend class Snapshot;
    Statement(std::shared_ptr<PreparedStatement> prepared, LiteralValues literals,
              QString text);

    sqlite3_stmt *handle() const { return m_prepared->handle(); }
    qsizetype expectedRows(qint64 maxRows) const;
    bool fail(DbError::Code code, const QString &message, int engineCode = 0);
    bool failFromEngine(int rc);
    void release();

    std::shared_ptr<PreparedStatement> m_prepared;
    LiteralValues m_literals;  // values of the literals written in the text
    QString m_text;                   // the Jet text, for reports
    DbError m_error;
    bool m_bound = false;
    // A row of this run was read. SQLite prepares a statement again (after a schema change)
    // only as a run starts, so the columns need checking on its first row only.
    bool m_inRun = false;
};

}  // namespace platform::db

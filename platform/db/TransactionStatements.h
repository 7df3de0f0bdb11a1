// The statements that open, close and undo the connection's transaction and the savepoints
// nested in it. A batch runs a savepoint and its release around every row it writes, so each is
// compiled once per level and kept, reset between runs, until the connection closes.
#pragma once

#include <QString>

#include <array>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace platform::db {

class TransactionStatements {
public:
    // At level 1 BEGIN IMMEDIATE, COMMIT and ROLLBACK; deeper the savepoint of the level, its
    // RELEASE and ROLLBACK TO it.
    enum class Action { Begin, Commit, Rollback };

    TransactionStatements() = default;
    ~TransactionStatements() { clear(); }
    TransactionStatements(const TransactionStatements &) = delete;
    TransactionStatements &operator=(const TransactionStatements &) = delete;

    static QString textOf(Action action, int level);

    // The compiled statement, compiled now when it is not kept yet; nullptr when it does not
    // compile (the connection's error says why).
    sqlite3_stmt *find(sqlite3 *db, Action action, int level);
    // Finalizes every kept statement: before the connection closes.
    void clear();

private:
    std::vector<std::array<sqlite3_stmt *, 3>> m_levels;  // [level - 1][action]
};

}  // namespace platform::db

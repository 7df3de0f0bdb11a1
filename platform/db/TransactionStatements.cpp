/*
 * Builds the SQL of each transaction action for a nesting level and keeps the compiled statements
 * in m_levels. find() fills a slot on first use and returns a pointer the cache still owns;
 * clear() finalizes them all.
 */
#include "platform/db/TransactionStatements.h"

#include <sqlite3.h>

namespace platform::db {

QString TransactionStatements::textOf(Action action, int level)
{
    if (level <= 1) {
        switch (action) {
        case Action::Begin:
            return QStringLiteral("BEGIN IMMEDIATE");
        case Action::Commit:
            return QStringLiteral("COMMIT");
        case Action::Rollback:
            return QStringLiteral("ROLLBACK");
        }
    }
    // Begin at level 2 gives "SAVEPOINT jet_2", its rollback "ROLLBACK TO jet_2".
    const QString savepoint = QStringLiteral("jet_") + QString::number(level);
    switch (action) {
    case Action::Begin:
        return QStringLiteral("SAVEPOINT ") + savepoint;
    case Action::Commit:
        return QStringLiteral("RELEASE ") + savepoint;
    case Action::Rollback:
        break;
    }
    return QStringLiteral("ROLLBACK TO ") + savepoint;
}

sqlite3_stmt *TransactionStatements::find(sqlite3 *db, Action action, int level)
{
    if (level < 1)
        return nullptr;
    if (size_t(level) > m_levels.size())
        m_levels.resize(size_t(level), {nullptr, nullptr, nullptr});
    // Taken after the resize, which may move the slots; the prepare below writes through it into
    // the cache.
    sqlite3_stmt *&kept = m_levels[size_t(level - 1)][size_t(action)];
    if (!kept) {
        const QByteArray text = textOf(action, level).toUtf8();
        // A failed compile leaves the slot null, so the next call tries again.
        if (sqlite3_prepare_v3(db, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &kept, nullptr) !=
            SQLITE_OK)
            kept = nullptr;
    }
    return kept;
}

void TransactionStatements::clear()
{
    // Slots never used are null, which sqlite3_finalize ignores.
    for (const auto &level : m_levels) {
        for (sqlite3_stmt *statement : level)
            sqlite3_finalize(statement);
    }
    m_levels.clear();
}

}  // namespace platform::db

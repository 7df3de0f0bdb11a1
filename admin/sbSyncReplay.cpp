// The replay of the synchronisation dialog: each listed log row settled against the local copy
// and applied, the log's keys always bound, never written into a statement; a table's statements
// are prepared at its first row and kept for the rows that follow, and the main database is read
// under one read lock. The copies change in one transaction of the local database, and the point
// reached is recorded with them only when every row was applied; otherwise the next start applies
// the rows again.
#include "admin/sbSync.h"

#include "platform/db/Database.h"
#include "platform/spread/SpreadGrid.h"

#include "data/zClt.h"
#include "data/zSvr.h"

#include "core/Convert.h"
#include "core/StepRunner.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace admin {
namespace {

// The dialog repaints at most this often while it applies rows.
constexpr qint64 kSyncPaintMs = 40;

platform::db::Database &replayDatabase()
{
    platform::db::Database *local = zClt::instance().oLcDb();
    if (!local)
        throw core::StepFailure(QStringLiteral("the local database is closed"));
    return *local;
}

// The log keeps every key as text: a text column compares it as it is, a number column as the
// number it holds (anything else matches no row).
core::Variant boundKey(bool textKey, const QString &key)
{
    if (textKey)
        return key;
    bool whole = false;
    const qlonglong number = key.toLongLong(&whole);
    if (whole && number >= INT32_MIN && number <= INT32_MAX)
        return std::int32_t(number);
    bool real = false;
    const double value = key.toDouble(&real);
    return real ? core::Variant(value) : core::Variant(key);
}

QString placeholders(qsizetype count)
{
    QStringList marks;
    for (qsizetype i = 0; i < count; ++i)
        marks << QStringLiteral("?");
    return marks.join(u',');
}

}  // namespace

void sbSync::replay()
{
    QCoreApplication::processEvents();
    if (m_applied)
        return;
    core::StepRunner step(m_reporter, QStringLiteral("Form_Activate"));
    platform::db::Database *local = zClt::instance().oLcDb();
    const bool inTransaction = local && local->beginTransaction();
    bool complete = inTransaction;
    m_main = zSvr::instance().connection();
    {
        // The main database's rows are read under one lock, not one each.
        const std::shared_ptr<const void> reads = m_main ? m_main->holdReads() : nullptr;
        m_paintClock.start();
        for (int row = 1; row <= m_list->maxRows(); ++row) {
            showProgress(row);
            const QString kind = m_list->text(2, row), table = m_list->text(3, row), key = m_list->text(4, row);
            if (kind.isEmpty() || table.isEmpty() || key.isEmpty())
                continue;
            bool applied = false;
            step([&] { applied = dbUdt(row, table, kind, key); });
            complete = complete && applied;
        }
    }
    // The statements go back to their connections before the transaction ends.
    m_replay.reset();
    m_main.reset();
    // The end shows the list from its top and the bar full, painted once with the outcome below.
    m_list->setTopRow(1);
    m_progress->setValue(m_list->maxRows());

    if (complete) {
        complete = step([&] {
            if (!zClt::instance().recordSyncPoint(m_serverName, m_serverLast))
                throw core::StepFailure(QStringLiteral("the synchronisation point was not recorded"));
        });
    }
    // The rows applied are kept either way: each was settled against the copy, so applying them
    // again at the next start changes nothing twice.
    if (inTransaction && !local->commitTransaction()) {
        m_reporter.report(QStringLiteral("Form_Activate"), local->lastError().message);
        local->rollbackTransaction();
        complete = false;
    }

    m_complete = complete;
    if (complete) {
        m_status->setText(QStringLiteral("同期記録元:") + m_serverName + QStringLiteral("  No:")
                          + QString::number(m_serverLast));
        setWindowTitle(QStringLiteral("ｻ-ﾊﾞ-のﾏｽﾀ-に変更があり 同期を取りました"));
    } else {
        m_status->setText(QStringLiteral("反映できない行がありました  一括処理でｸﾗｲｱﾝﾄの同期を実行して下さい"));
        setWindowTitle(QStringLiteral("ｻ-ﾊﾞ-のﾏｽﾀ-との同期を完了できませんでした"));
    }
    m_copy->setEnabled(true);
    m_close->setEnabled(true);
    m_applied = true;
}

void sbSync::showProgress(int row)
{
    if (m_paintClock.elapsed() < kSyncPaintMs)
        return;
    m_list->setTopRow(row);
    m_progress->setValue(row);
    QString status;
    if (m_statusRow > 0)
        status = m_list->text(3, m_statusRow).trimmed() + u'(' + m_statusKey + u'='
                 + m_list->text(4, m_statusRow).trimmed() + QStringLiteral(")を") + m_list->text(2, m_statusRow).trimmed();
    m_status->setText(status);
    QCoreApplication::processEvents();
    m_paintClock.restart();
}

const sbSync::ReferenceTable *sbSync::referenceTable(const QString &table)
{
    for (const ReferenceTable &entry : m_tables) {
        if (entry.table.compare(table, Qt::CaseInsensitive) == 0)
            return &entry;
    }
    return nullptr;
}

sbSync::TableReplay &sbSync::tableReplay(const ReferenceTable &copy)
{
    if (m_replay && m_replay->copy == &copy)
        return *m_replay;
    m_replay.reset();
    platform::db::Database &local = replayDatabase();
    TableReplay &replay = m_replay.emplace();
    replay.copy = &copy;
    replay.textKey = zClt::instance().ksPfx(copy.key).startsWith(u's');
    const auto prepare = [&](platform::db::Statement &statement, const QString &sql) {
        statement = local.prepare(sql);
        if (!statement.isValid() && replay.unprepared.isEmpty())
            replay.unprepared = local.lastError().message + QStringLiteral(": ") + sql;
    };
    const QString keyCondition = QStringLiteral(" Where ") + copy.key + QStringLiteral(" = ?");
    const QString fields = copy.fields.join(u',');
    replay.select = QStringLiteral(" Select ") + fields + QStringLiteral(" From ") + copy.table + keyCondition;
    prepare(replay.count, QStringLiteral(" Select Count(*) As nRc From ") + copy.table + keyCondition);
    prepare(replay.insert, QStringLiteral(" Insert Into ") + copy.table + QStringLiteral(" (") + fields
                               + QStringLiteral(") Values (") + placeholders(copy.fields.size()) + u')');
    QStringList assignments;
    for (qsizetype c = 1; c < copy.fields.size(); ++c)
        assignments << copy.fields[c] + QStringLiteral(" = ?");
    replay.updates = !assignments.isEmpty();
    if (replay.updates)
        prepare(replay.update, QStringLiteral(" Update ") + copy.table + QStringLiteral(" Set ")
                                   + assignments.join(u',') + keyCondition);
    prepare(replay.remove, QStringLiteral(" Delete From ") + copy.table + keyCondition);
    return replay;
}

QString sbSync::TableReplay::failure(const platform::db::Statement &statement) const
{
    if (!statement.isValid())
        return unprepared;
    return statement.error().message + QStringLiteral(": ") + statement.error().statement;
}

bool sbSync::dbUdt(int row, const QString &tableName, const QString &kindName, const QString &keyText)
{
    const QString table = tableName.trimmed(), kind = kindName.trimmed(), key = keyText.trimmed();
    if (!m_currentTable || m_currentTable->table != table)
        m_currentTable = referenceTable(table);
    // A table this terminal keeps no copy of has nothing to apply.
    if (!m_currentTable || m_currentTable->fields.isEmpty())
        return true;
    const ReferenceTable &copy = *m_currentTable;
    m_statusRow = row;
    m_statusKey = copy.key;

    TableReplay &replay = tableReplay(copy);
    const auto fail = [&](const QString &description) {
        m_reporter.report(QStringLiteral("dbUdt"), description);
        return false;
    };
    replay.key[0] = boundKey(replay.textKey, key);

    // A count that fails counts as no local row.
    bool exists = false;
    if (replay.count.bind(replay.key) && replay.count.step() == platform::db::Statement::Step::Row) {
        exists = core::CLng(replay.count.value(0)) > 0;
        // Run to its end, so that no statement is left reading when the transaction ends.
        replay.count.step();
    } else {
        m_reporter.report(QStringLiteral("dbUdt"), replay.failure(replay.count));
    }

    bool insert = false;
    if (kind == u"追加" || kind == u"修正")
        insert = !exists;
    else if (kind == u"削除" && exists)
        return replay.remove.execute(replay.key) || fail(replay.failure(replay.remove));
    else
        return true;

    if (!m_main)
        return fail(QStringLiteral("the main database is closed"));
    const std::unique_ptr<data::Cursor> cursor = m_main->open(replay.select, replay.key);
    replay.record.clearRows();
    if (!cursor || !cursor->fetch(replay.record, 1))
        return fail((cursor ? cursor->error() : m_main->lastError()) + QStringLiteral(": ") + replay.select);
    // Gone from the main database since it was logged: its own deletion follows in the log.
    if (replay.record.isEmpty() || (!insert && !replay.updates))
        return true;
    std::vector<core::Variant> &values = replay.values;
    values.clear();
    for (int c = insert ? 0 : 1; c < replay.record.columnCount(); ++c) {
        const core::Variant value = replay.record.value(0, c);
        values.push_back(value.isNull() ? zClt::instance().KvNULL(copy.fields.value(c)) : value);
    }
    if (!insert)
        values.push_back(replay.key[0]);
    platform::db::Statement &write = insert ? replay.insert : replay.update;
    return write.execute(values) || fail(replay.failure(write));
}

}  // namespace admin

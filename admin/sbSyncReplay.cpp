// The replay of the synchronisation dialog: each listed log row settled against the local copy
// and applied, the log's keys always bound, never written into a statement. The copies change in
// one transaction of the local database, and the point reached is recorded with them only when
// every row was applied; otherwise the next start applies the rows again.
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
core::Variant boundKey(const QString &keyColumn, const QString &key)
{
    if (zClt::instance().ksPfx(keyColumn).startsWith(u's'))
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
    m_paintClock.start();
    for (int row = 1; row <= m_list->maxRows(); ++row) {
        showProgress(row, false);
        const QString kind = m_list->text(2, row), table = m_list->text(3, row), key = m_list->text(4, row);
        if (kind.isEmpty() || table.isEmpty() || key.isEmpty())
            continue;
        bool applied = false;
        step([&] { applied = dbUdt(table, kind, key); });
        complete = complete && applied;
    }
    showProgress(m_list->maxRows(), true);
    m_list->setTopRow(1);

    if (complete) {
        complete = step([&] {
            platform::db::Database &database = replayDatabase();
            if (!database.execute(QStringLiteral(" Update ka共有 Set saSyDB=?,no更新 = ? "),
                                  {core::Variant(m_serverName), core::Variant(m_serverLast)}))
                throw core::StepFailure(database.lastError().message);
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

void sbSync::showProgress(int row, bool now)
{
    if (!now && m_paintClock.elapsed() < kSyncPaintMs)
        return;
    m_list->setTopRow(row);
    m_progress->setValue(row);
    m_status->setText(m_rowStatus);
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

bool sbSync::dbUdt(const QString &tableName, const QString &kindName, const QString &keyText)
{
    const QString table = tableName.trimmed(), kind = kindName.trimmed(), key = keyText.trimmed();
    if (!m_currentTable || m_currentTable->table != table)
        m_currentTable = referenceTable(table);
    // A table this terminal keeps no copy of has nothing to apply.
    if (!m_currentTable || m_currentTable->fields.isEmpty())
        return true;
    const ReferenceTable &copy = *m_currentTable;
    m_rowStatus = table + u'(' + copy.key + u'=' + key + QStringLiteral(")を") + kind;

    platform::db::Database &local = replayDatabase();
    const core::Variant keyValue = boundKey(copy.key, key);
    const QString keyCondition = QStringLiteral(" Where ") + copy.key + QStringLiteral(" = ?");
    const auto fail = [&](const QString &description) {
        m_reporter.report(QStringLiteral("dbUdt"), description);
        return false;
    };

    // A count that fails counts as no local row.
    bool exists = false;
    if (const std::optional<platform::db::ResultSet> counted =
            local.query(QStringLiteral(" Select Count(*) As nRc From ") + copy.table + keyCondition, {keyValue}))
        exists = core::CLng(counted->value(0, 0)) > 0;
    else
        m_reporter.report(QStringLiteral("dbUdt"), local.lastError().message);

    QString applied;
    if (kind == u"追加" || kind == u"修正")
        applied = exists ? QStringLiteral("修正") : QStringLiteral("追加");
    else if (kind == u"削除" && exists)
        applied = kind;
    else
        return true;

    if (applied == u"削除") {
        if (!local.execute(QStringLiteral(" Delete From ") + copy.table + keyCondition, {keyValue}))
            return fail(local.lastError().message);
        return true;
    }

    const std::shared_ptr<data::Connection> server = zSvr::instance().connection();
    if (!server)
        return fail(QStringLiteral("the main database is closed"));
    const QString select =
        QStringLiteral(" Select ") + copy.fields.join(u',') + QStringLiteral(" From ") + copy.table + keyCondition;
    const std::unique_ptr<data::Cursor> cursor = server->open(select, {keyValue});
    platform::db::ResultSet record;
    if (!cursor || !cursor->fetch(record, 1))
        return fail((cursor ? cursor->error() : server->lastError()) + QStringLiteral(": ") + select);
    // Gone from the main database since it was logged: its own deletion follows in the log.
    if (record.isEmpty())
        return true;
    std::vector<core::Variant> values;
    for (int c = 0; c < record.columnCount(); ++c) {
        const core::Variant value = record.value(0, c);
        values.push_back(value.isNull() ? zClt::instance().KvNULL(copy.fields.value(c)) : value);
    }

    QString statement;
    if (applied == u"追加") {
        statement = QStringLiteral(" Insert Into ") + copy.table + QStringLiteral(" (") + copy.fields.join(u',')
                    + QStringLiteral(") Values (") + placeholders(values.size()) + u')';
    } else {
        QStringList assignments;
        for (qsizetype c = 1; c < copy.fields.size(); ++c)
            assignments << copy.fields[c] + QStringLiteral(" = ?");
        if (assignments.isEmpty())
            return true;
        statement = QStringLiteral(" Update ") + copy.table + QStringLiteral(" Set ") + assignments.join(u',')
                    + keyCondition;
        values.erase(values.begin());
        values.push_back(keyValue);
    }
    if (!local.execute(statement, values))
        return fail(local.lastError().message + QStringLiteral(": ") + statement);
    return true;
}

}  // namespace admin

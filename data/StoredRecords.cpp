#include "data/StoredRecords.h"

#include "data/zClt.h"
#include "data/zSvr.h"

#include "platform/db/Database.h"

#include "core/Convert.h"
#include "core/Sys.h"

namespace data {

namespace {

// " Where a=? And b=?" for the record's key fields.
QString keyCondition(const RecordKey &record)
{
    QString condition;
    for (qsizetype i = 0; i < record.fields.size(); ++i)
        condition += (i == 0 ? QStringLiteral(" Where ") : QStringLiteral(" And ")) + record.fields[i] + QStringLiteral("=?");
    return condition;
}

const QString kPersons = QStringLiteral("ms個人");
const QString kPersonNumber = QStringLiteral("no個人");
// The person ledger files a person's messages under this kind and the person's number.
const QString kPersonMessages = QStringLiteral("M");

}  // namespace

QString RecordKey::text() const
{
    QStringList texts;
    for (const core::Variant &value : values)
        texts << (value.isNull() ? QString() : core::CStr(value));
    return texts.join(u',');
}

StoredRecords &StoredRecords::instance()
{
    static StoredRecords records;
    return records;
}

bool StoredRecords::hasLocks(const QString &table)
{
    zClt &clt = zClt::instance();
    return clt.oLcDb() && !Sys::sCol排他.isEmpty() && clt.DbHaita(table);
}

QString StoredRecords::freeCondition(const QString &terminal)
{
    const QString &column = Sys::sCol排他;
    return QStringLiteral(" And (") + column + QStringLiteral(" Is Null Or ") + column + QStringLiteral("='' Or ") + column +
           u'=' + terminal + u')';
}

bool StoredRecords::run(const QString &procedure, const QString &sql, const std::vector<core::Variant> &values,
                        qint64 *changed)
{
    zSvr &server = zSvr::instance();
    const std::shared_ptr<Connection> connection = server.connection();
    if (connection && connection->execute(sql, values, changed))
        return true;
    m_reporter.report(procedure, connection ? connection->lastError() : QStringLiteral("no main database is open"), sql);
    return false;
}

std::optional<core::Variant> StoredRecords::readOne(const QString &procedure, const QString &sql,
                                                    const std::vector<core::Variant> &values)
{
    const std::shared_ptr<Connection> connection = zSvr::instance().connection();
    const std::unique_ptr<Cursor> rows = connection ? connection->open(sql, values) : nullptr;
    platform::db::ResultSet result;
    if (!rows || !rows->fetch(result, 1)) {
        m_reporter.report(procedure, rows ? rows->error() : connection ? connection->lastError() : QStringLiteral("no main database is open"), sql);
        return std::nullopt;
    }
    return result.isEmpty() ? core::Variant::null() : result.value(0, 0);
}

bool StoredRecords::write(QString sql, std::vector<core::Variant> values, const RecordKey &record)
{
    if (hasLocks(record.table)) {
        sql += freeCondition();
        values.push_back(Sys::sTrmNm);
    }
    qint64 changed = 0;
    return run(QStringLiteral("write"), sql, values, &changed) && written(changed, record);
}

bool StoredRecords::written(qint64 changed, const RecordKey &record)
{
    if (changed > 0)
        return true;
    tellRefused(record, heldElsewhere(record));
    return false;
}

QString StoredRecords::heldElsewhere(const RecordKey &record)
{
    if (!hasLocks(record.table))
        return QString();
    const QString holder = holderOf(record);
    return holder == Sys::sTrmNm ? QString() : holder;
}

void StoredRecords::tellRefused(const RecordKey &record, const QString &heldBy)
{
    const QString notice = heldBy.isEmpty()
                               ? QStringLiteral("警告:登録(") + record.text() +
                                     QStringLiteral(")は他のPCで変更または削除されています\r更新は保存されていません")
                               : QStringLiteral("警告:登録(") + record.text() + QStringLiteral(")は他のPC(") + heldBy +
                                     QStringLiteral(")で編集中です\r更新は保存されていません");
    m_reporter.report(QStringLiteral("written"), QStringLiteral("no row of %1 %2 changed").arg(record.table, record.text()));
    zSvr::instance().tellAfterTransaction(notice);
}

bool StoredRecords::insertUnder(const RecordKey &owner, const QString &sql, const std::vector<core::Variant> &values)
{
    const std::shared_ptr<Connection> connection = zSvr::instance().connection();
    if (!connection)
        return run(QStringLiteral("insertUnder"), sql, values);
    // The owner's check and the insert are one: no other terminal deletes the owner between them.
    ConnectionTransaction transaction(*connection);
    if (!transaction.isActive())
        return run(QStringLiteral("insertUnder"), sql, values);
    const std::optional<core::Variant> count = readOne(
        QStringLiteral("insertUnder"), QStringLiteral("Select Count(*) From ") + owner.table + keyCondition(owner), owner.values);
    if (!count)
        return false;
    if (core::CLng(*count, 0) == 0) {
        tellRefused(owner, QString());
        return false;
    }
    return run(QStringLiteral("insertUnder"), sql, values) && transaction.commit();
}

QString StoredRecords::lockKey(const RecordKey &record)
{
    return record.table.toLower() + u'\n' + record.text();
}

LockOutcome StoredRecords::claim(const RecordKey &record, QString *heldBy)
{
    if (!hasLocks(record.table) || Sys::sTrmNm.isEmpty())
        return LockOutcome::Done;
    const QString sql = QStringLiteral("Update ") + record.table + QStringLiteral(" Set ") + Sys::sCol排他 +
                        QStringLiteral("=?") + keyCondition(record) + freeCondition();
    std::vector<core::Variant> values{Sys::sTrmNm};
    values.insert(values.end(), record.values.begin(), record.values.end());
    values.push_back(Sys::sTrmNm);
    qint64 changed = 0;
    if (!run(QStringLiteral("lock"), sql, values, &changed))
        return LockOutcome::Failed;
    if (changed > 0)
        return LockOutcome::Done;
    const QString other = heldElsewhere(record);
    if (heldBy)
        *heldBy = other;
    return other.isEmpty() ? LockOutcome::Gone : LockOutcome::HeldElsewhere;
}

LockOutcome StoredRecords::lock(const RecordKey &record, const void *holder, QString *heldBy)
{
    const LockOutcome outcome = claim(record, heldBy);
    if (outcome == LockOutcome::Done && hasLocks(record.table))
        m_holders[lockKey(record)].insert(holder);
    return outcome;
}

bool StoredRecords::unlock(const RecordKey &record, const void *holder)
{
    if (const auto held = m_holders.find(lockKey(record)); held != m_holders.end()) {
        held->remove(holder);
        if (!held->isEmpty())
            return true;
        m_holders.erase(held);
    }
    if (!hasLocks(record.table) || Sys::sTrmNm.isEmpty())
        return true;
    const QString sql = QStringLiteral("Update ") + record.table + QStringLiteral(" Set ") + Sys::sCol排他 +
                        QStringLiteral("=''") + keyCondition(record) + QStringLiteral(" And ") + Sys::sCol排他 +
                        QStringLiteral("=?");
    std::vector<core::Variant> values = record.values;
    values.push_back(Sys::sTrmNm);
    return run(QStringLiteral("unlock"), sql, values);
}

QString StoredRecords::holderOf(const RecordKey &record)
{
    if (!hasLocks(record.table))
        return QString();
    const std::optional<core::Variant> holder = readOne(
        QStringLiteral("holderOf"), QStringLiteral("Select ") + Sys::sCol排他 + QStringLiteral(" From ") + record.table + keyCondition(record),
        record.values);
    return !holder || holder->isNull() ? QString() : core::CStr(*holder).trimmed();
}

std::optional<std::vector<RecordKey>> StoredRecords::releaseLeftLocks()
{
    const QString procedure = QStringLiteral("releaseLeftLocks");
    std::vector<RecordKey> released;
    platform::db::Database *local = zClt::instance().oLcDb();
    const std::shared_ptr<Connection> connection = zSvr::instance().connection();
    if (!local || !connection || Sys::sCol排他.isEmpty() || Sys::sTrmNm.isEmpty())
        return released;
    // The tables with locks are those whose field metadata names the lock column.
    const std::optional<platform::db::ResultSet> tables =
        local->query(QStringLiteral("Select sTbl From dbField Where sField=?"), {core::Variant(Sys::sCol排他)});
    if (!tables) {
        m_reporter.report(procedure, local->lastError().message);
        return std::nullopt;
    }
    ConnectionTransaction transaction(*connection);
    if (!transaction.isActive()) {
        m_reporter.report(procedure, connection->lastError());
        return std::nullopt;
    }
    const std::vector<core::Variant> mine{Sys::sTrmNm};
    for (qsizetype t = 0; t < tables->rowCount(); ++t) {
        const QString table = core::CStr(tables->value(t, 0));
        // A table without a key (none should be) still has its records counted.
        const QStringList key = connection->primaryKey(table);
        const QString sql = QStringLiteral("Select ") + (key.isEmpty() ? QStringLiteral("1") : key.join(u',')) +
                            QStringLiteral(" From ") + table + QStringLiteral(" Where ") + Sys::sCol排他 + QStringLiteral("=?");
        const std::unique_ptr<Cursor> rows = connection->open(sql, mine);
        platform::db::ResultSet held;
        if (!rows || !rows->fetch(held)) {
            m_reporter.report(procedure, rows ? rows->error() : connection->lastError(), sql);
            return std::nullopt;
        }
        for (qsizetype r = 0; r < held.rowCount(); ++r) {
            RecordKey record{table, key, {}};
            for (int c = 0; c < key.size(); ++c)
                record.values.push_back(held.value(r, c));
            released.push_back(std::move(record));
        }
        if (!run(procedure, QStringLiteral("Update ") + table + QStringLiteral(" Set ") + Sys::sCol排他 + QStringLiteral("=''") +
                                QStringLiteral(" Where ") + Sys::sCol排他 + QStringLiteral("=?"),
                 mine))
            return std::nullopt;
    }
    if (!transaction.commit()) {
        m_reporter.report(procedure, connection->lastError());
        return std::nullopt;
    }
    return released;
}

bool StoredRecords::deletePerson(std::int32_t number)
{
    const RecordKey person{kPersons, {kPersonNumber}, {core::Variant(number)}};
    const std::shared_ptr<Connection> connection = zSvr::instance().connection();
    if (!connection) {
        m_reporter.report(QStringLiteral("deletePerson"), QStringLiteral("no main database is open"));
        return false;
    }
    // Every table that carries the person's number holds what belongs to the person: read from
    // the schema, so that no table added later stays behind and passes its rows to the next
    // person given the number.
    const std::optional<QStringList> tables = connection->tablesWithColumn(kPersonNumber);
    if (!tables) {
        m_reporter.report(QStringLiteral("deletePerson"), connection->lastError());
        return false;
    }
    // Inside a transaction its owner's failure exit takes back what a failing step leaves;
    // alone, the delete runs in one of its own.
    std::optional<ConnectionTransaction> own;
    if (!connection->inTransaction() && !own.emplace(*connection).isActive()) {
        m_reporter.report(QStringLiteral("deletePerson"), connection->lastError());
        return false;
    }
    // What belongs to the person is found by its number now, not by what a window read earlier;
    // the person goes first, and only while no other terminal holds it, so that a person held or
    // gone loses nothing.
    const std::optional<core::Variant> remark = readOne(
        QStringLiteral("deletePerson"), QStringLiteral("Select no備考 From ms個人 Where no個人=?"), {core::Variant(number)});
    if (!remark || !write(QStringLiteral("Delete From ms個人 Where no個人=?"), {core::Variant(number)}, person))
        return false;
    for (const QString &table : *tables) {
        if (table.compare(kPersons, Qt::CaseInsensitive) != 0 &&
            !run(QStringLiteral("deletePerson"), QStringLiteral("Delete From ") + table + QStringLiteral(" Where no個人=?"),
                 {core::Variant(number)}))
            return false;
    }
    const std::int32_t remarkNumber = remark->isNull() ? 0 : core::CLng(*remark, 0);
    const bool parts = run(QStringLiteral("deletePerson"), QStringLiteral("Delete From msMbx Where sa文書=? And no文書=?"),
                           {core::Variant(kPersonMessages), core::Variant(number)}) &&
                       (remarkNumber == 0 || run(QStringLiteral("deletePerson"),
                                                 QStringLiteral("Delete From rt備考 Where no備考=?"),
                                                 {core::Variant(remarkNumber)}));
    if (!parts)
        return false;
    if (own && !own->commit()) {
        m_reporter.report(QStringLiteral("deletePerson"), connection->lastError());
        return false;
    }
    m_holders.remove(lockKey(person));
    return true;
}

}  // namespace data

/*
 * Changes to main database records that several terminals edit are guarded here. write() extends a
 * keyed statement so that it only finds the record while its lock column is free or names this
 * terminal and its stamp is the one read; no row changed then means refused, and written() tells
 * the user why. lock() and unlock() set and clear the terminal's name in that column, while
 * m_holders remembers which holders within the program share a lock. Other methods list or release
 * locks over many tables and delete a person with all its rows. Database failures go to
 * m_reporter.
 */
#include "data/StoredRecords.h"

#include "data/RecordStamp.h"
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
    // The marks follow the order of record.fields, so record.values must be bound in that order.
    // At least one field is needed, because the lock and stamp conditions go on with " And ".
    QString condition;
    for (qsizetype i = 0; i < record.fields.size(); ++i)
        condition += (i == 0 ? QStringLiteral(" Where ") : QStringLiteral(" And ")) + record.fields[i] + QStringLiteral("=?");
    return condition;
}

const QString kPersons = QStringLiteral("ms個人");
const QString kPersonNumber = QStringLiteral("no個人");
// The person ledger files a person's messages under this kind and the person's number.
const QString kPersonMessages = QStringLiteral("M");

// A record's values joined with commas, added in place: every held row of a commit asks for them.
void appendValues(QString &text, const std::vector<core::Variant> &values)
{
    for (const core::Variant &value : values) {
        // Addresses are compared, not values, so a later value equal to the first still gets its
        // comma. Null adds nothing but keeps its place: 5, Null, 7 gives "5,,7".
        if (&value != &values.front())
            text += u',';
        if (!value.isNull())
            text += core::CStr(value);
    }
}

}  // namespace

QString RecordKey::text() const
{
    QString text;
    appendValues(text, values);
    return text;
}

QString RecordKey::tableName() const
{
    // Two lower-case letters in front are taken off for messages: "ms個人" is shown as "個人". A name
    // of two characters or fewer stays whole.
    return table.size() > 2 && table.at(0).isLower() && table.at(1).isLower() ? table.mid(2) : table;
}

StoredRecords &StoredRecords::instance()
{
    static StoredRecords records;
    return records;
}

bool StoredRecords::hasLocks(const QString &table)
{
    // Locks need an open local database, a named lock column and the table's own setting. Where
    // one is missing, the methods below treat the record as free.
    zClt &clt = zClt::instance();
    return clt.oLcDb() && !Sys::sCol排他.isEmpty() && clt.DbHaita(table);
}

QString StoredRecords::freeCondition(const QString &terminal)
{
    const QString &column = Sys::sCol排他;
    // The brackets hold the three alternatives together behind the And. terminal goes in as SQL,
    // not as a value; called without it, as by write() and claim(), the condition takes one bound
    // value, the terminal's name.
    return QStringLiteral(" And (") + column + QStringLiteral(" Is Null Or ") + column + QStringLiteral("='' Or ") + column +
           u'=' + terminal + u')';
}

bool StoredRecords::run(const QString &procedure, const QString &sql, const std::vector<core::Variant> &values,
                        qint64 *changed)
{
    const std::shared_ptr<Connection> connection = zSvr::instance().connection();
    if (connection)
        return runOn(*connection, procedure, sql, values, changed);
    // Reported here because without a connection runOn() has no error to ask for.
    m_reporter.report(procedure, QStringLiteral("no main database is open"), sql);
    return false;
}

bool StoredRecords::runOn(Connection &connection, const QString &procedure, const QString &sql,
                          const std::vector<core::Variant> &values, qint64 *changed)
{
    if (connection.execute(sql, values, changed))
        return true;
    m_reporter.report(procedure, connection.lastError(), sql);
    return false;
}

// Three outcomes: a value, Null when there is no row or the field is Null, and nullopt when the
// read failed, which has then been reported. Callers that must tell a missing row from a Null
// field need another query, as insertUnder does with Count(*).
std::optional<core::Variant> StoredRecords::readOne(const QString &procedure, const QString &sql,
                                                    const std::vector<core::Variant> &values)
{
    const std::shared_ptr<Connection> connection = zSvr::instance().connection();
    // On a database file the first row's value is read straight from its statement: a commit
    // reads one value per deleted person, and a cursor and a result for it cost more than the read.
    if (platform::db::Database *file = connection ? connection->file() : nullptr) {
        platform::db::Statement statement = file->prepare(sql);
        // Only the first step is taken, so further rows are ignored, as on the cursor path, which
        // fetches one.
        if (statement.isValid() && statement.bind(values)) {
            switch (statement.step()) {
            case platform::db::Statement::Step::Row: return statement.value(0);
            case platform::db::Statement::Step::Done: return core::Variant::null();
            case platform::db::Statement::Step::Failed: break;
            }
        }
        // A statement that could not be prepared left its error with the database; one that failed
        // to bind or step holds it itself.
        m_reporter.report(procedure, statement.isValid() ? statement.error().message : file->lastError().message, sql);
        return std::nullopt;
    }
    const std::unique_ptr<Cursor> rows = connection ? connection->open(sql, values) : nullptr;
    platform::db::ResultSet result;
    if (!rows || !rows->fetch(result, 1)) {
        // The error comes from the furthest point reached: the cursor, then the connection, then
        // the lack of one.
        m_reporter.report(procedure, rows ? rows->error() : connection ? connection->lastError() : QStringLiteral("no main database is open"), sql);
        return std::nullopt;
    }
    return result.isEmpty() ? core::Variant::null() : result.value(0, 0);
}

namespace {

// " And no版=?": a keyed write compares the stamp its record was read with.
QString stampClause()
{
    return QStringLiteral(" And ") + RecordStamp::column() + QStringLiteral("=?");
}

// The stamp clause with the stamp read appended to values; nothing without one.
QString stampCondition(const RecordKey &record, std::vector<core::Variant> &values)
{
    // No clause and no value go together, so marks and bound values stay equal in number. The
    // clause must stand last in the statement, since its value is appended last.
    if (!record.stamp || !RecordStamp::carries(record.table))
        return QString();
    values.emplace_back(*record.stamp);
    return stampClause();
}

}  // namespace

QString StoredRecords::writeText(const QString &sql, const QString &table, bool locks, bool stamped)
{
    const QString &lockColumn = Sys::sCol排他;
    // The text built last is used again when nothing it depends on has changed, so a commit that
    // writes many rows with one statement builds it once. The lock column only matters when the
    // text names it.
    if (m_writeText && m_writeText->locks == locks && m_writeText->stamped == stamped && m_writeText->sql == sql &&
        m_writeText->table == table && (!locks || m_writeText->lockColumn == lockColumn))
        return m_writeText->text;
    // stepped() gets the bare statement; the conditions are then added at its end, lock before
    // stamp, the order in which write() binds their values. The statement must therefore end in a
    // Where that " And " can continue.
    QString text = RecordStamp::stepped(sql, table);
    if (locks)
        text += freeCondition();
    if (stamped)
        text += stampClause();
    m_writeText = WriteText{sql, table, lockColumn, locks, stamped, std::move(text)};
    return m_writeText->text;
}

bool StoredRecords::write(const QString &sql, std::vector<core::Variant> values, const RecordKey &record)
{
    const bool locks = hasLocks(record.table);
    const bool stamped = record.stamp && RecordStamp::carries(record.table);
    values.reserve(values.size() + 2);
    // The terminal's name goes before the stamp, matching writeText(); swapped, each would be
    // compared with the wrong column.
    if (locks)
        values.push_back(Sys::sTrmNm);
    if (stamped)
        values.emplace_back(*record.stamp);
    qint64 changed = 0;
    // A statement that failed was reported by run() and stops here. Only one that ran without
    // changing a row reaches the refusal in written().
    return run(QStringLiteral("write"), writeText(sql, record.table, locks, stamped), values, &changed) &&
           written(changed, record);
}

bool StoredRecords::written(qint64 changed, const RecordKey &record)
{
    if (changed > 0)
        return true;
    // The lock column is read only now, after the refusal: a terminal found there is named to the
    // user, otherwise the record counts as changed or deleted.
    tellRefused(record, heldElsewhere(record));
    return false;
}

QString StoredRecords::heldElsewhere(const RecordKey &record)
{
    if (!hasLocks(record.table))
        return QString();
    const QString holder = holderOf(record);
    // This terminal's own lock does not explain a refusal, so it gives an empty name like a free
    // record.
    return holder == Sys::sTrmNm ? QString() : holder;
}

QString StoredRecords::lockRefusal(const QString &number, LockOutcome outcome)
{
    return QStringLiteral("登録 ") + number +
           (outcome == LockOutcome::Gone ? QStringLiteral(" は他のPCで変更または削除されています")
                                         : QStringLiteral(" を書込禁止にできませんでした"));
}

QString StoredRecords::shownAgain(const QString &number)
{
    return QStringLiteral("登録 ") + number + QStringLiteral(" は他のPCで変更済のため再表示しました");
}

void StoredRecords::tellRefused(const RecordKey &record, const QString &heldBy)
{
    const QString notice = heldBy.isEmpty()
                               ? QStringLiteral("警告:登録(") + record.text() +
                                     QStringLiteral(")は他のPCで変更または削除されています\r更新は保存されていません")
                               : QStringLiteral("警告:登録(") + record.text() + QStringLiteral(")は他のPC(") + heldBy +
                                     QStringLiteral(")で編集中です\r更新は保存されていません");
    // The report names the table and key for the log, while the user's notice shows the key alone,
    // with the other terminal's name when there is one.
    m_reporter.report(QStringLiteral("written"), QStringLiteral("no row of %1 %2 changed").arg(record.table, record.text()));
    zSvr::instance().tellAfterTransaction(notice);
}

bool StoredRecords::insertUnder(const RecordKey &owner, const QString &sql, const std::vector<core::Variant> &values)
{
    const std::shared_ptr<Connection> connection = zSvr::instance().connection();
    // With no connection run() makes the report and returns false, so the message is not repeated
    // here.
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
    // Count(*) gives a row even when nothing matches, so 0 means that the owner is gone. The user
    // is told with no terminal named, and nothing is inserted.
    if (core::CLng(*count, 0) == 0) {
        tellRefused(owner, QString());
        return false;
    }
    // The commit runs only after a successful insert, and its failure fails the whole call.
    return run(QStringLiteral("insertUnder"), sql, values) && transaction.commit();
}

// Names a record within m_holders: table ms個人 and number 12 give "ms個人", a line break and "12".
// The table is lower-cased so that its spellings share one entry. Field names are not part of it,
// so a record's key values must come in the same order each time.
QString StoredRecords::lockKey(const RecordKey &record)
{
    // One buffer for the whole key, a key's values being a few short texts.
    const QString table = record.table.toLower();
    QString key;
    key.reserve(table.size() + 1 + 16 * qsizetype(record.values.size()));
    key += table;
    key += u'\n';
    appendValues(key, record.values);
    return key;
}

LockOutcome StoredRecords::claim(const RecordKey &record, QString *heldBy)
{
    // Where there is nothing to lock with, the answer is Done, and the caller goes on as if it had
    // the lock.
    if (!hasLocks(record.table) || Sys::sTrmNm.isEmpty())
        return LockOutcome::Done;
    // Bound in the order of the marks: the name to set, the key, the name for the free condition,
    // and last the stamp, which stampCondition() appends while the statement is put together.
    std::vector<core::Variant> values{Sys::sTrmNm};
    values.insert(values.end(), record.values.begin(), record.values.end());
    values.push_back(Sys::sTrmNm);
    // Taking the lock leaves the stamp as it is: a lock changes nothing of the record.
    const QString sql = QStringLiteral("Update ") + record.table + QStringLiteral(" Set ") + Sys::sCol排他 +
                        QStringLiteral("=?") + keyCondition(record) + freeCondition() + stampCondition(record, values);
    qint64 changed = 0;
    if (!run(QStringLiteral("lock"), sql, values, &changed))
        return LockOutcome::Failed;
    // A record this terminal already holds passes the free condition and is set again, so a second
    // claim is Done too.
    if (changed > 0)
        return LockOutcome::Done;
    // No row was found to lock. If another terminal stands in the column, it holds the record; if
    // none does, the row is deleted or its stamp has moved on, which is Gone. heldBy is filled
    // only on this path.
    const QString other = heldElsewhere(record);
    if (heldBy)
        *heldBy = other;
    return other.isEmpty() ? LockOutcome::Gone : LockOutcome::HeldElsewhere;
}

LockOutcome StoredRecords::lock(const RecordKey &record, const void *holder, QString *heldBy)
{
    const LockOutcome outcome = claim(record, heldBy);
    // claim() also answers Done for a table without locks, so hasLocks() is asked again to keep
    // such records out of m_holders.
    if (outcome == LockOutcome::Done && hasLocks(record.table)) {
        auto &holders = m_holders[lockKey(record)];
        // A holder is listed once however often it locks, so one unlock() is enough to let it go.
        if (!holders.contains(holder))
            holders.append(holder);
    }
    return outcome;
}

bool StoredRecords::unlock(const RecordKey &record, const void *holder)
{
    if (const auto held = m_holders.find(lockKey(record)); held != m_holders.end()) {
        held->removeAll(holder);
        // Someone else in the program still needs the lock: with two holders the first unlock()
        // only shortens the list, and the second clears the column.
        if (!held->isEmpty())
            return true;
        m_holders.erase(held);
    }
    // Reached when the last holder went, and also when none was listed; the column is then cleared
    // in both cases.
    if (!hasLocks(record.table) || Sys::sTrmNm.isEmpty())
        return true;
    // The last condition clears only this terminal's own name, so a lock that another has taken
    // meanwhile stays. Finding no row is no failure.
    const QString sql = QStringLiteral("Update ") + record.table + QStringLiteral(" Set ") + Sys::sCol排他 +
                        QStringLiteral("=''") + keyCondition(record) + QStringLiteral(" And ") + Sys::sCol排他 +
                        QStringLiteral("=?");
    std::vector<core::Variant> values = record.values;
    values.push_back(Sys::sTrmNm);
    return run(QStringLiteral("unlock"), sql, values);
}

bool StoredRecords::holdsAlone(const QString &lockKey, const void *holder) const
{
    // Looked up without adding an entry. A holder sharing the lock with another gets false, as
    // does one that is not listed.
    const auto held = m_holders.constFind(lockKey);
    return held != m_holders.cend() && held->size() == 1 && held->front() == holder;
}

void StoredRecords::letGoWritten(const QString &lockKey, const void *holder)
{
    // Does for the list what unlock() does, but runs no statement: the lock column is left as it
    // is.
    if (const auto held = m_holders.find(lockKey); held != m_holders.end()) {
        held->removeAll(holder);
        if (held->isEmpty())
            m_holders.erase(held);
    }
}

QString StoredRecords::holderOf(const RecordKey &record)
{
    if (!hasLocks(record.table))
        return QString();
    const std::optional<core::Variant> holder = readOne(
        QStringLiteral("holderOf"), QStringLiteral("Select ") + Sys::sCol排他 + QStringLiteral(" From ") + record.table + keyCondition(record),
        record.values);
    // A failed read, a missing row and a Null all give an empty name. Trimming lets a column
    // padded with blanks compare equal to this terminal's name in heldElsewhere().
    return !holder || holder->isNull() ? QString() : core::CStr(*holder).trimmed();
}

std::optional<bool> StoredRecords::changedSinceRead(const RecordKey &record)
{
    // Without a stamp there is nothing to compare, and the record counts as unchanged.
    if (!record.stamp || !RecordStamp::carries(record.table))
        return false;
    const std::optional<core::Variant> stamp =
        readOne(QStringLiteral("changedSinceRead"),
                QStringLiteral("Select ") + RecordStamp::column() + QStringLiteral(" From ") + record.table + keyCondition(record),
                record.values);
    if (!stamp)
        return std::nullopt;
    // Read at stamp 4 and now at 5 gives true. A Null stamp, which readOne() also gives for a
    // missing row, gives false; nullopt is kept for a read that failed.
    return !stamp->isNull() && core::CLng(*stamp, 0) != *record.stamp;
}

namespace {

// " In (?, ?)" for so many values.
QString inList(qsizetype count)
{
    QStringList marks;
    // Three values give " In (?, ?, ?)". The count must be at least 1, since an empty list is no
    // valid SQL; releaseLeftLocks() returns before this when it has no names.
    marks.fill(QStringLiteral("?"), count);
    return QStringLiteral(" In (") + marks.join(QStringLiteral(", ")) + u')';
}

// The column that names the table's records for the user (dbTable.sName); empty when none.
QString nameColumn(platform::db::Database &local, const QString &table)
{
    const std::optional<platform::db::ResultSet> rows =
        local.query(QStringLiteral("Select sName From dbTable Where sTbl=?"), {core::Variant(table)});
    return rows && !rows->isEmpty() ? core::CStr(rows->value(0, 0)).trimmed() : QString();
}

}  // namespace

bool StoredRecords::readHeld(Connection &connection, const QString &table, const QString &condition,
                             const std::vector<core::Variant> &values, std::vector<HeldRecord> &held)
{
    platform::db::Database *local = zClt::instance().oLcDb();
    // The name column is a help for messages only: without it the records are still read, with an
    // empty caption.
    const QString name = local ? nameColumn(*local, table) : QString();
    // A table without a key (none should be) still has its records counted.
    const QStringList key = connection.primaryKey(table);
    // The field order is fixed, for the reading below: the lock column, the name column if there
    // is one, then the key fields.
    const QString sql = QStringLiteral("Select ") + Sys::sCol排他 + (name.isEmpty() ? QString() : u',' + name) +
                        (key.isEmpty() ? QString() : u',' + key.join(u',')) + QStringLiteral(" From ") + table +
                        QStringLiteral(" Where ") + condition;
    const std::unique_ptr<Cursor> rows = connection.open(sql, values);
    platform::db::ResultSet read;
    if (!rows || !rows->fetch(read)) {
        m_reporter.report(QStringLiteral("readHeld"), rows ? rows->error() : connection.lastError(), sql);
        return false;
    }
    // The key starts at field 2 when a name was selected, otherwise at field 1.
    const int first = name.isEmpty() ? 1 : 2;
    for (qsizetype r = 0; r < read.rowCount(); ++r) {
        // The stamp is left unset, so this key serves to name the record and makes no stamp
        // comparison. The records are added to held, which lets a caller gather several tables in
        // one list.
        HeldRecord record{{table, key, {}, std::nullopt}, name.isEmpty() ? QString() : core::CStr(read.value(r, 1)).trimmed(),
                          core::CStr(read.value(r, 0)).trimmed()};
        for (int c = 0; c < key.size(); ++c)
            record.record.values.push_back(read.value(r, first + c));
        held.push_back(std::move(record));
    }
    return true;
}

LeftLocks StoredRecords::releaseLeftLocks(Connection &connection, const QStringList &names)
{
    const QString procedure = QStringLiteral("releaseLeftLocks");
    LeftLocks left;
    platform::db::Database *local = zClt::instance().oLcDb();
    // With nothing that could be locked or no names to look for, the work counts as done.
    if (!local || Sys::sCol排他.isEmpty() || names.isEmpty()) {
        left.released = true;
        return left;
    }
    // The tables with locks are those whose field metadata names the lock column.
    const std::optional<platform::db::ResultSet> tables =
        local->query(QStringLiteral("Select sTbl From dbField Where sField=?"), {core::Variant(Sys::sCol排他)});
    if (!tables) {
        left.failure = local->lastError().message;
        m_reporter.report(procedure, left.failure);
        return left;
    }
    // The same condition and values serve the reading and the release, so what is let go is what
    // was listed.
    const QString held = Sys::sCol排他 + inList(names.size());
    std::vector<core::Variant> values;
    for (const QString &name : names)
        values.emplace_back(name);
    // All are read before any is let go, so that a release the database refuses still names them.
    ConnectionTransaction transaction(connection);
    bool done = transaction.isActive();
    if (!done)
        m_reporter.report(procedure, connection.lastError());
    // done stops both loops at the first failure; readHeld() and runOn() have reported it by then.
    for (qsizetype t = 0; done && t < tables->rowCount(); ++t)
        done = readHeld(connection, core::CStr(tables->value(t, 0)), held, values, left.records);
    for (qsizetype t = 0; done && t < tables->rowCount(); ++t) {
        done = runOn(connection, procedure,
                     QStringLiteral("Update ") + core::CStr(tables->value(t, 0)) + QStringLiteral(" Set ") + Sys::sCol排他 +
                         QStringLiteral("='' Where ") + held,
                     values);
    }
    // Only a commit makes the release count. If it fails, released stays false while the records
    // already listed remain for the caller to name.
    if (done && !transaction.commit()) {
        m_reporter.report(procedure, connection.lastError());
        done = false;
    }
    left.released = done;
    if (!done)
        left.failure = connection.lastError();
    return left;
}

std::optional<std::vector<HeldRecord>> StoredRecords::heldRecords(const QStringList &tables)
{
    const std::shared_ptr<Connection> connection = zSvr::instance().connection();
    if (!connection) {
        m_reporter.report(QStringLiteral("heldRecords"), QStringLiteral("no main database is open"));
        return std::nullopt;
    }
    // An empty list means that nobody holds anything; nullopt means that it could not be found
    // out, and callers must not take one for the other.
    if (Sys::sCol排他.isEmpty())
        return std::vector<HeldRecord>();
    const std::optional<QStringList> persons = connection->tablesWithColumn(kPersonNumber);
    if (!persons) {
        m_reporter.report(QStringLiteral("heldRecords"), connection->lastError());
        return std::nullopt;
    }
    QStringList locked;
    // A table with locks stands for itself. One without them that carries no個人 is guarded by the
    // person's lock, so ms個人 is looked at instead; any other is passed over. Each owner is listed
    // once: two such person tables lead to a single look at ms個人.
    for (const QString &table : tables) {
        const QString owner = hasLocks(table) ? table
                              : persons->contains(table, Qt::CaseInsensitive) && hasLocks(kPersons) ? kPersons
                                                                                                      : QString();
        if (!owner.isEmpty() && !locked.contains(owner, Qt::CaseInsensitive))
            locked << owner;
    }
    const QString &column = Sys::sCol排他;
    std::vector<HeldRecord> held;
    // The row locks taken on a server last until the transaction ends, so they guard the caller's
    // change only if its transaction was open before this call.
    for (const QString &table : locked) {
        // A server locks rows, not the database: the free ones are taken now, so that no terminal
        // takes one before the caller's change.
        if (!connection->file() &&
            !runOn(*connection, QStringLiteral("heldRecords"),
                   QStringLiteral("Update ") + table + QStringLiteral(" Set ") + column + u'=' + column +
                       QStringLiteral(" Where ") + column + QStringLiteral(" Is Null Or ") + column + QStringLiteral("=''"),
                   {}))
            return std::nullopt;
        if (!readHeld(*connection, table, column + QStringLiteral(" Is Not Null And ") + column + QStringLiteral("<>''"), {},
                      held))
            return std::nullopt;
    }
    return held;
}

bool StoredRecords::noneHeld(const QStringList &tables, const QString &job)
{
    constexpr std::size_t kNamed = 20;
    const std::optional<std::vector<HeldRecord>> held = heldRecords(tables);
    // Only a reading that worked and found nothing lets the job run. A failed one refuses it just
    // as a held record does, with a first line that says so.
    if (held && held->empty())
        return true;
    QStringList lines;
    if (!held) {
        lines << QStringLiteral("警告:編集中の登録を確かめられないので、") + job + QStringLiteral("を実行できません");
    } else {
        lines << QStringLiteral("警告:編集中の登録があるので、") + job + QStringLiteral("を実行できません");
        // At most 20 records are named, to keep the message readable; the rest are only counted
        // below.
        for (std::size_t i = 0; i < held->size() && i < kNamed; ++i) {
            // This terminal's own open windows stop the job too, and are worded differently so
            // that the user knows where to look.
            const HeldRecord &record = (*held)[i];
            lines << record.record.tableName() + u' ' + record.record.text() +
                         (record.caption.isEmpty() ? QString() : u' ' + record.caption) + QStringLiteral(": ") +
                         (record.terminal == Sys::sTrmNm ? QStringLiteral("このPC(") + record.terminal + QStringLiteral(")の画面")
                                                          : QStringLiteral("他のPC(") + record.terminal + u')') +
                         QStringLiteral("で編集中");
        }
        // Of 23 held records 20 are named, and this line counts the other 3.
        if (held->size() > kNamed)
            lines << QStringLiteral("ほか") + QString::number(held->size() - kNamed) + QStringLiteral("件");
        lines << QStringLiteral("編集を終えてから、もう一度実行して下さい");
    }
    lines << QStringLiteral("何も変更していません");
    zSvr::instance().tellAfterTransaction(lines.join(u'\r'));
    return false;
}

const QStringList &StoredRecords::personRowDeletes(const QStringList &tables)
{
    // Deleting many persons in a row asks with the same tables each time, so the statements are
    // kept until the list differs. The reference returned holds only until then.
    if (tables == m_personTables && !m_personTables.isEmpty())
        return m_personRowDeletes;
    m_personTables = tables;
    m_personRowDeletes.clear();
    for (const QString &table : tables) {
        // ms個人 is left out because deletePerson() deletes that row itself, first and under the
        // lock and stamp conditions, which these plain statements lack.
        if (table.compare(kPersons, Qt::CaseInsensitive) != 0)
            m_personRowDeletes << QStringLiteral("Delete From ") + table + QStringLiteral(" Where no個人=?");
    }
    return m_personRowDeletes;
}

bool StoredRecords::deletePerson(std::int32_t number, std::optional<std::int32_t> stamp)
{
    // Given a stamp, the person's row is deleted only if it is still as read; without one only the
    // lock decides.
    const RecordKey person{kPersons, {kPersonNumber}, {core::Variant(number)}, stamp};
    const std::shared_ptr<Connection> connection = zSvr::instance().connection();
    if (!connection) {
        m_reporter.report(QStringLiteral("deletePerson"), QStringLiteral("no main database is open"));
        return false;
    }
    // Every table that carries the person's number holds what belongs to the person: read from
    // the schema, so that no table added later stays behind and passes its rows to the next
    // person given the number.
    const std::optional<QStringList> tables = connection->tablesWithColumn(kPersonNumber);
    // An incomplete list of tables would leave rows behind, so nothing is deleted when it cannot
    // be read.
    if (!tables) {
        m_reporter.report(QStringLiteral("deletePerson"), connection->lastError());
        return false;
    }
    // Inside a transaction its owner's failure exit takes back what a failing step leaves;
    // alone, the delete runs in one of its own.
    std::optional<ConnectionTransaction> own;
    // own is filled only when no transaction is running, and below it also tells whether the
    // commit is this method's task or the caller's.
    if (!connection->inTransaction() && !own.emplace(*connection).isActive()) {
        m_reporter.report(QStringLiteral("deletePerson"), connection->lastError());
        return false;
    }
    // What belongs to the person is found by its number now, not by what a window read earlier;
    // the person goes first, and only while no other terminal holds it, so that a person held or
    // gone loses nothing.
    const std::vector<core::Variant> numberValue{core::Variant(number)};
    // Read before the delete, because the number of the person's remark stands in the row that
    // goes first.
    const std::optional<core::Variant> remark =
        readOne(QStringLiteral("deletePerson"), QStringLiteral("Select no備考 From ms個人 Where no個人=?"), numberValue);
    // A person already gone reads as Null here and does not stop at this test; the write then
    // changes no row and tells the user.
    if (!remark || !write(QStringLiteral("Delete From ms個人 Where no個人=?"), numberValue, person))
        return false;
    for (const QString &rows : personRowDeletes(*tables)) {
        if (!runOn(*connection, QStringLiteral("deletePerson"), rows, numberValue))
            return false;
    }
    // Null and a value that is no number both become 0, which stands for no remark, so rt備考 is
    // left alone.
    const std::int32_t remarkNumber = remark->isNull() ? 0 : core::CLng(*remark, 0);
    // Messages are found by their kind and the person's number in no文書, and the remark by its own
    // number, so the deletes by no個人 above do not cover them.
    const bool parts = runOn(*connection, QStringLiteral("deletePerson"),
                             QStringLiteral("Delete From msMbx Where sa文書=? And no文書=?"),
                             {core::Variant(kPersonMessages), core::Variant(number)}) &&
                       (remarkNumber == 0 || runOn(*connection, QStringLiteral("deletePerson"),
                                                   QStringLiteral("Delete From rt備考 Where no備考=?"),
                                                   {core::Variant(remarkNumber)}));
    if (!parts)
        return false;
    if (own && !own->commit()) {
        m_reporter.report(QStringLiteral("deletePerson"), connection->lastError());
        return false;
    }
    // The lock column went with the row, so no unlock() is needed; only the entry of those who
    // held it is dropped.
    m_holders.remove(lockKey(person));
    return true;
}

}  // namespace data

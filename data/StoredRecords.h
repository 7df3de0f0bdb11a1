// The writes of stored records of the main database and the locks on them: one place that every
// save, delete and lock of the program goes through. A write of a record by its key changes that
// record or fails and says why; a record another terminal holds is changed and deleted by no
// write here; a lock is taken and released per record and held for this program until the last
// view that took it lets it go; and a person is deleted with everything that belongs to it.
#pragma once

#include "core/ErrorReport.h"
#include "core/Variant.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVarLengthArray>

#include <cstdint>
#include <optional>
#include <vector>

namespace data {

// A stored record: its table and the values of its key fields, in order, and the stamp it
// carried when the window read it (data::RecordStamp); without one a write compares none.
struct RecordKey {
    QString table;
    QStringList fields;
    std::vector<core::Variant> values;
    std::optional<std::int32_t> stamp;

    // The key as the user is told it ("1001", or "1001,3" for a key of two fields).
    QString text() const;
    // The table as the user knows it: its name less its two-letter kind ("ms個人" is 個人).
    QString tableName() const;
};

// A record held for editing: its key, its name as the user knows it (from the column that names
// its table's records, where the table has one), and the terminal whose name its lock holds.
struct HeldRecord {
    RecordKey record;
    QString caption;
    QString terminal;
};

// What the release of the locks left under some names found on one database: the records let
// go; or, when released is false, why none was, and the records that stay held (those that could
// be read).
struct LeftLocks {
    std::vector<HeldRecord> records;
    bool released = false;
    QString failure;
};

class Connection;

enum class LockOutcome { Done, HeldElsewhere, Gone, Failed };

class StoredRecords {
public:
    // The program-wide instance, created on first use.
    static StoredRecords &instance();

    // The table's records carry the lock column (its field metadata names it).
    bool hasLocks(const QString &table);
    // What a write of one record of such a table adds to its WHERE clause: no other terminal
    // holds the record. terminal is this terminal's name as the statement holds it: a "?" that
    // takes the name bound, or the name as a quoted literal.
    static QString freeCondition(const QString &terminal = QStringLiteral("?"));

    // Runs sql, an UPDATE or DELETE of the one record by its key that ends with its WHERE clause,
    // with its "?" bound to values in order, on the main database. On a table with locks the
    // record must be free or held here; with the record's stamp it must still carry it, and an
    // UPDATE steps the stamp on. False when it failed or changed no row (said to the user).
    bool write(const QString &sql, std::vector<core::Variant> values, const RecordKey &record);
    // The judgement of a write run elsewhere (the statement builder's routes): changed rows, or a
    // failure said to the user, naming the record and whether another terminal deleted it,
    // changed its key, or holds it. Run it before the caller's transaction ends.
    bool written(qint64 changed, const RecordKey &record);
    // Runs sql, an INSERT of a record that belongs to owner (a message under its person), only
    // while the owner is stored; false, said, when it is not or the insert failed.
    bool insertUnder(const RecordKey &owner, const QString &sql, const std::vector<core::Variant> &values);

    // Takes the record's lock for holder (a view of this program): this terminal's name goes into
    // the lock column when the record is free or held here already, and still carries the stamp
    // read. HeldElsewhere names the other terminal in heldBy; Gone: deleted, or changed since it
    // was read. Done without a statement on a table without locks or without a terminal name.
    LockOutcome lock(const RecordKey &record, const void *holder, QString *heldBy = nullptr);
    // The status text of a lock that could not be taken here (Gone or Failed) for record number.
    static QString lockRefusal(const QString &number, LockOutcome outcome);
    // The status text of record number shown again as stored, its write refused for a change
    // another terminal made since it was read.
    static QString shownAgain(const QString &number);
    // Lets holder's lock go; the lock column is cleared when no other view of this program holds
    // the record. Only this terminal's name is cleared, never another's. False when the
    // statement failed.
    bool unlock(const RecordKey &record, const void *holder);
    // The name a record is held by here: made once for the two calls below, which a commit
    // makes for each row it writes.
    static QString lockKey(const RecordKey &record);
    // Whether holder alone holds the record of lockKey here: its own write of the record may
    // then clear the lock column with the values it writes, in place of the statement unlock
    // would run.
    bool holdsAlone(const QString &lockKey, const void *holder) const;
    // The holder's committed write cleared the lock column of the record of lockKey, or deleted
    // the record: the holder holds it no more, and no statement is run.
    void letGoWritten(const QString &lockKey, const void *holder);
    // The terminal whose name is in the record's lock column; empty when none or not stored.
    QString holderOf(const RecordKey &record);
    // Whether a record is stored under the key with a stamp other than the one read: replaced
    // (deleted and its number given again) or written by another terminal since. False while it
    // is as read, when it is gone, or without a stamp read; nullopt, reported, when that cannot be
    // read. For a window whose write was refused: it shows such a record as it now stands.
    std::optional<bool> changedSinceRead(const RecordKey &record);
    // Lets go every lock under these names on the connection's database, in one transaction, and
    // gives the records that were held. Only for the names of the data folder that this copy of
    // the program holds, at start: each such lock is then an earlier run's that never let it go
    // (killed, crashed, power lost). Another terminal's lock is never touched. When a table's
    // locks cannot be read or let go, none is (reported, and said in the result).
    LeftLocks releaseLeftLocks(Connection &connection, const QStringList &names);

    // The records of the tables that are held for editing, by another terminal or by a view of
    // this program; for a table without locks whose rows belong to persons (it carries the
    // person's number), the persons held. For a batch that changes those tables: read inside its
    // write transaction before its first change, so that no lock is taken between this read and
    // the change (a database file is locked whole by the transaction; on a server the free
    // records are locked here first). nullopt, reported, when they cannot be read.
    std::optional<std::vector<HeldRecord>> heldRecords(const QStringList &tables);
    // The rule of every batch that changes persons, asked as heldRecords is: true when no record
    // of the tables is held; otherwise false after saying (once the transaction has ended) which
    // records are held and by whom, and that job changes nothing. A failed read counts as held.
    bool noneHeld(const QStringList &tables, const QString &job);

    // Deletes the person with every row of the tables that carry its number (each table of the
    // schema with the column no個人: contacts, greeting history), its messages and its remark,
    // all found by the person's number as stored now, in one transaction: the caller's (whose
    // failure exit rolls back), or one of its own. The person must be free or held here: its
    // delete checks that first, before anything else goes. False, said, when it is gone, held
    // elsewhere or a statement failed; nothing is deleted then. With the stamp the window read,
    // the person must still carry it: a person deleted and its number given again, or changed by
    // another terminal since, is not deleted.
    bool deletePerson(std::int32_t number, std::optional<std::int32_t> stamp = std::nullopt);

private:
    // The lock statement of lock(), without noting a holder.
    LockOutcome claim(const RecordKey &record, QString *heldBy);
    // The other terminal that holds the record; empty when none does or the table has no locks.
    QString heldElsewhere(const RecordKey &record);
    // Says why a write of the record changed nothing (after the transaction, see
    // zSvr::tellAfterTransaction).
    void tellRefused(const RecordKey &record, const QString &heldBy);
    // Runs a statement of this class on the main database; a failure is reported and, when the
    // file refused it for its rights, said.
    bool run(const QString &procedure, const QString &sql, const std::vector<core::Variant> &values,
             qint64 *changed = nullptr);
    // The same on a connection; a failure is reported.
    bool runOn(Connection &connection, const QString &procedure, const QString &sql,
               const std::vector<core::Variant> &values, qint64 *changed = nullptr);
    // The records of the table whose lock column meets the condition (with its values), appended
    // to held; false, reported, when they cannot be read.
    bool readHeld(Connection &connection, const QString &table, const QString &condition,
                  const std::vector<core::Variant> &values, std::vector<HeldRecord> &held);
    // The first value of a query on the main database (Null without a row); nullopt, reported,
    // when it failed.
    std::optional<core::Variant> readOne(const QString &procedure, const QString &sql,
                                         const std::vector<core::Variant> &values);
    // The text write() runs for sql on the table: the stamp stepped by an update, the lock and
    // stamp conditions added. Kept for the last shape asked, which a batch of writes asks again.
    QString writeText(const QString &sql, const QString &table, bool locks, bool stamped);
    // "Delete From t Where no個人=?" for each of the tables but the persons', made again only when
    // the tables change.
    const QStringList &personRowDeletes(const QStringList &tables);

    struct WriteText {
        QString sql, table, lockColumn;
        bool locks = false, stamped = false;
        QString text;
    };
    std::optional<WriteText> m_writeText;
    QStringList m_personTables, m_personRowDeletes;
    // By table and key: the views holding it here, mostly one (a commit lets go of hundreds).
    QHash<QString, QVarLengthArray<const void *, 2>> m_holders;
    core::ErrorReporter m_reporter{QStringLiteral("StoredRecords")};
};

}  // namespace data

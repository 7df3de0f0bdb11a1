// The writes of stored records of the main database and the locks on them: one place that every
// save, delete and lock of the program goes through. A write of a record by its key changes that
// record or fails and says why; a record another terminal holds is changed and deleted by no
// write here; a lock is taken and released per record and held for this program until the last
// view that took it lets it go; and a person is deleted with everything that belongs to it.
#pragma once

#include "core/ErrorReport.h"
#include "core/Variant.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace data {

// A stored record: its table and the values of its key fields, in order.
struct RecordKey {
    QString table;
    QStringList fields;
    std::vector<core::Variant> values;

    // The key as the user is told it ("1001", or "1001,3" for a key of two fields).
    QString text() const;
};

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
    // record must be free or held here. False when it failed or changed no row (said to the user).
    bool write(QString sql, std::vector<core::Variant> values, const RecordKey &record);
    // The judgement of a write run elsewhere (the statement builder's routes): changed rows, or a
    // failure said to the user, naming the record and whether another terminal deleted it,
    // changed its key, or holds it. Run it before the caller's transaction ends.
    bool written(qint64 changed, const RecordKey &record);
    // Runs sql, an INSERT of a record that belongs to owner (a message under its person), only
    // while the owner is stored; false, said, when it is not or the insert failed.
    bool insertUnder(const RecordKey &owner, const QString &sql, const std::vector<core::Variant> &values);

    // Takes the record's lock for holder (a view of this program): this terminal's name goes into
    // the lock column when the record is free or held here already. HeldElsewhere names the other
    // terminal in heldBy. Done without a statement on a table without locks or without a terminal
    // name.
    LockOutcome lock(const RecordKey &record, const void *holder, QString *heldBy = nullptr);
    // Lets holder's lock go; the lock column is cleared when no other view of this program holds
    // the record. Only this terminal's name is cleared, never another's. False when the
    // statement failed.
    bool unlock(const RecordKey &record, const void *holder);
    // The terminal whose name is in the record's lock column; empty when none or not stored.
    QString holderOf(const RecordKey &record);
    // Lets go every lock under this terminal's name, in one transaction, and gives the records
    // that were held. Only for a copy of the program that is alone on its data folder at start:
    // each such lock is then an earlier run's that never let it go (killed, crashed, power
    // lost). Another terminal's lock is never touched. nullopt, reported, when a table's locks
    // could not be read or let go: none is let go then.
    std::optional<std::vector<RecordKey>> releaseLeftLocks();

    // Deletes the person with every row of the tables that carry its number (each table of the
    // schema with the column no個人: contacts, greeting history), its messages and its remark,
    // all found by the person's number as stored now, in one transaction: the caller's (whose
    // failure exit rolls back), or one of its own. The person must be free or held here: its
    // delete checks that first, before anything else goes. False, said, when it is gone, held
    // elsewhere or a statement failed; nothing is deleted then.
    bool deletePerson(std::int32_t number);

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
    // The first value of a query on the main database (Null without a row); nullopt, reported,
    // when it failed.
    std::optional<core::Variant> readOne(const QString &procedure, const QString &sql,
                                         const std::vector<core::Variant> &values);
    static QString lockKey(const RecordKey &record);

    QHash<QString, QSet<const void *>> m_holders;  // by table and key: the views holding it here
    core::ErrorReporter m_reporter{QStringLiteral("StoredRecords")};
};

}  // namespace data

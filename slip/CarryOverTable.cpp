/*
 * Reads and writes one list per job and slip part in the local database, and turns carry-over
 * groups into cell names through an application hook. read and write each ask for the database
 * anew, build their statement on the shared condition and report a failed statement together with
 * its SQL. fieldsOf touches no database.
 */
#include "slip/CarryOverTable.h"

#include "services/LocalDatabase.h"

#include "data/AppHooks.h"

#include "platform/db/Database.h"

#include "core/Convert.h"

namespace slip::carryover {

namespace {

// Its placeholders come last in both statements that use it, so job and part are bound in this
// order after the statement's own values.
const QString kCondition = QStringLiteral(" Where skJob=? And saDnp=?");

}  // namespace

QString read(const QString &job, const QString &part, const core::ErrorReporter &reporter, const QString &procedure)
{
    platform::db::Database *database = services::localDatabase(reporter, procedure);
    if (!database)
        return QString();
    const QString sql = QStringLiteral("Select saCrry From ka繰越") + kCondition;
    const auto rows = database->query(sql, {core::Variant(job), core::Variant(part)}, 1);
    if (!rows) {
        reporter.report(procedure, database->lastError().message, sql);
        return QString();
    }
    // A missing row and a row with an empty list look the same to the caller.
    return rows->rowCount() > 0 ? core::CStr(rows->value(0, 0)) : QString();
}

bool write(const QString &job, const QString &part, const QString &list, const core::ErrorReporter &reporter,
           const QString &procedure)
{
    platform::db::Database *database = services::localDatabase(reporter, procedure);
    if (!database)
        return false;
    qint64 changed = 0;
    QString sql = QStringLiteral("Update ka繰越 Set saCrry=?") + kCondition;
    bool done = database->execute(sql, {core::Variant(list), core::Variant(job), core::Variant(part)}, &changed);
    // Zero changed rows means the pair has no row yet. A failed update skips the insert, so sql
    // still holds the statement to report.
    if (done && changed == 0) {
        sql = QStringLiteral("Insert Into ka繰越 (skJob, saDnp, saCrry) Values (?, ?, ?)");
        done = database->execute(sql, {core::Variant(job), core::Variant(part), core::Variant(list)});
    }
    if (!done)
        reporter.report(procedure, database->lastError().message, sql);
    return done;
}

QString fieldsOf(const QString &groups)
{
    Usr::HookArguments arguments{core::Variant(groups), core::Variant(QString())};
    // The answer is read back from the second argument, which starts as empty text.
    Usr::usHook(QStringLiteral("GtCrryFd"), arguments);
    return arguments.size() > 1 ? core::CStr(arguments[1]) : QString();
}

}  // namespace slip::carryover

/*
 * Loads and stores one row of the local table ka帳票 by its key. Reading and writing both start from
 * the open local database and show a message box naming the procedure and the reason when a step
 * fails. Writing tries an update and then an insert, so a caller need not know whether the row
 * exists.
 */
#include "output/PrintSettings.h"

#include "data/zClt.h"

#include "core/Convert.h"
#include "core/Messages.h"

namespace output {
namespace {

// Null stands for a missing database as well as for one that is not open, so callers test a single
// pointer.
platform::db::Database *localDatabase()
{
    platform::db::Database *database = zClt::instance().oLcDb();
    return database && database->isOpen() ? database : nullptr;
}

void showFailure(const QString &procedure, const QString &reason)
{
    Sys::syMsgBox(QStringLiteral("警告:ka帳票 (%1)\n%2").arg(procedure, reason));
}

}  // namespace

QString PrintSettings::slipKey(const QString &job)
{
    return job + QStringLiteral(":slip");
}

std::optional<PrintSettingsRow> PrintSettings::read(const QString &key, bool *failed)
{
    // Cleared before the query, so nullopt with failed still false means that no row has this key.
    if (failed)
        *failed = false;
    platform::db::Database *database = localDatabase();
    const auto result = database ? database->query(QStringLiteral("Select saPrin, sa用紙, sa余白, in方向, in調整 From ka帳票 "
                                                                  "Where skJob=?"),
                                                   {core::Variant(key)})
                                 : std::nullopt;
    if (!result) {
        if (failed)
            *failed = true;
        showFailure(QStringLiteral("R_PAry"), database ? database->lastError().message : QStringLiteral("no local database"));
        return std::nullopt;
    }
    if (result->rowCount() == 0)
        return std::nullopt;
    // The values are taken by position, so these indexes must follow the column order of the
    // Select above.
    PrintSettingsRow row;
    row.printer = core::CStr(result->value(0, 0));
    row.paper = core::CStr(result->value(0, 1));
    row.margins = core::CStr(result->value(0, 2));
    row.orientation = core::CLng(result->value(0, 3));
    row.adjust = core::CLng(result->value(0, 4));
    return row;
}

bool PrintSettings::write(const QString &key, const PrintSettingsRow &row)
{
    platform::db::Database *database = localDatabase();
    if (!database) {
        showFailure(QStringLiteral("D_ExeSq"), QStringLiteral("no local database"));
        return false;
    }
    // One list serves both statements: five column values, then the key, because skJob takes the
    // last placeholder in the Update and in the Insert. A new column has to go into both texts and
    // this list at the same place.
    const std::vector<core::Variant> values{core::Variant(row.printer), core::Variant(row.paper), core::Variant(row.margins),
                                            core::Variant(std::int32_t(row.orientation)),
                                            core::Variant(std::int32_t(row.adjust)), core::Variant(key)};
    qint64 changed = 0;
    // A failing update is followed by the insert, which the key keeps from doubling a row.
    const bool updated = database->execute(QStringLiteral("Update ka帳票 Set saPrin=?, sa用紙=?, sa余白=?, in方向=?, in調整=? "
                                                          "Where skJob=?"),
                                           values, &changed);
    // An update can succeed and still change 0 rows when the key is new; that case goes on to the
    // insert.
    if (updated && changed > 0)
        return true;
    if (database->execute(QStringLiteral("Insert Into ka帳票 (saPrin, sa用紙, sa余白, in方向, in調整, skJob) "
                                         "Values (?, ?, ?, ?, ?, ?)"),
                          values))
        return true;
    showFailure(QStringLiteral("D_ExeSq"), database->lastError().message);
    return false;
}

}  // namespace output

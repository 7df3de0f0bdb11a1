/*
 * Reads and writes the saved filters of a job in the local database, asking for that database anew
 * in each call. The two plain reads, names and load, answer a failure with an empty result, while
 * count and the writes also hand the reason back through refused. The writes share execute, and
 * their failures, like those of count, go through refuse. The reporter is held by reference and
 * must outlive the store.
 */
#include "search/SavedFilterStore.h"

#include "services/LocalDatabase.h"

#include "platform/db/Database.h"

#include "core/Convert.h"

namespace search::savedfilter {

namespace {

// Appended to the end of a statement, so the job and then the name must be the last two bound
// values.
const QString kRow = QStringLiteral(" Where saJob=? And saFilter=?");

}  // namespace

QStringList Store::names(const QString &job, const QString &procedure) const
{
    // An empty list means either no filters or a failed read; the caller cannot tell which from
    // the result.
    QStringList names;
    platform::db::Database *database = services::localDatabase(m_reporter, procedure);
    if (!database)
        return names;
    const QString sql = QStringLiteral("Select saFilter From kaFilter Where saJob=? Order By saFilter");
    const auto rows = database->query(sql, {core::Variant(job)});
    if (!rows) {
        m_reporter.report(procedure, database->lastError().message, sql);
        return names;
    }
    for (qsizetype r = 0; r < rows->rowCount(); ++r)
        names << core::CStr(rows->value(r, 0));
    return names;
}

StoredFilter Store::load(const QString &job, const QString &name, const QString &procedure) const
{
    platform::db::Database *database = services::localDatabase(m_reporter, procedure);
    if (!database)
        return {};
    const QString sql = QStringLiteral("Select smJkn, smFds From kaFilter") + kRow;
    const auto rows = database->query(sql, {core::Variant(job), core::Variant(name)}, 1);
    if (!rows) {
        m_reporter.report(procedure, database->lastError().message, sql);
        return {};
    }
    // A name without a row is no failure, so nothing is reported, yet the result equals that of a
    // failed read.
    if (rows->rowCount() == 0)
        return {};
    return {core::CStr(rows->value(0, 0)), core::CStr(rows->value(0, 1))};
}

// Answers 0 when the filter does not exist and nothing when the table could not be read, so a
// caller can tell a free name from a failure.
std::optional<int> Store::count(const QString &job, const QString &name, const QString &procedure,
                                core::WriteFailure &refused) const
{
    platform::db::Database *database = services::localDatabase(m_reporter, procedure);
    if (!database) {
        refuse(database, procedure, QString(), refused);
        return std::nullopt;
    }
    const QString sql = QStringLiteral("Select Count(*) As nRc From kaFilter") + kRow;
    const auto rows = database->query(sql, {core::Variant(job), core::Variant(name)}, 1);
    // A count query that brings no row at all is treated as a failure as well.
    if (!rows || rows->rowCount() == 0) {
        refuse(database, procedure, sql, refused);
        return std::nullopt;
    }
    return int(core::CLng(rows->value(0, 0)));
}

bool Store::insert(const QString &job, const QString &name, const StoredFilter &filter, const QString &procedure,
                   core::WriteFailure &refused) const
{
    // The column list puts job and name last so that the values stand in the same order as in
    // overwrite. The widths are a literal empty text and take no bound value.
    return execute(QStringLiteral("Insert Into kaFilter (smJkn, smFds, saJob, saFilter, sm巾設定) Values (?, ?, ?, ?, '')"),
                   {core::Variant(filter.smJkn), core::Variant(filter.smFds), core::Variant(job), core::Variant(name)},
                   procedure, refused);
}

bool Store::overwrite(const QString &job, const QString &name, const StoredFilter &filter, const QString &procedure,
                      core::WriteFailure &refused) const
{
    // The two texts fill the placeholders of the Set part, then job and name those of the appended
    // condition.
    return execute(QStringLiteral("Update kaFilter Set smJkn=?, smFds=?, sm巾設定=''") + kRow,
                   {core::Variant(filter.smJkn), core::Variant(filter.smFds), core::Variant(job), core::Variant(name)},
                   procedure, refused);
}

bool Store::remove(const QString &job, const QString &name, const QString &procedure, core::WriteFailure &refused) const
{
    return execute(QStringLiteral("Delete From kaFilter") + kRow, {core::Variant(job), core::Variant(name)}, procedure,
                   refused);
}

bool Store::execute(const QString &sql, const std::vector<core::Variant> &values, const QString &procedure,
                    core::WriteFailure &refused) const
{
    platform::db::Database *database = services::localDatabase(m_reporter, procedure);
    // refuse runs only when there is no database or the statement failed, and its false becomes
    // the result. After a success refused is left as the caller passed it.
    return (database && database->execute(sql, values)) || refuse(database, procedure, sql, refused);
}

bool Store::refuse(const platform::db::Database *database, const QString &procedure, const QString &sql,
                   core::WriteFailure &refused) const
{
    // Without a database there is no path and no last error to read, so the file stays empty and a
    // fixed message is given, with no report from here.
    if (!database) {
        refused = {QString(), QStringLiteral("ﾛｰｶﾙﾃﾞｰﾀｰﾍﾞｰｽが開いていません")};
        return false;
    }
    m_reporter.report(procedure, database->lastError().message, sql);
    // The path tells the caller which file the failure belongs to.
    refused = {database->path(), database->lastError().message};
    return false;
}

}  // namespace search::savedfilter

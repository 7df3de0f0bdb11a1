// The rows of the local table kaFilter as the saved filters dialog reads and writes them: one row
// per job and filter name. Job, name and texts always travel as bound values, so a name such as
// "x' Or 'a'='a" or "a?b" reaches its own row and nothing else.
#pragma once

#include "core/ErrorReport.h"
#include "core/Variant.h"
#include "core/WholeFile.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace platform::db {
class Database;
}

namespace search::savedfilter {

struct StoredFilter {
    QString smJkn;
    QString smFds;
};

class Store {
public:
    explicit Store(const core::ErrorReporter &reporter) : m_reporter(reporter) {}

    // The job's filter names in name order.
    QStringList names(const QString &job, const QString &procedure) const;
    // Empty texts for a name without a row.
    StoredFilter load(const QString &job, const QString &name, const QString &procedure) const;
    // None when the table could not be read; refused receives the local database's file and why.
    std::optional<int> count(const QString &job, const QString &name, const QString &procedure,
                             core::WriteFailure &refused) const;
    // Each write answers whether it was stored, and refused receives the file and the reason when
    // it was not. Inserting leaves boDef to the column's default; both writes empty the stored widths.
    bool insert(const QString &job, const QString &name, const StoredFilter &filter, const QString &procedure,
                core::WriteFailure &refused) const;
    bool overwrite(const QString &job, const QString &name, const StoredFilter &filter, const QString &procedure,
                   core::WriteFailure &refused) const;
    bool remove(const QString &job, const QString &name, const QString &procedure, core::WriteFailure &refused) const;

private:
    bool execute(const QString &sql, const std::vector<core::Variant> &values, const QString &procedure,
                 core::WriteFailure &refused) const;
    // Reports the database's last failure and hands it over; always false.
    bool refuse(const platform::db::Database *database, const QString &procedure, const QString &sql,
                core::WriteFailure &refused) const;

    const core::ErrorReporter &m_reporter;
};

}  // namespace search::savedfilter

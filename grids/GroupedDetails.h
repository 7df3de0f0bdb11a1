// The detail rows of every record of a grouped report, read by one statement rather than one per
// record: a detail query whose one condition is "<column> = ?" is asked for many records' values
// at once ("<column> In (?, ...)", the column read first), and each row goes to the records whose
// value it equals as the database compares them.
#pragma once

#include "platform/db/ResultSet.h"

#include "core/Variant.h"

#include <QString>

#include <optional>
#include <vector>

namespace platform::db {
class Database;
}

namespace grids {

class GroupedDetails {
public:
    // The rows of the detail query (its "?" bound form) for each record's value, every one of
    // them, each record's in the query's order. Nothing when
    // the query has another form, a value or a row's column compares in a way the split cannot
    // follow, or the read failed: each record then reads its own rows, as ever.
    static std::optional<GroupedDetails> read(platform::db::Database &file, const QString &detailSql,
                                              const std::vector<core::Variant> &values);

    // The rows read; their first column is the compared one, the query's own follow it.
    const platform::db::ResultSet &rows() const { return m_rows; }
    const std::vector<qsizetype> &rowsOf(size_t record) const { return m_rowsOf[record]; }

private:
    platform::db::ResultSet m_rows;
    std::vector<std::vector<qsizetype>> m_rowsOf;
};

}  // namespace grids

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

    // When the header query groups the detail query's own table by the very column the detail's
    // condition compares ("Select X From T Group By X Order By X" with "Select ... From T Where
    // X = ?"), the headers are that column's values in the detail rows: one statement ordered by
    // the column reads the headers and every header's rows, and the headers are made while
    // walking it. A header condition comes along when it only compares X with literals. The
    // statement depends on the texts alone, so a view makes it once for them.
    struct Together {
        QString sql;     // the one statement
        QString header;  // the header field's name
    };
    // Nothing when the queries have another form.
    static std::optional<Together> together(const QString &headerSql, const QString &detailSql);
    // headers receives the header records, each with the value its group's query would give.
    // Nothing when there are more than maxHeaders headers, a value compares in a way the walk
    // cannot follow, or the read failed.
    static std::optional<GroupedDetails> readWithHeaders(platform::db::Database &file, const Together &together,
                                                         qsizetype maxHeaders, platform::db::ResultSet &headers);

    // The rows read; their first column is the compared one, the query's own follow it.
    const platform::db::ResultSet &rows() const { return m_rows; }
    const std::vector<qsizetype> &rowsOf(size_t record) const { return m_rowsOf[record]; }

private:
    platform::db::ResultSet m_rows;
    std::vector<std::vector<qsizetype>> m_rowsOf;
};

}  // namespace grids

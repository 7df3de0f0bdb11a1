// A query result read whole: the columns as Jet names them and the rows' values, row by row.
// The readers of the data services turn it into their arrays, collections and texts.
#pragma once

#include "core/Variant.h"

#include <QString>

#include <vector>

namespace platform::db {

struct ResultColumn {
    QString name;          // Jet's name: the alias, the column, "Expr1000", "A.col" for twins
    QString declaredType;  // the table column's declared type, empty for an expression
    bool date = false;     // stored date texts read back as dates
};

class ResultSet {
public:
    ResultSet() = default;
    explicit ResultSet(std::vector<ResultColumn> columns) : m_columns(std::move(columns)) {}

    const std::vector<ResultColumn> &columns() const { return m_columns; }
    int columnCount() const { return int(m_columns.size()); }
    qsizetype rowCount() const { return m_columns.empty() ? 0 : m_values.size() / m_columns.size(); }
    bool isEmpty() const { return m_values.empty(); }

    const core::Variant &value(qsizetype row, int column) const
    {
        return m_values[size_t(row) * m_columns.size() + size_t(column)];
    }

    void appendValue(core::Variant value) { m_values.push_back(std::move(value)); }
    void reserveRows(qsizetype rows) { m_values.reserve(size_t(rows) * m_columns.size()); }

private:
    std::vector<ResultColumn> m_columns;
    std::vector<core::Variant> m_values;  // row after row
};

}  // namespace platform::db

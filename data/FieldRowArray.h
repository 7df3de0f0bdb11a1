// The arrays the readers return: the field as first index and the row as second, both from 0,
// as a result set's get-rows operation gives them. The rows are kept as read, without a copy.
#pragma once

#include "data/Array2D.h"

#include "platform/db/ResultSet.h"

#include <algorithm>

namespace data {

class FieldRowArray {
public:
    FieldRowArray() = default;
    explicit FieldRowArray(platform::db::ResultSet rows) : m_rows(std::move(rows)) {}

    // Erased, or holding no row.
    bool isEmpty() const { return m_rows.isEmpty(); }
    void clear() { m_rows = platform::db::ResultSet(); }

    int fieldCount() const { return m_rows.columnCount(); }
    qsizetype rowCount() const { return m_rows.rowCount(); }
    core::Variant operator()(int field, qsizetype row) const { return m_rows.value(row, field); }
    // The rows as read, row by row (for a copy with some values replaced).
    const platform::db::ResultSet &result() const { return m_rows; }
    // The values as an array of fields by rows, moved out: this is left holding no row.
    Array2D takeArray() { return takeLeading(fieldCount()); }
    // The same of each row's first fields only.
    Array2D takeLeading(int fields)
    {
        fields = std::clamp(fields, 0, fieldCount());
        const int rows = int(rowCount());
        return Array2D(fields, rows, m_rows.takeLeading(fields));
    }

private:
    platform::db::ResultSet m_rows;
};

}  // namespace data

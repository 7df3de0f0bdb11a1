// A query result read whole: the columns as Jet names them and the rows' values, row by row.
// The readers of the data services turn it into their arrays, collections and texts.
#pragma once

#include "core/Variant.h"

#include <QString>

#include <algorithm>
#include <iterator>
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
    qsizetype rowCount() const { return m_columns.empty() ? 0 : qsizetype(m_count / m_columns.size()); }
    bool isEmpty() const { return m_count == 0; }

    const core::Variant &value(qsizetype row, int column) const
    {
        const size_t at = size_t(row) * m_columns.size() + size_t(column);
        return m_chunks[at >> kChunkBits][at & (kChunkSize - 1)];
    }

    void appendValue(core::Variant value)
    {
        if (m_chunks.empty() || m_chunks.back().size() == kChunkSize)
            m_chunks.emplace_back().reserve(kChunkSize);
        m_chunks.back().push_back(std::move(value));
        ++m_count;
    }
    // Every value, row after row, moved out; the result is left empty.
    std::vector<core::Variant> takeValues()
    {
        std::vector<core::Variant> values;
        if (m_chunks.size() == 1) {
            values = std::move(m_chunks.front());
        } else {
            values.reserve(m_count);
            for (std::vector<core::Variant> &chunk : m_chunks)
                std::move(chunk.begin(), chunk.end(), std::back_inserter(values));
        }
        m_chunks.clear();
        m_count = 0;
        return values;
    }
    // Room for a small result in one piece; a large one takes whole chunks as it grows.
    void reserveRows(qsizetype rows)
    {
        if (m_chunks.empty())
            m_chunks.emplace_back().reserve(std::min(size_t(rows) * m_columns.size(), kChunkSize));
    }

private:
    // Values in fixed chunks: a large result grows without moving what it already holds. A chunk
    // stays well under the allocator's 128 KiB threshold, above which each one would be mapped
    // afresh and fault in page by page on every read.
    static constexpr int kChunkBits = 11;
    static constexpr size_t kChunkSize = size_t(1) << kChunkBits;

    std::vector<ResultColumn> m_columns;
    std::vector<std::vector<core::Variant>> m_chunks;  // row after row
    size_t m_count = 0;
};

}  // namespace platform::db

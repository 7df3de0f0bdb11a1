// The two small maps a grid helper keeps per grid: which field each column (or, in vertical
// sheets, each row) shows, and which input-method mode a column's cells want. Both are keyed
// by number, so column 103 never answers for column 3, and the first registration of a field
// stays the one found.
#pragma once

#include <QString>

#include <cstdint>
#include <map>
#include <vector>

namespace grids {

class ColumnMaps {
public:
    void clear();

    // Entries are only added; a field registered twice keeps its first column.
    void addField(int col, const QString &field);
    // The first column registered for the field (case ignored), 0 when none.
    int columnOf(const QString &field) const;
    // The field of the column's first entry, "" when none.
    QString fieldOf(int col) const;

    void setImeMode(int col, std::int16_t mode);
    // The column's mode, 0 (input method off) when it has none.
    std::int16_t imeMode(int col) const;

private:
    struct Entry {
        int col;
        QString field;
    };
    std::vector<Entry> m_fields;
    std::map<int, std::int16_t> m_ime;
};

}  // namespace grids

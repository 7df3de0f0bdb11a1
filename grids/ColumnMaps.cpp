/*
 * Fields sit in a vector in registration order, and both lookups scan it from the front, so the
 * earliest entry wins. Input modes live in a separate map, filled independently; clear empties
 * both.
 */
#include "ColumnMaps.h"

#include <algorithm>

namespace grids {

void ColumnMaps::clear()
{
    m_fields.clear();
    m_ime.clear();
}

void ColumnMaps::addField(int col, const QString &field)
{
    m_fields.push_back({col, field});
}

int ColumnMaps::columnOf(const QString &field) const
{
    const auto found = std::find_if(m_fields.begin(), m_fields.end(), [&](const Entry &entry) {
        return entry.field.compare(field, Qt::CaseInsensitive) == 0;
    });
    // A field registered under column 0 could not be told from a missing one.
    return found == m_fields.end() ? 0 : found->col;
}

QString ColumnMaps::fieldOf(int col) const
{
    const auto found = std::find_if(m_fields.begin(), m_fields.end(), [&](const Entry &entry) { return entry.col == col; });
    return found == m_fields.end() ? QString() : found->field;
}

void ColumnMaps::setImeMode(int col, std::int16_t mode)
{
    // emplace leaves an existing mode untouched, so changing one takes a clear first.
    m_ime.emplace(col, mode);  // the first entry of a column is the one looked up
}

std::int16_t ColumnMaps::imeMode(int col) const
{
    const auto found = m_ime.find(col);
    return found == m_ime.end() ? std::int16_t(0) : found->second;
}

}  // namespace grids

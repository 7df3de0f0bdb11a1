// The groups of bar columns, written as the column count of each group separated by "|"
// ("5|5|2"), kept as the cumulative column ends (5, 10, 12).
#pragma once

#include "platform/com/HResult.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace keybar {

class FkColumnGroups {
public:
    // Up to this many columns in all, so that every end fits the 16-bit table.
    static constexpr int maxColumns = 32767;

    FkColumnGroups();  // "5|5|2"

    // Empty text: error 94; a character other than digits and "|", a leading "|", a group of 0
    // or more columns in all than maxColumns: error 93. Empty pieces between bars are skipped.
    static com::HRESULT parse(const QString &text, FkColumnGroups &groups);

    const QString &text() const { return m_text; }
    const std::vector<std::int16_t> &ends() const { return m_ends; }
    int groupCount() const { return static_cast<int>(m_ends.size()); }
    int columnTotal() const { return m_ends.empty() ? 0 : m_ends.back(); }

private:
    QString m_text;
    std::vector<std::int16_t> m_ends;
};

}  // namespace keybar

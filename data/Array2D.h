// A two-dimensional array of values sized by the reader that fills it: the name and value
// table of a row (pair first, then field) and the ranking table (row first, then column).
#pragma once

#include "core/Variant.h"

#include <algorithm>
#include <vector>

namespace data {

class Array2D {
public:
    Array2D() = default;
    // Indexes 0 to count1 - 1 and 0 to count2 - 1, every element Empty.
    Array2D(int count1, int count2)
        : m_count1(count1), m_count2(count2), m_values(size_t(count1) * size_t(count2)) {}
    // Taken over from values laid out as this array keeps them: the first index runs fastest.
    Array2D(int count1, int count2, std::vector<core::Variant> values)
        : m_count1(count1), m_count2(count2), m_values(std::move(values))
    {
        m_values.resize(size_t(count1) * size_t(count2));
    }

    // The values given back for refilling, the array left empty: a caller filling an array row
    // after row keeps its storage.
    std::vector<core::Variant> takeValues()
    {
        m_count1 = 0;
        m_count2 = 0;
        return std::move(m_values);
    }

    bool isEmpty() const { return m_values.empty(); }
    int count1() const { return m_count1; }
    int count2() const { return m_count2; }

    core::Variant &operator()(int i, int j) { return m_values[size_t(j) * size_t(m_count1) + size_t(i)]; }
    const core::Variant &operator()(int i, int j) const
    {
        return m_values[size_t(j) * size_t(m_count1) + size_t(i)];
    }

    // The second index runs the other way: (i, j) changes places with (i, count2 - 1 - j).
    void reverseIndex2()
    {
        for (int low = 0, high = m_count2 - 1; low < high; ++low, --high)
            std::swap_ranges(&(*this)(0, low), &(*this)(0, low) + m_count1, &(*this)(0, high));
    }

private:
    int m_count1 = 0;
    int m_count2 = 0;
    std::vector<core::Variant> m_values;
};

}  // namespace data

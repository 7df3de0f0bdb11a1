// The cells of a grid's rows, a fixed number to a row, carved from slabs that grow with the
// grid: a hundred thousand rows cost a few dozen heap blocks, not one each, and a deleted row's
// cells are kept, cleared, for the next row inserted. A row's values and the looks its cells
// set on their own are kept in two such stores, the second only for rows that have such a look:
// a value cell is then as small as its value, which a grid of many rows writes once each.
#pragma once

#include "core/Variant.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform::spread {

using StyleId = std::uint32_t;  // 0: nothing set at this level

struct Cell {
    core::Variant value;
};

template <class T>
class SlabStore {
public:
    explicit SlabStore(std::size_t width = 0) : m_width(width) {}

    std::size_t width() const { return m_width; }
    // width empty elements; nullptr when the width is 0.
    T *take();
    // A row's elements back: cleared and kept for the next take.
    void give(T *row);
    // Drops every slab, for when no row holds elements any more.
    void clear();

private:
    std::size_t m_width;
    std::vector<std::unique_ptr<T[]>> m_slabs;
    std::size_t m_slabRows = 0;  // rows the last slab holds
    std::size_t m_slabUsed = 0;  // rows taken from it so far
    std::vector<T *> m_free;
};

using CellStore = SlabStore<Cell>;
// The looks the cells of a row set on their own, 0 where a cell sets none.
using OwnStyleStore = SlabStore<StyleId>;

extern template class SlabStore<Cell>;
extern template class SlabStore<StyleId>;

}  // namespace platform::spread

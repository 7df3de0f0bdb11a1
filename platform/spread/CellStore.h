// The cells of a grid's rows, a fixed number to a row, carved from slabs that grow with the
// grid: a hundred thousand rows cost a few dozen heap blocks, not one each, and a deleted row's
// cells are kept, cleared, for the next row inserted.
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
    StyleId style = 0;
};

class CellStore {
public:
    explicit CellStore(std::size_t width = 0) : m_width(width) {}

    std::size_t width() const { return m_width; }
    // width empty cells; nullptr when the width is 0.
    Cell *take();
    // A row's cells back: cleared and kept for the next take.
    void give(Cell *cells);
    // Drops every slab, for when no row holds cells any more.
    void clear();

private:
    std::size_t m_width;
    std::vector<std::unique_ptr<Cell[]>> m_slabs;
    std::size_t m_slabRows = 0;  // rows the last slab holds
    std::size_t m_slabUsed = 0;  // rows taken from it so far
    std::vector<Cell *> m_free;
};

}  // namespace platform::spread

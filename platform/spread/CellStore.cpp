#include "platform/spread/CellStore.h"

#include <algorithm>
#include <memory>

namespace platform::spread {

namespace {

// A small grid takes a small slab; each next slab doubles, up to a size that keeps a slab well
// inside the heap's own blocks.
constexpr std::size_t kFirstSlabRows = 16;
constexpr std::size_t kMostSlabRows = 4096;

}  // namespace

template <class T>
T *SlabStore<T>::take()
{
    if (m_width == 0)
        return nullptr;
    if (!m_free.empty()) {
        T *row = m_free.back();
        m_free.pop_back();
        return row;
    }
    if (m_slabs.empty() || m_slabUsed == m_slabRows) {
        m_slabRows = m_slabs.empty() ? kFirstSlabRows : std::min(m_slabRows * 2, kMostSlabRows);
        m_slabs.push_back(std::make_unique<T[]>(m_slabRows * m_width));
        m_slabUsed = 0;
    }
    return m_slabs.back().get() + m_width * m_slabUsed++;
}

template <class T>
void SlabStore<T>::give(T *row)
{
    if (!row)
        return;
    // Each element ended and made anew: assigning an empty one costs several times as much for
    // a value, and a list drops every row of a reading at each keystroke.
    std::destroy_n(row, m_width);
    std::uninitialized_value_construct_n(row, m_width);
    m_free.push_back(row);
}

template <class T>
void SlabStore<T>::clear()
{
    m_free.clear();
    m_slabs.clear();
    m_slabRows = 0;
    m_slabUsed = 0;
}

template class SlabStore<Cell>;
template class SlabStore<StyleId>;

}  // namespace platform::spread

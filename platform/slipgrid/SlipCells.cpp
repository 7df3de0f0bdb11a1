/*
 * Keeps a band's cells in index order and finds them by name through two cached maps. A lookup
 * tries the caller's own spelling first, then the case-folded map, which is rebuilt when it no
 * longer agrees with the cells' names. The maps hold indexes, so code that adds, removes or copies
 * cells has to call forgetNames. Splitting and adding both go through insertAt, which reports the
 * new cell, and finish by renumbering TabIndex.
 */
#include "platform/slipgrid/SlipCells.h"

#include <algorithm>
#include <cmath>

namespace platform::slipgrid {

SlipCells::SlipCells(const SlipCells &other) { *this = other; }

// Makes new cells, so pointers into the old ones end here. cellsInserted is not copied: the target
// of an assignment keeps its own callback, and a copy-constructed collection starts with none.
SlipCells &SlipCells::operator=(const SlipCells &other)
{
    if (this == &other)
        return *this;
    m_cells.clear();
    for (const auto &cell : other.m_cells)
        m_cells.push_back(std::make_unique<SlipCell>(*cell));
    m_width = other.m_width;
    m_height = other.m_height;
    forgetNames();
    return *this;
}

void SlipCells::setWidth(int width)
{
    m_width = std::max(0, width);
    if (!m_cells.empty()) {
        QRect &last = m_cells.back()->rect;
        // When the new width ends left of this cell's start, the cell shrinks to 0 and keeps its
        // x; the cells before it are not touched.
        last.setWidth(std::max(0, m_width - last.x()));
    }
}

SlipCell *SlipCells::Item(int index)
{
    return index >= 0 && index < Count() ? m_cells[static_cast<std::size_t>(index)].get() : nullptr;
}

const SlipCell *SlipCells::Item(int index) const
{
    return index >= 0 && index < Count() ? m_cells[static_cast<std::size_t>(index)].get() : nullptr;
}

SlipCell *SlipCells::Item(const QString &name) { return Item(indexOf(name)); }

const SlipCell *SlipCells::Item(const QString &name) const { return Item(indexOf(name)); }

int SlipCells::indexOf(const QString &name) const
{
    // Callers ask for the same few names as they are written, row after row: a name seen
    // before is found without folding its case.
    if (const auto seen = m_spelled.constFind(name); seen != m_spelled.constEnd() && *seen < Count()) {
        const QString &cellName = m_cells[static_cast<std::size_t>(*seen)]->Name;
        if (cellName == name || cellName.compare(name, Qt::CaseInsensitive) == 0)
            return *seen;
    }
    const int index = foldedIndexOf(name);
    if (index >= 0) {
        // Bounds the map when callers use many spellings: with 10 cells it is emptied once it
        // holds more than 56 entries.
        if (m_spelled.size() > 4 * Count() + 16)
            m_spelled.clear();
        m_spelled.insert(name, index);
    }
    return index;
}

int SlipCells::foldedIndexOf(const QString &name) const
{
    const auto lookup = [this, &name]() -> int {
        const auto found = m_index.constFind(name.toCaseFolded());
        if (found == m_index.constEnd() || *found >= Count())
            return -1;
        // -2 means the entry is out of date because its cell was renamed, which leads straight to
        // a rebuild; -1 means no usable entry, which may still be a true miss.
        return m_cells[static_cast<std::size_t>(*found)]->Name.compare(name, Qt::CaseInsensitive) == 0 ? *found : -2;
    };
    int index = lookup();
    if (index >= 0)
        return index;
    // Callers ask again and again for names the layout has no cell for (a key kept in memory):
    // while every name is still the one the map was made from, a miss is a true one.
    if (index == -1 && namesAsIndexed())
        return -1;
    forgetNames();
    m_indexedNames.reserve(m_cells.size());
    for (const auto &cell : m_cells)
        m_indexedNames.push_back(cell->Name);
    // Runs from the last cell to the first because insert replaces an equal key: if cells 1 and 4
    // share a folded name, index 1 is the one that stays.
    for (int i = Count() - 1; i >= 0; --i)
        m_index.insert(m_cells[static_cast<std::size_t>(i)]->Name.toCaseFolded(), i);
    index = lookup();
    return index >= 0 ? index : -1;
}

bool SlipCells::namesAsIndexed() const
{
    if (m_indexedNames.size() != m_cells.size())
        return false;
    for (std::size_t i = 0; i < m_cells.size(); ++i) {
        if (m_cells[i]->Name != m_indexedNames[i])
            return false;
    }
    return true;
}

void SlipCells::forgetNames() const
{
    m_index.clear();
    m_spelled.clear();
    m_indexedNames.clear();
}

void SlipCells::SplitEven(int index, int count, int /*mode*/)
{
    SlipCell *cell = Item(index);
    if (!cell || count < 2)
        return;
    const QRect whole = cell->rect;
    // The division rounds down and the last piece takes the rest: a width of 100 in 3 parts gives
    // 33, 33 and 34.
    const int part = whole.width() / count;
    const SlipCell model = *cell;
    cell->rect.setWidth(part);
    for (int k = 1; k < count; ++k) {
        auto piece = std::make_unique<SlipCell>(model);
        piece->Name = freeName(model.Name + u'_' + QString::number(k + 1));
        const int left = whole.x() + k * part;
        const int width = k == count - 1 ? whole.x() + whole.width() - left : part;
        piece->rect = QRect(left, whole.y(), width, whole.height());
        insertAt(index + k, std::move(piece));
    }
    renumberTabIndex();
}

void SlipCells::SplitAt(int /*mode*/, int percent)
{
    // With a width of 200, 25 per cent gives x = 50, and a cell from 0 to 100 becomes two of 50.
    // Only the first visible cell in index order that spans x is split.
    const int x = static_cast<int>(std::lround(m_width * percent / 100.0));
    for (int i = 0; i < Count(); ++i) {
        SlipCell &cell = *m_cells[static_cast<std::size_t>(i)];
        if (!cell.visible || x <= cell.rect.x() || x >= cell.rect.x() + cell.rect.width())
            continue;
        auto piece = std::make_unique<SlipCell>(cell);
        piece->Name = freeName(cell.Name + QStringLiteral("_2"));
        piece->rect = QRect(x, cell.rect.y(), cell.rect.x() + cell.rect.width() - x, cell.rect.height());
        cell.rect.setWidth(x - cell.rect.x());
        insertAt(i + 1, std::move(piece));
        renumberTabIndex();
        return;
    }
}

void SlipCells::AddCell(int after, int /*row*/, int /*column*/, int width)
{
    // In an empty collection both limits are -1, so there is no anchor: the cell then starts at 0,
    // 0 and takes the band's height.
    after = std::clamp(after, -1, Count() - 1);
    width = std::max(0, width);
    const SlipCell *anchor = Item(after);
    auto cell = std::make_unique<SlipCell>();
    cell->Name = freeName(QStringLiteral("Cell") + QString::number(Count() + 1));
    const int left = anchor ? anchor->rect.x() + anchor->rect.width() : 0;
    const SlipCell *first = Item(0);
    const int top = anchor ? anchor->rect.y() : first ? first->rect.y() : 0;
    const int height = anchor ? anchor->rect.height() : first ? first->rect.height() : m_height;
    cell->rect = QRect(left, top, width, height);
    // Followers are those later in index order, wherever they lie. They must move before the
    // insertion, or the new cell would be shifted too.
    for (int i = after + 1; i < Count(); ++i)
        m_cells[static_cast<std::size_t>(i)]->rect.translate(width, 0);
    insertAt(after + 1, std::move(cell));
    m_width += width;
    renumberTabIndex();
}

void SlipCells::append(const SlipCell &cell)
{
    m_cells.push_back(std::make_unique<SlipCell>(cell));
    forgetNames();
}

void SlipCells::clear()
{
    m_cells.clear();
    forgetNames();
    m_width = 0;
    m_height = 0;
}

void SlipCells::insertAt(int index, std::unique_ptr<SlipCell> cell)
{
    m_cells.insert(m_cells.begin() + index, std::move(cell));
    // The maps are dropped before the callback, so a receiver that looks up names gets the new
    // indexes. TabIndex is still the old numbering at that moment.
    forgetNames();
    if (cellsInserted)
        cellsInserted(index, 1);
}

void SlipCells::renumberTabIndex()
{
    for (int i = 0; i < Count(); ++i)
        m_cells[static_cast<std::size_t>(i)]->TabIndex = i;
}

// If "Cell3" is taken, in whatever case, "Cell3.2" is tried, then "Cell3.3", until a name is
// unused.
QString SlipCells::freeName(const QString &base) const
{
    QString name = base;
    for (int n = 2; indexOf(name) >= 0; ++n)
        name = base + u'.' + QString::number(n);
    return name;
}

}  // namespace platform::slipgrid

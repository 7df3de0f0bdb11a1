// A collection of slip cells (the record area or row band, the title band, the printed-only
// cells) with the band's size. Items are found by index or by name without regard to case.
// Splitting and adding cells renumber TabIndex in index order, as generated columns expect.
#pragma once

#include "platform/slipgrid/SlipCell.h"

#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace platform::slipgrid {

class SlipCells {
public:
    SlipCells() = default;
    SlipCells(const SlipCells &other);
    SlipCells &operator=(const SlipCells &other);

    int Count() const { return static_cast<int>(m_cells.size()); }
    // Setting the width stretches (or shrinks) the last cell so that it ends there.
    int Width() const { return m_width; }
    void setWidth(int width);
    int Height() const { return m_height; }
    void setHeight(int height) { m_height = height; }

    // Null for an index out of range or an unknown name.
    SlipCell *Item(int index);
    const SlipCell *Item(int index) const;
    SlipCell *Item(const QString &name);
    const SlipCell *Item(const QString &name) const;
    int indexOf(const QString &name) const;  // -1 when unknown

    // Item index becomes count cells of equal width (the last takes what is left over). The
    // first keeps the name; the others are named after it with "_2", "_3", ... added.
    void SplitEven(int index, int count, int mode);
    // Splits the cell that spans percent per cent of Width; nothing when that is an edge.
    void SplitAt(int mode, int percent);
    // A cell of the given width after item after (before item 0 when after is -1), its
    // followers moved right by that width.
    void AddCell(int after, int row, int column, int width);

    // Loading: cells and band size as the template gives them, no cell stretched.
    void append(const SlipCell &cell);
    void setBandSize(int width, int height)
    {
        m_width = width;
        m_height = height;
    }
    void clear();

    // Told the index and count of cells inserted, so that row values can follow.
    std::function<void(int index, int count)> cellsInserted;

private:
    void insertAt(int index, std::unique_ptr<SlipCell> cell);
    void renumberTabIndex();
    QString freeName(const QString &base) const;
    int foldedIndexOf(const QString &name) const;
    bool namesAsIndexed() const;
    void forgetNames() const;

    std::vector<std::unique_ptr<SlipCell>> m_cells;
    int m_width = 0;
    int m_height = 0;
    // Case-folded name to index; checked on every hit, since names can be set from outside.
    mutable QHash<QString, int> m_index;
    // Each cell's name when the map was made, to tell a true miss from a renamed cell.
    mutable std::vector<QString> m_indexedNames;
    // Names as callers spelled them to the index found for them; checked on every hit too.
    mutable QHash<QString, int> m_spelled;
};

}  // namespace platform::slipgrid

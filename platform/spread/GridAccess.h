// What the program asks of a spreadsheet grid when it fills one: its size, the text or value of
// cells and blocks, column captions, and the redraw switch. Columns and rows count from 1; row 0
// holds the column captions. The grid control implements it; the data readers and the views
// fill grids through it without knowing the control.
#pragma once

#include "platform/spread/CellStore.h"

#include "core/Convert.h"
#include "core/Variant.h"

#include <QString>

#include <algorithm>
#include <functional>
#include <span>
#include <vector>

namespace platform::spread {

class GridAccess {
public:
    virtual ~GridAccess() = default;

    // Setting a count adds or drops columns or rows at the end.
    virtual int maxCols() const = 0;
    virtual void setMaxCols(int cols) = 0;
    virtual int maxRows() const = 0;
    virtual void setMaxRows(int rows) = 0;

    virtual void setText(int col, int row, const QString &text) = 0;
    virtual void setValue(int col, int row, const core::Variant &value) = 0;
    // The cell as setText of the value's text (CStr) leaves it; a grid may skip writing and
    // reading the text where the value tells it what the text would read as.
    virtual void setValueAsText(int col, int row, const core::Variant &value) { setText(col, row, core::CStr(value)); }
    // The block of cols columns and rows rows from (col, row), each cell as setValueAsText of its
    // value leaves it. value(r, cells) writes row r's values (r counts from 0 in the block) into
    // cells[0..cols), the cells the grid keeps where it can: each value goes straight from where
    // the caller holds it into its cell, with no value in between, and a grid works out what its
    // columns take once for the block.
    using BlockRow = std::function<void(int r, std::span<Cell> cells)>;
    virtual void setRowsAsText(int col, int row, int cols, int rows, const BlockRow &value)
    {
        std::vector<Cell> cells(size_t(std::max(0, cols)));
        for (int r = 0; r < rows; ++r) {
            value(r, cells);
            for (int c = 0; c < cols; ++c)
                setValueAsText(col + c, row + r, cells[size_t(c)].value);
        }
    }
    // Fills the block that starts at (col, row) from text: cells separated by TAB, rows by CR LF.
    virtual void setBlockText(int col, int row, const QString &text) = 0;
    virtual void setColumnHeader(int col, const QString &caption) = 0;

    // Off while many cells change, so that the grid paints once at the end.
    virtual bool redraw() const = 0;
    virtual void setRedraw(bool on) = 0;
};

// Redraw off for the lifetime of the scope and on again on every path out, as every bulk
// change of a grid leaves it.
class RedrawOff {
public:
    explicit RedrawOff(GridAccess &grid) : m_grid(grid) { m_grid.setRedraw(false); }
    ~RedrawOff() { m_grid.setRedraw(true); }
    RedrawOff(const RedrawOff &) = delete;
    RedrawOff &operator=(const RedrawOff &) = delete;

private:
    GridAccess &m_grid;
};

}  // namespace platform::spread

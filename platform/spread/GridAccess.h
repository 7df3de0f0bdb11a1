// What the program asks of a spreadsheet grid when it fills one: its size, the text or value of
// cells and blocks, column captions, and the redraw switch. Columns and rows count from 1; row 0
// holds the column captions. The grid control implements it; the data readers and the views
// fill grids through it without knowing the control.
#pragma once

#include "core/Convert.h"
#include "core/Variant.h"

#include <QString>

#include <span>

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
    // The block of cols columns from (col, row), values row after row, each cell as
    // setValueAsText leaves it; a grid may work out what its columns take once for the block,
    // and may keep a value by moving it out of values.
    virtual void setValuesAsText(int col, int row, int cols, std::span<core::Variant> values)
    {
        for (size_t i = 0; cols > 0 && i < values.size(); ++i)
            setValueAsText(col + int(i % size_t(cols)), row + int(i / size_t(cols)), values[i]);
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

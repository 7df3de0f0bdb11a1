// A grid's columns fitted to its window, as the editable table and the search list fit theirs:
// the long text columns share what the window leaves after the other columns (check boxes,
// numbers, dates, short texts, the row state), so that a common screen shows every column of a
// table without scrolling sideways.
#pragma once

#include <vector>

namespace platform::spread {
class SpreadGrid;
}

namespace grids {

struct FitColumn {
    int pixels = 0;
    int minimum = 0;  // a flexible column is never made narrower than this
    bool flexible = false;
};

// The widths that fit `room` pixels. Columns that fit already keep their widths, and a column
// never grows. Otherwise each flexible column gets a share of what the fixed ones leave, in
// proportion to its width, but never less than its minimum: when even the minimums do not
// fit, the table scrolls.
std::vector<int> fitColumns(const std::vector<FitColumn> &columns, int room);

// Fits the grid's visible text columns to its width, starting from `design` (a width for each
// column from 1, in grid characters), and returns the widths the grid then shows, column 1
// first. The fit is the screen's: each column keeps its own width for print.
std::vector<double> fitTextColumns(platform::spread::SpreadGrid &grid, const std::vector<double> &design);

// The grid's column widths, column 1 first.
std::vector<double> columnWidths(const platform::spread::SpreadGrid &grid);

// One view's fit: from its set-up (start) the grid is fitted at each resize (apply) until a
// stored layout is applied (stop) or the user sets a width of their own, which apply finds
// changed since its last fit.
class WindowFit {
public:
    // The widths the set-up gave are the design; fitting is on.
    void start(const platform::spread::SpreadGrid &grid);
    void stop() { m_on = false; }
    void apply(platform::spread::SpreadGrid &grid);
    bool on() const { return m_on; }

private:
    std::vector<double> m_design;
    std::vector<double> m_fitted;
    bool m_on = false;
};

}  // namespace grids

#include "grids/ColumnFit.h"

#include "platform/spread/SpreadGrid.h"
#include "platform/spread/SpreadHeader.h"
#include "platform/spread/SpreadView.h"

#include "core/Codepage.h"

#include <QStyle>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace grids {

namespace spread = platform::spread;

namespace {

// A text column keeps room for about five full-width characters, or its caption. One no wider
// than a telephone number or a postcode keeps its width: cut, it would say nothing.
constexpr double kTextMinimum = 10;
constexpr double kShortText = 20;

// The width of the caption's longest line, in grid characters: a full-width character takes two.
double captionWidth(const QString &caption)
{
    double widest = 0;
    for (const QString &line : caption.split(u'\n'))
        widest = std::max(widest, double(core::cp932::byteLength(line)));
    return widest + 1;
}

// What the columns may take of the grid's width: its frame, row headers and the vertical scroll
// bar (a table of many rows has one) are not theirs.
int columnRoom(spread::SpreadGrid &grid)
{
    const int rowHeaders = grid.rowHeaderCols() > 0 ? spread::widthToPixels(grid.colWidth(0), &grid) : 0;
    const int scrollBar = grid.view().style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &grid.view());
    return grid.width() - 2 * grid.view().frameWidth() - rowHeaders - scrollBar;
}

}  // namespace

std::vector<int> fitColumns(const std::vector<FitColumn> &columns, int room)
{
    std::vector<int> widths;
    for (const FitColumn &column : columns)
        widths.push_back(column.pixels);
    if (std::accumulate(widths.begin(), widths.end(), 0) <= room)
        return widths;
    // Columns whose share falls below their minimum are held there, and the others share again.
    std::vector<bool> held(columns.size(), false);
    for (;;) {
        int share = room;
        int weight = 0;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (!columns[i].flexible)
                share -= columns[i].pixels;
            else if (held[i])
                share -= columns[i].minimum;
            else
                weight += columns[i].pixels;
        }
        if (weight == 0)
            break;
        bool heldMore = false;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (!columns[i].flexible || held[i])
                continue;
            const int width = int(std::floor(double(std::max(share, 0)) * columns[i].pixels / weight));
            if (width < columns[i].minimum) {
                held[i] = true;
                heldMore = true;
            }
            widths[i] = std::max(width, columns[i].minimum);
        }
        if (!heldMore)
            break;
    }
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (held[i])
            widths[i] = columns[i].minimum;
    }
    return widths;
}

std::vector<double> fitTextColumns(spread::SpreadGrid &grid, const std::vector<double> &design)
{
    std::vector<FitColumn> columns;
    std::vector<int> shown;
    for (int col = 1; col <= grid.maxCols() && col <= int(design.size()); ++col) {
        if (grid.colHidden(col) || design[col - 1] <= 0)
            continue;
        const double width = design[col - 1];
        const bool text = grid.columnStyle(col).type.value_or(spread::CellType::Edit) == spread::CellType::Edit &&
                          width > kShortText;
        const double minimum = std::min(width, std::max(kTextMinimum, captionWidth(grid.headerText(col, 0))));
        columns.push_back({spread::widthToPixels(width, &grid), spread::widthToPixels(minimum, &grid), text});
        shown.push_back(col);
    }
    const std::vector<int> fitted = fitColumns(columns, columnRoom(grid));
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const int col = shown[i];
        grid.fitColWidth(col, fitted[i] == columns[i].pixels ? design[col - 1] : spread::pixelsToWidth(fitted[i], &grid));
    }
    return columnWidths(grid);
}

void WindowFit::start(const spread::SpreadGrid &grid)
{
    m_design = columnWidths(grid);
    m_fitted.clear();
    m_on = true;
}

void WindowFit::apply(spread::SpreadGrid &grid)
{
    if (!m_on)
        return;
    if (!m_fitted.empty() && columnWidths(grid) != m_fitted) {
        m_on = false;
        return;
    }
    m_fitted = fitTextColumns(grid, m_design);
}

std::vector<double> columnWidths(const spread::SpreadGrid &grid)
{
    std::vector<double> widths;
    for (int col = 1; col <= grid.maxCols(); ++col)
        widths.push_back(grid.colWidth(col));
    return widths;
}

}  // namespace grids

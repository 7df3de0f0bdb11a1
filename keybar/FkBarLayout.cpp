/*
 * Works out where the buttons of a bar lie inside its client rectangle and which button a point
 * falls on. ComputeButtonSize derives one common width and height from the bar's metrics and
 * stores them; drawing and hit testing both build on that size through rectOf, so it has to be
 * computed first, and again when the area or the metrics change. Buttons are numbered row by row
 * from 0, and the column groups repeat in each row.
 */
#include "keybar/FkBarLayout.h"

#include <algorithm>
#include <limits>

namespace keybar {

namespace {

// Far-off buttons of a huge layout are computed wide and cut back to the largest coordinate.
int clampCoordinate(long long value)
{
    return static_cast<int>(std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The group index grows at each column that equals the current group end, never past the count:
// with group ends 5, 10, 12, columns 0-4 are in group 0, 5-9 in group 1 and 10-11 in group 2.
void advanceGroup(const std::vector<std::int16_t> &ends, int column, int &group)
{
    if (group < static_cast<int>(ends.size()) && column == ends[static_cast<std::size_t>(group)])
        ++group;
}

}  // namespace

FkRect FkBarLayout::area(const FkRect &client) const
{
    FkRect inside = client;
    // FkMinimumBarHeight counts the same 2 or 1 pixels per side, so the two must change together.
    if (m_metrics.barBorderStyle() == fkFixedSingle)
        inside.shrink(m_metrics.appearance() == fkFrame ? 2 : 1);
    return inside;
}

void FkBarLayout::ComputeButtonSize(const FkRect &area)
{
    const long long columns = m_metrics.columnTotal();
    const long long groups = static_cast<long long>(m_metrics.groupEnds().size());
    const long long rows = m_metrics.rows();
    const FkBarMetrics::Margins margins = m_metrics.margins();
    const FkBarMetrics::Spacings spacings = m_metrics.spacings();
    const FkBarMetrics::ButtonSize fixed = m_metrics.buttonSize();

    // Gaps inside groups and gaps between them are counted apart. Twelve columns in 3 groups, with
    // spacings 2 and 10 and margins of 3, need 9 * 2 + 2 * 10 + 6 = 44; an area 400 wide then
    // gives (400 - 44) / 12 = 29 per button.
    const long long gapsAcross = (columns - groups) * spacings.column + (groups - 1) * spacings.group
        + margins.right + margins.left;
    const long long gapsDown = (rows - 1) * spacings.row + margins.bottom + margins.top;

    // The remainder of the division stays as empty space at the right and bottom.
    const auto fit = [](long long room, long long count, long long gaps) {
        return room < count + gaps || count <= 0 ? 0 : (room - gaps) / count;
    };
    const long long width = fixed.width != 0 ? fixed.width : fit(area.width(), columns, gapsAcross);
    const long long height = fixed.height != 0 ? fixed.height : fit(area.height(), rows, gapsDown);
    // The floor of 2 also replaces the 0 that fit returns when there is no room, so a computed
    // size is never the 0 that HitTestButton takes as no size.
    m_buttonWidth = clampCoordinate(std::max(width, 2LL));
    m_buttonHeight = clampCoordinate(std::max(height, 2LL));
}

FkRect FkBarLayout::rectOf(const FkRect &area, int row, int column, int group, bool whole) const
{
    const FkBarMetrics::Margins margins = m_metrics.margins();
    const FkBarMetrics::Spacings spacings = m_metrics.spacings();
    // Each group boundary passed swaps one column gap for a group gap. With width 29 and spacings
    // 2 and 10, column 5 in group 1 starts 5 * 31 + 8 = 163 after the margin.
    const long long left = static_cast<long long>(area.left) + margins.left
        + static_cast<long long>(column) * (static_cast<long long>(m_buttonWidth) + spacings.column)
        + static_cast<long long>(group) * (static_cast<long long>(spacings.group) - spacings.column);
    const long long top = static_cast<long long>(area.top) + margins.top
        + static_cast<long long>(row) * (static_cast<long long>(m_buttonHeight) + spacings.row);
    FkRect rect{clampCoordinate(left), clampCoordinate(top), clampCoordinate(left + m_buttonWidth),
                clampCoordinate(top + m_buttonHeight)};
    rect.right = std::min(rect.right, area.right);
    rect.bottom = std::min(rect.bottom, area.bottom);
    // A button wholly past the edge shrinks to an empty rectangle instead of one whose right lies
    // before its left. The hit test passes false, because it compares the real left and top with
    // the point.
    if (whole) {
        rect.left = std::min(rect.left, area.right);
        rect.top = std::min(rect.top, area.bottom);
    }
    return rect;
}

void FkBarLayout::forEachButton(const FkRect &area, const std::function<void(int, const FkRect &)> &visit) const
{
    const std::vector<std::int16_t> ends = m_metrics.groupEnds();
    const int columns = m_metrics.columnTotal();
    const int rows = m_metrics.rows();
    for (int row = 0; row < rows; ++row) {
        int group = 0;
        for (int column = 0; column < columns; ++column) {
            advanceGroup(ends, column, group);
            visit(row * columns + column, rectOf(area, row, column, group, true));
        }
    }
}

std::optional<FkBarLayout::Hit> FkBarLayout::HitTestButton(const FkRect &client, QPoint point) const
{
    if (m_buttonWidth == 0 || m_buttonHeight == 0)
        return std::nullopt;
    const FkRect inside = area(client);
    const std::vector<std::int16_t> ends = m_metrics.groupEnds();
    const int columns = m_metrics.columnTotal();
    const int rows = m_metrics.rows();
    // Rows and columns only move right and down, so the scan stops at the first one past the point.
    for (int row = 0; row < rows; ++row) {
        // A row's top does not depend on the column, so column 0 stands for the whole row.
        if (rectOf(inside, row, 0, 0, false).top > point.y())
            break;
        int group = 0;
        for (int column = 0; column < columns; ++column) {
            advanceGroup(ends, column, group);
            const FkRect rect = rectOf(inside, row, column, group, false);
            if (rect.left > point.x())
                break;
            if (rect.contains(point))
                return Hit{row * columns + column, rect};
        }
    }
    return std::nullopt;
}

}  // namespace keybar

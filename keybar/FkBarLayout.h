// Where the bar's buttons lie: the client area is divided into rows, column groups and columns
// from the control's layout properties, and a client point is mapped back to a button. Buttons
// are numbered from 0 row by row: position = row x column total + column.
#pragma once

#include "keybar/FkBarMetrics.h"
#include "keybar/FkRect.h"

#include <functional>
#include <optional>

namespace keybar {

class FkBarLayout {
public:
    struct Hit {
        int position;
        FkRect rect;  // right and bottom cut back to the area
    };

    explicit FkBarLayout(const FkBarMetrics &metrics) : m_metrics(metrics) {}

    // The client rectangle less the bar's border.
    FkRect area(const FkRect &client) const;

    // The effective button size for an area; kept for the hit test until the next call. Until
    // the first call it is 0 x 0 and no point hits a button.
    void ComputeButtonSize(const FkRect &area);
    int buttonWidth() const { return m_buttonWidth; }
    int buttonHeight() const { return m_buttonHeight; }

    // Every button in position order with its rectangle cut back to the area on all sides, so
    // that a button wholly outside the area comes out empty.
    void forEachButton(const FkRect &area, const std::function<void(int position, const FkRect &rect)> &visit) const;

    // The first button, row by row and left to right, whose rectangle holds the point (left and
    // top edges inside, right and bottom edges outside).
    std::optional<Hit> HitTestButton(const FkRect &client, QPoint point) const;

private:
    // Right and bottom are always cut back to the area; with `whole` left and top too.
    FkRect rectOf(const FkRect &area, int row, int column, int group, bool whole) const;

    const FkBarMetrics &m_metrics;
    int m_buttonWidth = 0;
    int m_buttonHeight = 0;
};

}  // namespace keybar

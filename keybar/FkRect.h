// A rectangle as the bar's layout and painting arithmetic uses it: left and top inside, right and
// bottom just outside, so that width = right - left. QRect's inclusive right() and bottom() would
// put an off-by-one into every formula.
#pragma once

#include <QPoint>
#include <QRect>

namespace keybar {

struct FkRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    static FkRect fromQRect(const QRect &r) { return {r.x(), r.y(), r.x() + r.width(), r.y() + r.height()}; }
    QRect toQRect() const { return QRect(left, top, width(), height()); }

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool isEmpty() const { return right <= left || bottom <= top; }
    bool contains(QPoint p) const { return p.x() >= left && p.x() < right && p.y() >= top && p.y() < bottom; }

    void shrink(int by)
    {
        left += by;
        top += by;
        right -= by;
        bottom -= by;
    }
    void moveBy(int dx, int dy)
    {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
    }

    friend bool operator==(const FkRect &, const FkRect &) = default;
};

}  // namespace keybar

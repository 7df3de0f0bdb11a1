/*
 * Keeps top-level windows inside the screen's work area. keepFrameInWorkArea() attaches a
 * FrameKeeper, an event filter that calls fitFrameIntoWorkArea() on showing and on each change of
 * frame margins; that function takes its target from fitInto() and applies it to the window.
 */
#include "platform/win/WorkArea.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace platform::win {
namespace {

QMargins frameMargins(const QWidget &window)
{
    const QRect outer = window.frameGeometry();
    const QRect inner = window.geometry();
    // QRect's right and bottom lie one pixel inside the true edge, but for both rectangles alike,
    // so the differences are exact.
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

// Fits the window on showing and when its frame changes size; remembers the frame it fitted.
class FrameKeeper final : public QObject {
public:
    static constexpr const char *kName = "frameKeeper";

    // The window is the parent and deletes the keeper, so the reference to it stays valid.
    FrameKeeper(QWidget &window, bool shrink) : QObject(&window), m_window(window), m_shrink(shrink)
    {
        setObjectName(QLatin1String(kName));
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != &m_window)
            return false;
        switch (event->type()) {
        case QEvent::Show:
            fit();
            break;
        case QEvent::Move:
        case QEvent::Resize:
            // A user's move or resize leaves the margins equal and passes by.
            if (frameMargins(m_window) != m_margins)
                fit();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void fit()
    {
        // Stored before fitting, because the fit itself moves and resizes the window and so comes
        // back into eventFilter(); equal margins end it there.
        m_margins = frameMargins(m_window);
        fitFrameIntoWorkArea(m_window, m_shrink);
    }

    QWidget &m_window;
    const bool m_shrink;
    QMargins m_margins;
};

}  // namespace

QRect workArea(const QWidget *widget)
{
    const QScreen *screen = widget && widget->screen() ? widget->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QRect fitInto(const QRect &outer, const QRect &area)
{
    const int width = std::min(outer.width(), area.width());
    const int height = std::min(outer.height(), area.height());
    // The width is cut first, so the upper bound is never below the lower, as std::clamp requires.
    // In an area from 0 to 1000, a window 300 wide at 900 goes to 700.
    const int left = std::clamp(outer.left(), area.left(), area.left() + area.width() - width);
    const int top = std::clamp(outer.top(), area.top(), area.top() + area.height() - height);
    return {left, top, width, height};
}

void fitFrameIntoWorkArea(QWidget &window, bool shrink)
{
    if (!window.isWindow() || window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    const QRect area = workArea(&window);
    const QRect outer = window.frameGeometry();
    if (area.isEmpty() || area.contains(outer))
        return;
    QRect fitted = fitInto(outer, area);
    // A window larger than the area keeps its size and starts at the area's top left corner.
    if (!shrink)
        fitted.setSize(outer.size());
    const QMargins frame = frameMargins(window);
    // resize() takes the size without the frame, while move() places the frame's corner.
    const QSize inner(fitted.width() - frame.left() - frame.right(), fitted.height() - frame.top() - frame.bottom());
    if (shrink && inner != window.size())
        window.resize(inner.expandedTo(window.minimumSize()));
    window.move(fitted.topLeft());
}

void keepFrameInWorkArea(QWidget &window, bool shrink)
{
    // One keeper per window, found by its object name; a second would repeat every fit.
    if (!window.findChild<QObject *>(QLatin1String(FrameKeeper::kName), Qt::FindDirectChildrenOnly))
        new FrameKeeper(window, shrink);
    if (window.isVisible())
        fitFrameIntoWorkArea(window, shrink);
}

}  // namespace platform::win

/*
 * Checks a stored rectangle before touching the window, then sizes its client area, moves its
 * frame and fits it to the work area.
 */
#include "shell/StoredFrame.h"

#include "shell/TwipsGeometry.h"

#include "platform/win/WorkArea.h"

#include <QWidget>

#include <cmath>

namespace shell {

bool placeStoredFrame(QWidget &window, const QRectF &stored, StoredSize size)
{
    const auto usable = [](double twips) { return std::isfinite(twips) && twips > 0; };
    if (!usable(stored.width()) || !usable(stored.height()) || !std::isfinite(stored.left())
        || !std::isfinite(stored.top()))
        return false;
    QSizeF inner = stored.size();
    // Resizing counts the client area, so the frame's share comes off: 6000 stored with 120 of
    // frame leaves 5880.
    if (size == StoredSize::Outer)
        inner -= QSizeF(frameGeometryTwips(window).size() - geometryTwips(window).size());
    resizeTwips(window, inner.width(), inner.height());
    moveFrameTwips(window, stored.left(), stored.top());
    platform::win::keepFrameInWorkArea(window, true);
    return true;
}

}  // namespace shell

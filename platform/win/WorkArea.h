// The screen's work area (the screen less the desktop's panels) and keeping top-level windows,
// frame and title bar included, inside it. A window manager tells a window its frame only after
// the window is shown, so a place computed before that leaves the frame out: the fit is made
// again whenever the frame becomes known.
#pragma once

#include <QMargins>
#include <QRect>

class QWidget;

namespace platform::win {

// The work area of the widget's screen (the primary screen without one), in pixels.
QRect workArea(const QWidget *widget = nullptr);

// The outer rectangle moved into the area, and cut to the area's size where it is larger.
QRect fitInto(const QRect &outer, const QRect &area);

// Moves a top-level window so that its outer rectangle lies inside the work area; with
// `shrink` a window larger than the area is made smaller, otherwise only moved. A maximised
// or full-screen window is left alone.
void fitFrameIntoWorkArea(QWidget &window, bool shrink);

// From now on the window is fitted when it is shown and whenever the window manager gives it
// a frame of another size; a move or resize by the user is left as it is.
void keepFrameInWorkArea(QWidget &window, bool shrink);

}  // namespace platform::win

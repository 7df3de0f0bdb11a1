// The placing of the windows, in twips: the job panel on the main window's left, the current
// business window (or the start window) filling the rest, small windows centred on the main
// window, sub-windows over the current window and pop-up dialogs kept inside the work area.
#pragma once

class QWidget;

namespace Sys {

// Lays the main window's children out again:
// 0 the current window (when a job is current) right of the panel;
// 1 the start window right of the panel;
// 2 the panel on the left, full height;
// 3 the panel's height, then 0, then 1, then the start window's title;
// 4 as 3, with the panel's contents laid out again while it is shown.
void syFrmJbPs(int mode);

// Places a business window right of the panel and shows its "業務(&S)" menu exactly when the
// panel is hidden. Nothing while no job is current (the start window is placed by mode 1).
void syFmMove(QWidget &window);

// The panel width; the caller lays the windows out again itself.
void syJbPnWd(double width);

// Centres a window on the main window (outer rectangles, size unchanged).
void syCntrFm(QWidget &window);

// Where a sub-window covering the current window goes: below the main window's title and
// menu, with the current window's size (screen twips).
void sySbWinPos(int &left, int &top, int &width, int &height);

// Opens a pop-up dialog below the point x, y (screen twips) plus the cell height, at the mouse
// pointer when all three are 0, moved into the work area; x and y come back as placed.
void sySbFmPos(QWidget &window, int &y, int &x, int &cellHeight);

}  // namespace Sys

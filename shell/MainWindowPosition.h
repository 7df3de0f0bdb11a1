// The main window's position from one run to the next: kept by the preference service in twips,
// restored at start-up inside the screen's work area and offered for keeping at the end of the
// work. Left and top are the outer corner; width and height the inner size, so that a restored
// window has the same size whatever frame the desktop draws around it.
#pragma once

#include <QRect>

#include <cstdint>

class QWidget;

namespace shell {

struct WindowPosition {
    float left = 0, top = 0, width = 0, height = 0;
    float panelWidth = 0;
    bool panelShown = false;
    std::int16_t state = 0;  // 2 maximised
};

// The saved position; false when none was saved or it is not valid.
bool readSavedPosition(WindowPosition &saved);

// Moves a saved rectangle onto the work area (both in twips): a left or top edge outside it
// comes to its edge; a window reaching past its width (compared with the left edge at 0) or
// height starts at its edge and is cut to its size.
QRect clampToWorkArea(const QRect &window, const QRect &workArea);

// Places the main window from the saved position (maximised when it was), or over the whole
// work area, and sets the panel's width and whether it shows: the saved ones, or none and shown.
void restorePosition(QWidget &main);

// Asks whether to keep the main window's present position for the next start, when it differs
// from the saved one or none is saved; a window still maximised as saved is not asked about.
void offerToKeepPosition(const QWidget &main);

}  // namespace shell

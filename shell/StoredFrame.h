// A top-level window placed from the place and size a stored layout gives. A stored layout may be
// damaged, or written on a larger or a second screen: an unusable size leaves the window as its
// design made it, and whatever is applied ends inside the screen's work area.
#pragma once

#include <QRectF>

class QWidget;

namespace shell {

// Whether a stored width and height count the window's frame (outer) or only its client area.
enum class StoredSize { Inner, Outer };

// Moves the window's frame to the stored top-left and sizes it (screen twips), then keeps it in the
// work area, now and when shown. False, with the window untouched, when the size is not a positive
// number (an unreadable layout reads as 0): the caller then lays the window out by its design.
bool placeStoredFrame(QWidget &window, const QRectF &stored, StoredSize size);

}  // namespace shell

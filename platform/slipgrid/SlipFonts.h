// The fonts that templates name, as they appear on this system: the Japanese gothic faces
// of the original platform are looked up as the Noto CJK faces (a local stand-in, to be
// replaced by the program-wide substitution once there is one).
#pragma once

#include <QFont>
#include <QString>

namespace platform::slipgrid {

// The font of a template ("" gives the default proportional gothic), at the size in points.
QFont slipFont(const QString &family, double points);

}  // namespace platform::slipgrid

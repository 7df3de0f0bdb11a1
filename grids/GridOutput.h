// The print preview and export window of a grid view's "印刷" and "Export", through the windows
// the program installed; without them the user is told so.
#pragma once

#include <QString>

namespace platform::spread {
class SpreadGrid;
}

namespace grids {

void printThroughDialogs(platform::spread::SpreadGrid &grid, const QString &caption);
void exportThroughDialogs(platform::spread::SpreadGrid &grid, const QString &kind);

}  // namespace grids

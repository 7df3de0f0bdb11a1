// What the header and the detail rows share when they save: the stored values a written row
// takes, and the caption of a field in a caption list.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace platform::slipgrid {
class SlipGrid;
}

namespace slip {

class zDnp;

// The stored values of a written row take its current values: an empty date becomes Empty and an
// empty flag 0. Memory columns and fields without a cell are passed over: the cells of the
// fields are found once for a save (of the header, or of many rows).
struct StoredCell {
    enum class Empty { AsIs, Cleared, Zero };  // how an empty text is stored
    int index = -1;
    Empty empty = Empty::AsIs;
};
std::vector<StoredCell> storedCellsOf(const platform::slipgrid::SlipGrid &grid, const zDnp &logic, const QStringList &fields);
void takeStoredValues(platform::slipgrid::SlipGrid &grid, const std::vector<StoredCell> &cells, int row);

// The caption of a field in a caption list of name<caption> items; empty when it has none.
QString captionIn(const QString &captions, const QString &field);

}  // namespace slip

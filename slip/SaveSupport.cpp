/*
 * Brings the stored values of written rows in line with the current ones, and picks a field's
 * caption out of a packed text. storedCellsOf resolves field names to cell indexes and settles
 * once how an empty text is stored; takeStoredValues then applies that to one row per call. The
 * indexes hold only for the grid they came from, and only while its cells keep their order.
 */
#include "slip/SaveSupport.h"

#include "slip/ValueCompare.h"
#include "slip/zDnp.h"

#include "data/zClt.h"

#include "platform/slipgrid/SlipGrid.h"

#include "core/Convert.h"

namespace slip {

std::vector<StoredCell> storedCellsOf(const platform::slipgrid::SlipGrid &grid, const zDnp &logic, const QStringList &fields)
{
    zClt &clt = zClt::instance();
    std::vector<StoredCell> cells;
    for (const QString &item : fields) {
        // The first character of a field item is not part of the cell's name.
        const QString name = item.mid(1);
        if (logic.bMemCL(name))
            continue;
        const int index = grid.Cells().indexOf(name);
        if (index < 0)
            continue;
        const QString prefix = clt.ksPfx(name);
        cells.push_back({index, prefix == u"dy"   ? StoredCell::Empty::Cleared
                                : prefix == u"bo" ? StoredCell::Empty::Zero
                                                  : StoredCell::Empty::AsIs});
    }
    return cells;
}

void takeStoredValues(platform::slipgrid::SlipGrid &grid, const std::vector<StoredCell> &cells, int row)
{
    for (const StoredCell &cell : cells) {
        // Writing a stored value leaves the current one where it is.
        const core::Variant &current = grid.cellValueRef(cell.index, row);
        if (!valuesDiffer(grid.cellStoredValueRef(cell.index, row), current))
            continue;
        // A null value does not count as empty text: it is stored as it is, even in a "dy" or "bo"
        // cell.
        const bool emptyText = cell.empty != StoredCell::Empty::AsIs && !current.isNull() && core::CStr(current).isEmpty();
        if (!emptyText)
            grid.setCellStoredValue(cell.index, row, current);
        else if (cell.empty == StoredCell::Empty::Cleared)
            grid.setCellStoredValue(cell.index, row, core::Variant());
        else
            grid.setCellStoredValue(cell.index, row, core::Variant(std::int16_t(0)));
    }
}

QString captionIn(const QString &captions, const QString &field)
{
    // A whole item only: one name may begin another.
    const QString key = field + u'<';
    // In "a<X>ba<Y>" the field "ba" is found through ">ba<" at 3, so the item starts at 4, its
    // caption at 7, and the result is "Y". The first item has no ">" before it and needs its own
    // test.
    qsizetype at = -1;
    if (captions.startsWith(key))
        at = 0;
    else if (const qsizetype inner = captions.indexOf(u'>' + key); inner >= 0)
        at = inner + 1;
    if (at < 0)
        return QString();
    const qsizetype from = at + key.size();
    return captions.mid(from, captions.indexOf(u'>', from) - from);
}

}  // namespace slip

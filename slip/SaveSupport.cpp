#include "slip/SaveSupport.h"

#include "slip/ValueCompare.h"
#include "slip/zDnp.h"

#include "data/zClt.h"

#include "platform/slipgrid/SlipGrid.h"

#include "core/Convert.h"

namespace slip {

void takeStoredValues(platform::slipgrid::SlipGrid &grid, const zDnp &logic, const QStringList &fields, int row)
{
    zClt &clt = zClt::instance();
    grid.setPickRow(row);
    for (const QString &item : fields) {
        const QString name = item.mid(1);
        if (logic.bMemCL(name) || !grid.Cells().Item(name))
            continue;
        grid.setPickCellName(name);
        const core::Variant current = grid.PickValue();
        if (!valuesDiffer(grid.PickStoredValue(), current))
            continue;
        const QString prefix = clt.ksPfx(name);
        const bool emptyText = !current.isNull() && core::CStr(current).isEmpty();
        if (prefix == u"dy" && emptyText)
            grid.setPickStoredValue(core::Variant());
        else if (prefix == u"bo" && emptyText)
            grid.setPickStoredValue(core::Variant(std::int16_t(0)));
        else
            grid.setPickStoredValue(current);
    }
}

QString captionIn(const QString &captions, const QString &field)
{
    // A whole item only: one name may begin another.
    const QString key = field + u'<';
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

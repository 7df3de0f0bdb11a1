// zDnp: the pass-through list of one slip part, read from and stored in ka繰越.
#include "slip/zDnp.h"

#include "slip/CarryOverTable.h"
#include "slip/sbKrks.h"

#include "data/zClt.h"

#include "core/Sys.h"

namespace slip {

// Loads the list of cells that Enter passes by for the current job and one slip part, and lets the
// user change it. Both methods work on m_passThrough, which skippedByEnter reads during each Enter
// move.
void zDnp::GtSkp(const QString &sHb)
{
    m_passThrough = carryover::read(Sys::sActJob, sHb, m_reporter, QStringLiteral("GtSkp"));
}

void zDnp::StSkp(const QString &sHb)
{
    zClt &clt = zClt::instance();
    const int end = tabIndexOf(QStringLiteral("dEnd"));
    QString items, labelMap;
    for (const QString &name : m_input) {
        const platform::slipgrid::SlipCell *cell = gridOrFail().Cells().Item(name);
        if (!cell || cell->TabIndex >= end)
            continue;
        QString field = name, label;
        clt.K_FdLFI(field, label);
        items += label + u',';
        labelMap += label + u'\t' + name + u'\r';
    }
    clt.T_DelRwd(items);
    bool ok = false;
    // Act gets a copy, so an answer without ok leaves m_passThrough and the stored list as they
    // were.
    QString list = m_passThrough;
    sbKrks::Act(items, list, ok, labelMap);
    if (!ok)
        return;
    m_passThrough = list;
    carryover::write(Sys::sActJob, sHb, list, m_reporter, QStringLiteral("StSkp"));
}

}  // namespace slip

// Lookup cells: whether the cursor's cell takes a lookup, the dialog, taking its answer, and the
// colour of a required lookup cell left without one.
#include "slip/zDnp.h"

#include "services/LookupDialogs.h"
#include "slip/StepRunner.h"
#include "slip/ValueCompare.h"

#include "data/zClt.h"

#include "core/Convert.h"

namespace slip {

using platform::slipgrid::SlipGrid;

// Answers through sFd: a name left in it on return means the cell takes a lookup, an empty one
// means it does not. A locked cell, a failed read and a check box all empty it. sEn returns the
// cell's entry, trimmed.
void zDnp::SnshCL(bool bMs, QString &sFd, QString &sEn)
{
    StepRunner step(m_reporter, QStringLiteral("SnshCL"));
    bool locked = false;
    QString active;
    GtLock(locked, active);
    if (locked) {
        sFd.clear();
        return;
    }
    std::int32_t kind = 0;
    if (!step([&] { GtActVALKey(sEn, sFd, &kind); })) {
        sFd.clear();
        return;
    }
    if (sFd.isEmpty())
        return;
    sEn = sEn.trimmed();
    if (kind == platform::slipgrid::KindCheckBox) {
        sFd.clear();
        return;
    }
    zClt &clt = zClt::instance();
    const QString prefix = clt.ksPfx(sFd);
    // Here the lookup is granted whatever the entry holds. Only "sd" and "dy" fields go on to the
    // test of the entry, and bMs skips that test for them too.
    if ((prefix != u"sd" && prefix != u"dy") || bMs)
        return;
    bool wanted = false;
    // An entry that TbChkDy accepts needs no lookup. An empty entry gets one only if bNepCell
    // holds for the field and TbChkDy does not accept the empty text.
    if (!step([&] { wanted = (!sEn.isEmpty() || bNepCell(sFd)) && !clt.TbChkDy(sEn); })) {
        sFd.clear();
        return;
    }
    if (!wanted)
        sFd.clear();
}

// An entry of nothing but blanks counts as empty; a check box or an unknown active cell does not.
// No StepRunner is used here, so a failure of gridOrFail goes on to the caller.
bool zDnp::ActCellEmpty()
{
    SlipGrid &grid = gridOrFail();
    const auto *cell = grid.Cells().Item(grid.ActiveCell());
    if (!cell || cell->Kind == platform::slipgrid::KindCheckBox)
        return false;
    QString entry, name;
    GtActVALKey(entry, name);
    return entry.trimmed().isEmpty();
}

// iAns picks the action: 0 fetches the answer already waiting, 1 shows the dialog, and any other
// value does nothing. After a dialog, iAns still at 1 means vAns was answered, and 2 means it was
// closed without an answer or failed.
void zDnp::tbSnsho(std::int16_t iLk, std::int16_t &iAns, std::int32_t nTp, std::int32_t nLf, data::Array2D &vAns)
{
    StepRunner step(m_reporter, QStringLiteral("tbSnsho"));
    services::LookupDialogs *dialogs = services::lookupDialogs();
    if (iAns == 0) {
        step([&] {
            if (!dialogs)
                throw StepFailure(QStringLiteral("no lookup dialogs"));
            vAns = dialogs->readyAnswer();
        });
        return;
    }
    if (iAns != 1)
        return;
    const bool shown = step([&] {
        if (!dialogs)
            throw StepFailure(QStringLiteral("no lookup dialogs"));
        std::int32_t top = 0, left = 0, height = 0;
        // The dialog is placed by the active cell: a cell top of 200 with nTp = 50 opens it at
        // 250.
        GtCllPs(top, left, height);
        if (!dialogs->show(iLk, top + nTp, left + nLf, height, vAns))
            iAns = 2;
    });
    if (!shown)
        iAns = 2;
}

// Writes a lookup's answer into row nRw, each line of vAns being a field name and its value. bEdt
// is only ever raised here, so the caller must set it to false beforehand if it wants to know
// about this call alone.
void zDnp::StSnData(std::int32_t nRw, const data::Array2D &vAns, bool &bEdt)
{
    SlipGrid *grid = m_grid;
    if (!grid)
        return;
    bool &quiet = bNEvn;
    quiet = true;
    const bool drawing = grid->Redraw();
    grid->setRedraw(false);
    // The scroll position is noted before the cursor moves and is put back at the end, so the
    // user's view of the rows stays where it was.
    const int top = grid->TopRow();
    grid->setActiveCell(QStringLiteral("dEnd"));
    for (int i = 0; i < vAns.count1() && vAns.count2() >= 2; ++i) {
        // Every answer column goes on after a failure of another, without a report.
        try {
            const QString name = core::CStr(vAns(i, 0));
            const core::Variant &value = vAns(i, 1);
            const Place place = nMemCL(name);
            // A sort order is stored without raising bEdt, so taking one over does not count as an
            // edit.
            if (place.slot == Slot::SortOrder) {
                grid->setCellStoredValue(QStringLiteral("dEnd"), nRw, value);
            } else if (place.slot == Slot::Memory) {
                core::Variant &current = memorySlot(false, place.column, nRw);
                if (valuesDiffer(value, current)) {
                    bEdt = true;
                    current = value;
                }
            } else {
                const int index = requireCellIndex(name);
                const core::Variant current = grid->CellValue(index, nRw);
                // An unset current value is overwritten and counted as an edit even if the answer
                // does not differ from it.
                if (valuesDiffer(value, current) || current.isEmpty() || current.isNull()) {
                    bEdt = true;
                    grid->setCellValue(index, nRw, value);
                }
            }
        } catch (const std::exception &) {
        }
    }
    grid->setTopRow(top);
    grid->setRedraw(drawing);
    quiet = false;
}

// Colours a required lookup cell in one row: the confirm colour when bEr is set, else back to the
// required colour. For a memory field, which has no cell, it returns before touching bNpEr, so the
// caller's value stays.
void zDnp::CellSnClr(const QString &sKy, std::int32_t nRw, bool bEr, bool &bNpEr)
{
    if (bMemCL(sKy))
        return;
    bNpEr = false;
    StepRunner step(m_reporter, QStringLiteral("CellSnClr"));
    step([&] {
        SlipGrid &grid = gridOrFail();
        const int index = requireCellIndex(sKy);
        // This tests the column's own colour, not that of the row's cell. A cell already showing
        // the confirm colour therefore still passes and can be set back.
        if (grid.Cells().Item(index)->BackColor != m_colors.required)
            return;
        // Row and cell must be picked first, since PickBackColor reads and writes the cell they
        // point to.
        grid.setPickRow(nRw);
        grid.setPickCellIndex(index);
        const Color colour = bEr ? m_colors.confirm : m_colors.required;
        bNpEr = bEr;
        if (grid.PickBackColor() != qint64(colour))
            grid.setPickBackColor(colour);
    });
}

}  // namespace slip

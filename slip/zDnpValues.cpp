// Cell values: current and stored values, the edited test, the required check, undo and
// clearing, three-state check boxes.
#include "slip/zDnp.h"

#include "slip/NoEvents.h"
#include "slip/StepRunner.h"
#include "slip/ValueCompare.h"

#include "data/zClt.h"

#include "core/Busy.h"
#include "core/Convert.h"
#include "core/Sys.h"

#include <QCoreApplication>

namespace slip {

using platform::slipgrid::SlipGrid;

namespace {

// Both arguments are copies, so a Null can become an empty string here without touching the grid.
// For a grid cell, a stored Null against a current "" therefore counts as unchanged in bGetEdt.
bool differsAfterNullAsText(core::Variant a, core::Variant b)
{
    if (a.isNull())
        a = QString();
    if (b.isNull())
        b = QString();
    return valuesDiffer(a, b);
}

}  // namespace

// Decides where a field's value lives; the value methods below branch on the answer. The
// sort-order column is tried first, then the memory columns, and other names fall through to the
// default Place, which callers handle as a grid cell. That is no proof that such a cell exists, so
// writers still go through requireCellIndex.
zDnp::Place zDnp::nMemCL(const QString &sKy) const
{
    // Every value read asks this: names equal without regard to case have one length, which
    // settles most of them without folding.
    const QString &order = Sys::sCol並順;
    // Without the isEmpty test an empty sKy would match an unset sort-order name, since both have
    // length 0.
    if (!order.isEmpty() && sKy.size() == order.size() && sKy.compare(order, Qt::CaseInsensitive) == 0)
        return {Slot::SortOrder, -1};
    const int column = memoryIndex(sKy);
    if (column >= 0)
        return {Slot::Memory, column};
    return {};
}

core::Variant zDnp::emptyValue(const QString &sKy) const
{
    return zClt::instance().KvNULL(sKy);
}

core::Variant zDnp::normalised(const QString &sKy, const core::Variant &value) const
{
    return value.isEmpty() || value.isNull() ? emptyValue(sKy) : value;
}

int zDnp::requireCellIndex(const QString &sKy) const
{
    const int index = gridOrFail().Cells().indexOf(sKy);
    if (index < 0)
        throw StepFailure(QStringLiteral("no cell ") + sKy);
    return index;
}

// The tables are indexed by row first, then by column, and the column is tested against the length
// of that very row. The tests for negative numbers stand before the casts to size_t, which would
// turn -1 into a huge number. The result refers into the table, so it lasts no longer than the row
// it points into.
const core::Variant &zDnp::memorySlot(bool stored, int column, std::int32_t nRw) const
{
    const auto &table = stored ? m_memStored : m_memCurrent;
    if (nRw < 0 || std::size_t(nRw) >= table.size() || column < 0 || std::size_t(column) >= table[std::size_t(nRw)].size())
        throw StepFailure(QStringLiteral("no memory row %1 column %2").arg(nRw).arg(column));
    return table[std::size_t(nRw)][std::size_t(column)];
}

core::Variant &zDnp::memorySlot(bool stored, int column, std::int32_t nRw)
{
    return const_cast<core::Variant &>(std::as_const(*this).memorySlot(stored, column, nRw));
}

// While this very cell is open in the editor, the typed text is the current value, even before the
// grid has taken it over. Name and row must both match: another row of the same column is read
// from the grid.
core::Variant zDnp::currentOfCell(const QString &sKy, std::int32_t nRw) const
{
    const SlipGrid &grid = gridOrFail();
    if (grid.Editing() && sKy == grid.ActiveCell() && nRw == grid.ActiveRow())
        return grid.EditText();
    return grid.CellValue(sKy, nRw);
}

// Leaves fields alone whose key prefix is not "dy". Text that TbChkDy refuses becomes an Empty
// value in the caller's variable, not an error, whereas Null throws before CStr is asked to make
// text of it. Setters run this before they write.
void zDnp::ChkDyVL(const QString &sKy, core::Variant &vVL) const
{
    zClt &clt = zClt::instance();
    if (clt.ksPfx(sKy) != u"dy")
        return;
    if (vVL.isNull())
        throw StepFailure(QStringLiteral("Null has no date text"));
    if (!clt.TbChkDy(core::CStr(vVL)))
        vVL = core::Variant();
}

// A failure inside the try, such as a memory row out of range, leaves value Empty, and normalised
// then turns it into the field's empty value. The caller cannot tell this from a blank field.
core::Variant zDnp::readValue(const QString &sKy, std::int32_t nRw, bool stored) const
{
    if (!Sys::bRun || sKy.isEmpty())
        return {};
    core::Variant value;
    try {
        const Place place = nMemCL(sKy);
        // The sort order is kept in the stored value of kEndCell alone, so current and stored
        // reads give the same answer.
        if (place.slot == Slot::SortOrder)
            value = gridOrFail().CellStoredValue(kEndCell, nRw);
        else if (place.slot == Slot::Memory)
            value = memorySlot(stored, place.column, nRw);
        else
            value = stored ? gridOrFail().CellStoredValue(sKy, nRw) : currentOfCell(sKy, nRw);
    } catch (const std::exception &) {
        // A read reports nothing and gives what it has.
    }
    return normalised(sKy, value);
}

int zDnp::memoryColumnOf(const QString &sKy) const
{
    const Place place = nMemCL(sKy);
    return place.slot == Slot::Memory ? place.column : -1;
}

core::Variant zDnp::memoryValue(int column, std::int32_t nRw, bool stored) const
{
    if (!Sys::bRun)
        return {};
    const core::Variant *value = nullptr;
    try {
        value = &memorySlot(stored, column, nRw);
    } catch (const std::exception &) {
        // A read reports nothing and gives what it has.
    }
    // A save reads a stamp for every row: a held value is taken without its column's name.
    if (value && !value->isEmpty() && !value->isNull())
        return *value;
    // value() gives an empty name for a column out of range, so a read that failed above can still
    // end here.
    return emptyValue(m_memoryNames.value(column));
}

// One value in both tables makes the column count as unedited, since bGetEdt compares these two
// slots.
void zDnp::setMemoryValueAndTag(int column, std::int32_t nRw, const core::Variant &vVL)
{
    StepRunner step(m_reporter, QStringLiteral("SetVALTag"));
    step([&] {
        memorySlot(false, column, nRw) = vVL;
        memorySlot(true, column, nRw) = vVL;
    });
}

// Gives the raw row, Empty and Null values included. A row that does not exist gives a shared
// empty vector instead of an exception, so look at size() before indexing by column.
const std::vector<core::Variant> &zDnp::memoryRow(std::int32_t nRw, bool stored) const
{
    static const std::vector<core::Variant> none;
    const auto &table = stored ? m_memStored : m_memCurrent;
    return nRw >= 0 && std::size_t(nRw) < table.size() ? table[std::size_t(nRw)] : none;
}

// Both arrays must hold a value for every entry of m_memoryNames, in that order. A row that does
// not exist makes memorySlot throw, and nothing here catches it.
void zDnp::setMemoryRow(std::int32_t nRw, const core::Variant *current, const core::Variant *stored)
{
    for (int column = 0; column < m_memoryNames.size(); ++column) {
        memorySlot(false, column, nRw) = current[column];
        memorySlot(true, column, nRw) = stored[column];
    }
}

core::Variant zDnp::vVal(const QString &sKy, std::int32_t nRw) const
{
    return readValue(sKy, nRw, false);
}

// With nRows 3 and the editor open on this cell in row 1, rows 0 and 2 are read in place and row 1
// goes through vVal to get the typed text.
std::vector<core::Variant> zDnp::vValColumn(const QString &sKy, std::int32_t nRows) const
{
    std::vector<core::Variant> values;
    // A negative nRows cast to size_t would ask for an enormous reserve, so it is raised to 0
    // first.
    values.reserve(std::size_t(std::max(nRows, 0)));
    const SlipGrid *grid = m_grid;
    // An ordinary cell is read in place, its empty value worked out once; the editor's row and
    // any other field are read as vVal reads them.
    const int cell = Sys::bRun && grid && !sKy.isEmpty() && nMemCL(sKy).slot == Slot::Ordinary ? grid->Cells().indexOf(sKy) : -1;
    const std::int32_t edited = cell >= 0 && grid->Editing() && sKy == grid->ActiveCell() ? grid->ActiveRow() : -1;
    std::optional<core::Variant> empty;
    for (std::int32_t row = 0; row < nRows; ++row) {
        // A negative cell sends every row through vVal: this covers memory and sort-order columns,
        // an unknown name, no grid, and the time outside a run.
        if (cell < 0 || row == edited) {
            values.push_back(vVal(sKy, row));
            continue;
        }
        const core::Variant &value = grid->cellValueRef(cell, row);
        if (!value.isEmpty() && !value.isNull()) {
            values.push_back(value);
            continue;
        }
        if (!empty)
            empty = emptyValue(sKy);
        values.push_back(*empty);
    }
    return values;
}

// Sets the current value and leaves the stored one of grid and memory fields alone, which is what
// lets bGetEdt see an edit. True means that a grid cell was written. False covers memory and
// sort-order columns, which are written all the same, as well as a failure, so it cannot be read
// as an error.
bool zDnp::StVAL(const QString &sKy, std::int32_t nRw, core::Variant vVL)
{
    NoEvents quiet(bNEvn);
    try {
        ChkDyVL(sKy, vVL);
        const Place place = nMemCL(sKy);
        if (place.slot == Slot::SortOrder) {
            gridOrFail().setCellStoredValue(kEndCell, nRw, core::Val(core::CStr(vVL)));
            return false;
        }
        if (place.slot == Slot::Memory) {
            memorySlot(false, place.column, nRw) = vVL;
            return false;
        }
        SlipGrid &grid = gridOrFail();
        const int index = requireCellIndex(sKy);
        // Only a grid without rows keeps the value in the layout's cell: after a fill no row is
        // active, and a host's write to a row must still reach that row.
        if (grid.RowCount() <= 0) {
            grid.Cells().Item(index)->Value = vVL;
            return true;
        }
        // The open editor is updated along with the cell; otherwise currentOfCell would go on
        // giving the old text.
        if (grid.Editing() && sKy == grid.ActiveCell() && nRw == grid.ActiveRow())
            grid.setEditText(core::CStr(vVL));
        grid.setCellValue(index, nRw, vVL);
        return true;
    } catch (const std::exception &error) {
        m_reporter.report(QStringLiteral("StVAL"), QString::fromStdString(error.what()));
        return false;
    }
}

// A grid cell's value passes through enteredValue first, which can change it or refuse it with an
// empty optional; a refused value is not written. Memory and sort-order columns keep vVL as it
// came. True means the value was handed to StVAL, whose own result is not passed on.
bool zDnp::enterVVal(const QString &sKy, std::int32_t nRw, const core::Variant &vVL)
{
    std::optional<core::Variant> value = vVL;
    try {
        if (nMemCL(sKy).slot == Slot::Ordinary)
            value = gridOrFail().enteredValue(requireCellIndex(sKy), vVL);
    } catch (const std::exception &error) {
        m_reporter.report(QStringLiteral("StVAL"), QString::fromStdString(error.what()));
        return false;
    }
    if (!value)
        return false;
    StVAL(sKy, nRw, *value);
    return true;
}

core::Variant zDnp::vTAG(const QString &sKy, std::int32_t nRw) const
{
    return readValue(sKy, nRw, true);
}

// Changes the stored side and leaves the current value alone. vVL is taken by value because
// ChkDyVL may empty it before the write.
void zDnp::setVTAG(const QString &sKy, std::int32_t nRw, core::Variant vVL)
{
    StepRunner step(m_reporter, QStringLiteral("vTAG"));
    step([&] { ChkDyVL(sKy, vVL); });
    step([&] {
        const Place place = nMemCL(sKy);
        if (place.slot == Slot::SortOrder)
            gridOrFail().setCellStoredValue(kEndCell, nRw, core::Val(core::CStr(vVL)));
        else if (place.slot == Slot::Memory)
            memorySlot(true, place.column, nRw) = vVL;
        else
            gridOrFail().setCellStoredValue(requireCellIndex(sKy), nRw, vVL);
    });
}

void zDnp::SetVALTag(const QString &sKy, std::int32_t nRw, core::Variant vVL)
{
    NoEvents quiet(bNEvn);
    StepRunner step(m_reporter, QStringLiteral("SetVALTag"));
    step([&] { ChkDyVL(sKy, vVL); });
    step([&] {
        const Place place = nMemCL(sKy);
        if (place.slot == Slot::SortOrder) {
            gridOrFail().setCellStoredValue(kEndCell, nRw, vVL);
        } else if (place.slot == Slot::Memory) {
            memorySlot(false, place.column, nRw) = vVL;
            memorySlot(true, place.column, nRw) = vVL;
        } else {
            SlipGrid &grid = gridOrFail();
            const int index = requireCellIndex(sKy);
            if (grid.Editing() && sKy == grid.ActiveCell() && nRw == grid.ActiveRow())
                grid.setEditText(core::CStr(vVL));
            grid.setCellValue(index, nRw, vVL);
            // The stored side takes what the grid now holds, not vVL: should the grid alter a
            // value on the way in, both sides still agree and bGetEdt finds no edit.
            grid.setCellStoredValue(index, nRw, grid.CellValue(index, nRw));
        }
    });
}

// Selector 1 writes the current value, 2 the stored one, anything else both; the sort-order column
// has one place and ignores it. Unlike SetVALTag there is no date check, NoEvents or StepRunner,
// so a failure leaves as an exception.
void zDnp::StVALTagRaw(const QString &sKy, std::int32_t nRw, const core::Variant &vVL, int selector)
{
    const Place place = nMemCL(sKy);
    if (place.slot == Slot::SortOrder) {
        gridOrFail().setCellStoredValue(kEndCell, nRw, core::Val(core::CStr(vVL)));
    } else if (place.slot == Slot::Memory) {
        if (selector != 2)
            memorySlot(false, place.column, nRw) = vVL;
        if (selector != 1)
            memorySlot(true, place.column, nRw) = vVL;
    } else {
        SlipGrid &grid = gridOrFail();
        const int index = requireCellIndex(sKy);
        if (selector != 2)
            grid.setCellValue(index, nRw, vVL);
        if (selector != 1)
            grid.setCellStoredValue(index, nRw, vVL);
    }
}

// Gives the stored value in vOld and the current one in vNew. With an empty name both stay as the
// caller set them; after a failure, whatever had not been read comes back as the field's empty
// value.
void zDnp::GetVALTag(const QString &sKy, std::int32_t nRw, core::Variant &vOld, core::Variant &vNew) const
{
    if (sKy.isEmpty())
        return;
    core::Variant oldValue;
    core::Variant newValue;
    try {
        const Place place = nMemCL(sKy);
        if (place.slot == Slot::SortOrder) {
            newValue = gridOrFail().CellStoredValue(kEndCell, nRw);
            oldValue = newValue;
        } else if (place.slot == Slot::Memory) {
            newValue = memorySlot(false, place.column, nRw);
            oldValue = memorySlot(true, place.column, nRw);
        } else {
            newValue = currentOfCell(sKy, nRw);
            oldValue = gridOrFail().CellStoredValue(sKy, nRw);
        }
    } catch (const std::exception &) {
    }
    vOld = normalised(sKy, oldValue);
    vNew = normalised(sKy, newValue);
}

// The answer turns true when a comparison finds a difference, so a failure before that point
// leaves it false. The sort-order column has no second value to compare and counts as unedited.
bool zDnp::bGetEdt(std::int32_t nRw, const QString &sKy)
{
    bool edited = false;
    StepRunner step(m_reporter, QStringLiteral("bGetEdt"));
    step([&] {
        const Place place = nMemCL(sKy);
        if (place.slot == Slot::SortOrder)
            return;
        if (place.slot == Slot::Memory) {
            const core::Variant &stored = memorySlot(true, place.column, nRw);
            const core::Variant &current = memorySlot(false, place.column, nRw);
            // Memory columns are stricter than grid cells: Null on either side is an error here,
            // while a grid cell's Null is compared as "".
            if (stored.isNull() || current.isNull())
                throw StepFailure(QStringLiteral("Null in memory column ") + sKy);
            edited = valuesDiffer(stored, current);
            return;
        }
        edited = differsAfterNullAsText(gridOrFail().CellStoredValue(sKy, nRw), currentOfCell(sKy, nRw));
    });
    return edited;
}

// Without an active row the caller's variables stay as they were. Although const, this moves the
// grid's pick position, so a caller that relies on its own pick must set it again afterwards.
void zDnp::GtActVALKey(QString &sEn, QString &sKy, std::int32_t *dpTyp) const
{
    SlipGrid &grid = gridOrFail();
    if (grid.ActiveRow() < 0)
        return;
    grid.setPickRow(grid.ActiveRow());
    sKy = grid.ActiveCell();
    grid.setPickCellName(sKy);
    if (dpTyp) {
        const auto *cell = grid.Cells().Item(sKy);
        *dpTyp = cell ? cell->Kind : 0;
    }
    const core::Variant value = grid.Editing() ? core::Variant(grid.EditText()) : grid.PickValue();
    sEn = core::CStr(normalised(sKy, value));
}

// Judges by the layout's colour, not a row's own, so a field that NllChk has painted with the
// confirm colour in one row still counts as required.
bool zDnp::bNepCell(const QString &sKy) const
{
    const auto *cell = gridOrFail().Cells().Item(sKy);
    if (!cell)
        throw StepFailure(QStringLiteral("no cell ") + sKy);
    return cell->BackColor == m_colors.required;
}

// A field's colour decides whether it is checked. The row's required fields turn to the confirm
// colour when empty and back when filled, and the first empty one becomes the active cell. Two
// empty fields with captions A and B give "A･B は必須です"; with none, sMsg stays empty and bEr false.
void zDnp::NllChk(std::int32_t nRw, QString &sMsg, bool &bEr)
{
    sMsg.clear();
    bEr = false;
    StepRunner step(m_reporter, QStringLiteral("NllChk"));
    zClt &clt = zClt::instance();
    SlipGrid *grid = m_grid;
    if (!grid)
        return;
    grid->setPickRow(nRw);
    for (const QString &name : std::as_const(m_input)) {
        step([&] {
            const int index = requireCellIndex(name);
            grid->setPickCellIndex(index);
            qint64 colour = grid->PickBackColor();
            if (colour == -1)
                colour = grid->Cells().Item(index)->BackColor;
            // The confirm colour has to pass too, or a field marked by an earlier call would not
            // be checked again and would keep its mark.
            if (colour != m_colors.required && colour != m_colors.confirm)
                return;
            const core::Variant value = vVal(name, nRw);
            const QString text = core::CStr(value).trimmed();
            bool empty = false;
            // A number counts as empty only in a key field: a key of 0 is refused, while 0 in
            // another numeric field is accepted. The text is tested first, so CDbl is not asked to
            // convert "".
            if (clt.KbFdNum(name))
                // A key emptied to "" is as empty as a key of 0.
                empty = clt.KbFdKey(name) && (text.isEmpty() || core::CDbl(value, 1) == 0);
            else
                empty = text.isEmpty();
            const Color wanted = empty ? m_colors.confirm : m_colors.required;
            if (colour != wanted)
                grid->setPickBackColor(wanted);
            if (!empty)
                return;
            if (!bEr)
                grid->setActiveCell(name);
            bEr = true;
            QString field = name;
            QString caption;
            clt.K_FdLFI(field, caption);
            if (!sMsg.isEmpty())
                sMsg += QStringLiteral("･");
            sMsg += caption;
        });
    }
    if (!sMsg.isEmpty())
        sMsg += QStringLiteral(" は必須です");
}

// m_outermost is worked out before m_planning is set, so a scope opened inside another leaves the
// plan to the outer one. The outermost scope drops a plan left by an earlier call; editedFields
// then builds a new one on first use and reuses it until the scope ends.
zDnp::FieldPlanScope::FieldPlanScope(zDnp &logic) : m_logic(logic), m_outermost(!logic.m_planning)
{
    if (m_outermost)
        m_logic.m_fieldPlan.reset();
    m_logic.m_planning = true;
}

// The changes from editedFields point at names and empty values inside the plan, so they must be
// used before the outermost scope closes.
zDnp::FieldPlanScope::~FieldPlanScope()
{
    if (!m_outermost)
        return;
    m_logic.m_planning = false;
    m_logic.m_fieldPlan.reset();
}

// The order of m_allFields is also the order in which changes are reported. Cell numbers are kept
// in the plan, so the layout must not change inside a FieldPlanScope.
std::vector<zDnp::FieldPlan> zDnp::fieldPlan() const
{
    std::vector<FieldPlan> plan;
    plan.reserve(std::size_t(m_allFields.size()));
    for (const QString &name : m_allFields) {
        FieldPlan field;
        field.name = name;
        field.passedOver = name == Sys::sCol更新;
        field.place = nMemCL(name);
        if (field.place.slot == Slot::Ordinary && m_grid)
            field.cell = m_grid->Cells().indexOf(name);
        plan.push_back(std::move(field));
    }
    return plan;
}

// With no change nFd becomes 0 and vAry keeps its old contents, so the caller must go by nFd.
// Without a grid even nFd is left untouched.
void zDnp::GtEdtFlds(const QString &sEdt, std::int32_t nRw, data::Array2D &vAry, std::int32_t &nFd)
{
    if (!m_grid)
        return;
    const std::vector<ChangedField> &changed = editedFields(sEdt, nRw);
    nFd = std::int32_t(changed.size());
    if (!changed.empty())
        tableOf(changed, vAry);
}

// Takes the old table's vector back to use its memory again. Two changes give six values: names at
// 0 and 1, stored values at 2 and 3, current ones at 4 and 5.
void zDnp::tableOf(const std::vector<ChangedField> &changed, data::Array2D &vAry)
{
    // Laid out as the table keeps them: the names, then the stored values, then the current ones.
    std::vector<core::Variant> values = vAry.takeValues();
    values.clear();
    values.reserve(changed.size() * 3);
    for (const ChangedField &change : changed)
        values.emplace_back(*change.name);
    for (const ChangedField &change : changed)
        values.push_back(*change.oldValue);
    for (const ChangedField &change : changed)
        values.push_back(*change.newValue);
    vAry = data::Array2D(std::int32_t(changed.size()), 3, std::move(values));
}

// Leaving out the fields passed over, 追加 lists every field, 削除 those with a stored value that is
// not blank, and any other sEdt those whose values differ. The result is m_changed itself, with
// pointers into the plan, m_readOut and the grid, so it is good until the next call, a change to
// the grid or a reset of the plan.
const std::vector<zDnp::ChangedField> &zDnp::editedFields(const QString &sEdt, std::int32_t nRw)
{
    StepRunner step(m_reporter, QStringLiteral("GtEdtFlds"));
    std::vector<ChangedField> &changed = m_changed;
    changed.clear();
    SlipGrid *target = m_grid;
    if (!target)
        return changed;
    SlipGrid &grid = *target;
    grid.setPickRow(nRw);
    const bool added = sEdt == QStringView(u"追加");
    const bool deleted = sEdt == QStringView(u"削除");
    // A save asks this for every row: each field's cell is found once, and its values read by
    // place (as GetVALTag reads them) rather than looked up by name again.
    // Outside a FieldPlanScope the plan is worked out again, and kept while the changes point
    // at its names.
    if (!m_planning || !m_fieldPlan)
        m_fieldPlan = fieldPlan();
    std::vector<FieldPlan> &plan = *m_fieldPlan;
    const QString editedCell = grid.Editing() && nRw == grid.ActiveRow() ? grid.ActiveCell() : QString();
    // The changes point at the values where they live; only the values read out of their place
    // (a memory column's, the editor's text) are kept aside, in room reserved so that no pointer
    // moves.
    std::vector<core::Variant> &readOut = m_readOut;
    readOut.clear();
    // take keeps at most two values for a field, the old and the new, so ten fields need room for
    // twenty.
    readOut.reserve(plan.size() * 2);
    const auto keep = [&readOut](core::Variant value) -> const core::Variant * { return &readOut.emplace_back(std::move(value)); };
    const auto take = [&](FieldPlan &field) {
        if (field.cell < 0) {
            core::Variant oldValue;
            core::Variant newValue;
            GetVALTag(field.name, nRw, oldValue, newValue);
            changed.push_back({&field.name, keep(std::move(oldValue)), keep(std::move(newValue))});
            return;
        }
        const bool inEditor = !editedCell.isEmpty() && field.name == editedCell;
        // A new row's stored values are all empty.
        const auto valueOrEmpty = [&field, this](const core::Variant &value) -> const core::Variant * {
            if (!value.isEmpty() && !value.isNull())
                return &value;
            if (!field.empty)
                field.empty = emptyValue(field.name);
            return &*field.empty;
        };
        const core::Variant *oldValue = valueOrEmpty(grid.cellStoredValueRef(field.cell, nRw));
        const core::Variant *newValue = valueOrEmpty(inEditor ? *keep(core::Variant(grid.EditText())) : grid.cellValueRef(field.cell, nRw));
        changed.push_back({&field.name, oldValue, newValue});
    };
    for (FieldPlan &field : plan) {
        if (field.passedOver)
            continue;
        if (added) {
            take(field);
            continue;
        }
        step([&] {
            // Compared in place: only a field that changed is taken.
            const core::Variant *oldValue = nullptr;
            const core::Variant *newValue = nullptr;
            // A memory or sort-order column has no cell: its own storage tells the change.
            if (field.place.slot == Slot::Ordinary) {
                if (field.cell < 0)
                    throw StepFailure(QStringLiteral("no cell ") + field.name);
                oldValue = &grid.cellStoredValueRef(field.cell, nRw);
                newValue = &grid.cellValueRef(field.cell, nRw);
            } else if (field.place.slot == Slot::Memory) {
                oldValue = &memorySlot(true, field.place.column, nRw);
                newValue = &memorySlot(false, field.place.column, nRw);
            } else {
                // Both pointers go to the one stored number, so this column can show a difference
                // only on deletion, when newValue is replaced below.
                oldValue = &grid.cellStoredValueRef(grid.Cells().indexOf(kEndCell), nRw);
                newValue = oldValue;
            }
            static const core::Variant emptyText{QString()};
            // Deletion compares the stored value with blank text, so a field that was blank
            // already is not listed. take reads the values afresh, so the change carries the
            // cell's current value and not this blank.
            if (deleted)
                newValue = &emptyText;
            for (const core::Variant **value : {&oldValue, &newValue}) {
                if ((*value)->isNull() || (*value)->isEmpty())
                    *value = &emptyText;
            }
            if (valuesDiffer(*oldValue, *newValue))
                take(field);
        });
    }
    return changed;
}

void zDnp::EdtUndo()
{
    SlipGrid *grid = m_grid;
    if (!grid || grid->ActiveRow() < 0)
        return;
    NoEvents quiet(bNEvn);
    StepRunner step(m_reporter, QStringLiteral("EdtUndo"));
    const int row = grid->ActiveRow();
    grid->setPickRow(row);
    const auto &cells = grid->Cells();
    for (int i = 0; i < cells.Count(); ++i) {
        const auto *cell = cells.Item(i);
        // The stored value of kEndCell is the sort number, not an earlier copy of its current
        // value, so it must not be copied over. vKey is emptied on its own after the loop.
        if (cell->isLabel() || cell->Name == u"vKey" || cell->Name == kEndCell)
            continue;
        step([&] {
            grid->setPickCellIndex(i);
            const core::Variant stored = grid->PickStoredValue();
            if (stored.isEmpty()) {
                grid->setPickValue(core::Variant());
                return;
            }
            if (valuesDiffer(grid->PickValue(), stored))
                grid->setPickValue(stored);
            grid->setPickBackColor(cell->BackColor);
        });
    }
    step([&] {
        grid->setPickCellIndex(requireCellIndex(QStringLiteral("vKey")));
        grid->setPickValue(QString());
    });
    if (hasMemory())
        step([&] { UndMemRow(row); });
}

// iJb sets the extent: -1 removes all rows, 0 empties the laid-out fields of row 0 except those
// TbExWd finds in sCryFd, 2 empties sKyFd alone, and other values empty every laid-out field.
// Current and stored values go together, so emptied fields do not count as edited.
void zDnp::ClearData(std::int16_t iJb, const QString &sKyFd)
{
    NoEvents quiet(bNEvn);
    StepRunner step(m_reporter, QStringLiteral("ClearData"));
    RdmMemRow(0, false);
    SlipGrid *grid = m_grid;
    if (!grid)
        return;
    if (iJb == -1) {
        grid->ClearRows();
        if (grid->BlankRowAtEnd())
            grid->AddRow(-1, true);
        return;
    }
    if (!grid->ActiveCell().isEmpty())
        grid->setActiveCell(kEndCell);
    zClt &clt = zClt::instance();
    for (const QString &field : std::as_const(m_laidOut)) {
        bool clear = true;
        if (iJb == 0)
            clear = !clt.TbExWd(sCryFd, field);
        else if (iJb == 2)
            clear = field == sKyFd;
        if (!clear)
            continue;
        step([&] {
            const int index = requireCellIndex(field);
            if (grid->Editing() && field == grid->ActiveCell())
                grid->setEditText(QString());
            grid->setCellValue(index, 0, core::Variant());
            grid->setCellStoredValue(index, 0, core::Variant());
        });
    }
}

// iNdx is a row. Painting the m_required fields takes back the confirm colour that NllChk gives to
// empty ones. A row colour of -1 differs from the required colour too, so such a cell gets painted
// as well.
void zDnp::NepClor(std::int16_t iNdx)
{
    StepRunner step(m_reporter, QStringLiteral("NepClor"));
    SlipGrid *grid = m_grid;
    if (!grid)
        return;
    grid->setPickRow(iNdx);
    for (const QString &name : std::as_const(m_required)) {
        step([&] {
            grid->setPickCellIndex(requireCellIndex(name));
            if (grid->PickBackColor() != qint64(m_colors.required))
                grid->setPickBackColor(m_colors.required);
        });
    }
}

// A negative nRw changes the layout's cell, any other the one row. The colour does more than show:
// NllChk picks the fields it checks by it.
void zDnp::setCellNtEmp(std::int32_t nRw, const QString &sKy, bool bNEmp)
{
    if (bMemCL(sKy))
        return;
    StepRunner step(m_reporter, QStringLiteral("CellNtEmp"));
    step([&] {
        SlipGrid &grid = gridOrFail();
        const Color colour = nBckClr(bNEmp ? QStringLiteral("必須") : QStringLiteral("任意"));
        const int index = requireCellIndex(sKy);
        if (nRw < 0) {
            auto *cell = grid.Cells().Item(index);
            cell->Locked = false;
            cell->TabStop = true;
            cell->BackColor = colour;
            return;
        }
        if (grid.RowCount() - 1 < nRw)
            return;
        grid.setPickRow(nRw);
        grid.setPickCellIndex(index);
        grid.setPickLocked(false);
        grid.setPickBackColor(colour);
    });
}

// An empty sKy is filled with the active cell's name, which the caller gets back. ChkIME is
// reached only for a text cell that is unlocked and can be entered.
void zDnp::CellCheck(QString &sKy)
{
    if (bMemCL(sKy))
        return;
    StepRunner step(m_reporter, QStringLiteral("CellCheck"));
    step([&] {
        SlipGrid &grid = gridOrFail();
        if (grid.ActiveRow() < 0)
            return;
        if (sKy.isEmpty())
            sKy = grid.ActiveCell();
        grid.setPickRow(grid.ActiveRow());
        grid.setPickCellIndex(requireCellIndex(sKy));
        if (grid.PickLocked() || !grid.PickEnterable())
            return;
        if (grid.Cells().Item(sKy)->Kind == platform::slipgrid::KindText)
            ChkIME(sKy);
    });
}

void zDnp::ChkIME(const QString &sKy)
{
    StepRunner step(m_reporter, QStringLiteral("ChkIME"));
    step([&] {
        const auto *cell = gridOrFail().Cells().Item(sKy);
        if (!cell)
            throw StepFailure(QStringLiteral("no cell ") + sKy);
        zClt::instance().A_IME(std::int16_t(imeMode(cell->TabIndex)));
    });
}

// Steps the box from 0 to 1, from 1 to 2, and from 2 or anything else to 0. The stored value is
// not touched, so the step counts as an edit.
void zDnp::ChkBox3(bool &bEdt)
{
    SlipGrid &grid = gridOrFail();
    const QString name = grid.ActiveCell();
    const int row = grid.ActiveRow();
    if (!m_threeState.contains(name, Qt::CaseInsensitive))
        return;
    // Name, row and value are read before processEvents, so the write goes to the box that was
    // active at the start even if an event moves the active cell.
    const std::int16_t value = core::CInt(grid.CellValue(name, row));
    Sys::syEvent(1);
    QCoreApplication::processEvents();
    grid.setCellValue(name, row, core::Variant(std::int16_t(value == 0 ? 1 : value == 1 ? 2 : 0)));
    bEdt = true;
    Sys::syEvent(0);
}

}  // namespace slip

// Rows: row states in vKey, inserting, deleting, copying rows, and the memory rows that
// travel with them.
#include "slip/zDnp.h"

#include "slip/NoEvents.h"
#include "slip/StepRunner.h"
#include "slip/ValueCompare.h"

#include "data/zClt.h"

#include "core/Convert.h"
#include "core/Sys.h"

namespace slip {

using platform::slipgrid::SlipGrid;

namespace {

// MoveRw gives this background to the key cell of the row moved to, and the next one to the key
// cell of the row left.
constexpr Color kRowMarker = 0x80000010;
constexpr Color kOtherRowMarker = 0x8000000A;

// A stored key that is unset or the empty text marks a new row.
bool isNewKey(const core::Variant &key)
{
    return key.isEmpty() || key.isNull() || (key.type() == core::Variant::Type::String && key.stringValue().isEmpty());
}

bool hasContent(const core::Variant &value)
{
    if (value.isNull() || value.isEmpty())
        return false;
    // A lone "0" counts as nothing entered, so a zero in a number cell does not turn a blank row
    // into an added one in ChkEdtRw.
    const QString text = core::CStr(value).trimmed();
    return !text.isEmpty() && text != u"0";
}

}  // namespace

// Moves the row marker from nOld to nNew and, with bKey, the cursor as well. nOld returns the new
// row, ready for the next call. Passing -1 as nOld means there is no marked row to repaint.
void zDnp::MoveRw(std::int32_t &nOld, std::int32_t nNew, bool bKey)
{
    StepRunner step(m_reporter, QStringLiteral("MoveRw"));
    SlipGrid *grid = m_grid;
    if (!grid)
        return;
    step([&] {
        grid->setPickCellIndex(requireCellIndex(kKeyCell));
        if (nOld >= 0 && grid->ActiveRow() >= 0) {
            // With no row to move to, the marker is taken off the active row instead of the row
            // the caller remembers.
            if (nNew < 0)
                nOld = grid->ActiveRow();
            grid->setPickRow(nOld);
            grid->setPickBackColor(kOtherRowMarker);
        }
        if (nNew >= 0) {
            // A target past the end appends a single row, so nNew may be at most one beyond the
            // last row.
            if (nNew >= grid->RowCount())
                grid->AddRow(-1, true);
            grid->setPickRow(nNew);
            grid->setPickBackColor(kRowMarker);
        }
    });
    step([&] {
        if (grid->ActiveRow() != nNew && bKey && !grid->ActiveCell().isEmpty()) {
            // The cursor goes to the end cell before it changes rows, so it arrives in that cell
            // of the new row. Without an active cell it is left alone.
            grid->setActiveCell(kEndCell);
            grid->setActiveRow(nNew);
        }
    });
    nOld = nNew;
}

// Puts a blank row above the cursor's row, with an empty memory row at the same index so that both
// stay in step.
void zDnp::InsRow()
{
    SlipGrid *grid = m_grid;
    if (!grid || grid->ActiveRow() < 0)
        return;
    NoEvents quiet(bNEvn);
    StepRunner step(m_reporter, QStringLiteral("InsRow"));
    const int row = grid->ActiveRow();
    step([&] { grid->AddRow(row, false); });
    // The insertion pushes the old row down. With the cursor on row 2 the blank row becomes 2 and
    // the old one 3, so the marker has to be taken from row 3.
    std::int32_t from = row + 1;
    MoveRw(from, row, true);
    step([&] { InsMemRow(row); });
}

// Acts by the row's state: a deleted row is restored, a new row is removed outright, and a stored
// row is only marked "削除". sDel names what was done and stays as it was if nothing was. sRet
// limits the action: "削除" forbids restoring, "復活" forbids deleting.
void zDnp::DelRow(QString &sDel, const QString &sRet, std::optional<std::int32_t> vRw)
{
    SlipGrid *grid = m_grid;
    if (!grid)
        return;
    NoEvents quiet(bNEvn);
    StepRunner step(m_reporter, QStringLiteral("DelRow"));
    std::int32_t row = vRw.value_or(grid->ActiveRow());
    if (row < 0 || row > grid->RowCount() - 1)
        return;
    const auto &cells = grid->Cells();
    const QString state = core::CStr(grid->CellValue(kKeyCell, row));
    if (state == u"削除") {
        if (sRet == u"削除")
            return;
        sDel = QStringLiteral("復活処理");
        grid->setPickRow(row);
        for (int i = 0; i < cells.Count(); ++i) {
            const auto *cell = cells.Item(i);
            if (cell->isLabel())
                continue;
            grid->setPickCellIndex(i);
            // The column's own settings are put back into the row's cell, which undoes what
            // showDeleted set.
            grid->setPickBackColor(cell->BackColor);
            grid->setPickEnterable(cell->TabStop);
            grid->setPickLocked(cell->Locked);
        }
        // The state the row had before its deletion was overwritten by "削除", so it is worked out
        // again. One input cell whose current and stored values differ makes it "修正"; otherwise it
        // becomes empty.
        bool edited = false;
        for (const QString &name : std::as_const(m_input)) {
            step([&] {
                const int index = requireCellIndex(name);
                edited = edited || valuesDiffer(grid->CellValue(index, row), grid->CellStoredValue(index, row));
            });
        }
        grid->setCellValue(kKeyCell, row, edited ? QStringLiteral("修正") : QString());
        return;
    }
    if (sRet == u"復活")
        return;
    // A row without a stored key is taken out of the grid and the memory tables at once, with no
    // deleted state left behind.
    if (isNewKey(grid->CellStoredValue(kKeyCell, row))) {
        sDel = QStringLiteral("追加取消");
        grid->DeleteRow(row);
        step([&] { DelMemRow(row); });
        // The grid is kept at one row or more. InsMemRow(-1) resets the memory tables to a single
        // empty row to go with it.
        if (grid->RowCount() == 0) {
            grid->AddRow(-1, true);
            step([&] { InsMemRow(-1); });
        }
        // Removing the last of four rows, row 3, puts the cursor on row 2. After any other removal
        // it stays at the same index, on the row that moved up.
        row = std::min(row, grid->RowCount() - 1);
        grid->setActiveRow(row);
        std::int32_t none = -1;
        MoveRw(none, row, true);
        return;
    }
    sDel = QStringLiteral("削除処理");
    showDeleted(row);
    grid->setCellValue(kKeyCell, row, QStringLiteral("削除"));
}

// Greys out and locks a row's cells without changing its state, which DelRow sets afterwards. The
// end cell keeps its settings, so the cursor can still be parked there.
void zDnp::showDeleted(std::int32_t row)
{
    SlipGrid *grid = m_grid;
    if (!grid)
        return;
    const auto &cells = grid->Cells();
    grid->setPickRow(row);
    for (int i = 0; i < cells.Count(); ++i) {
        const auto *cell = cells.Item(i);
        if (cell->isLabel() || cell->Name == kEndCell)
            continue;
        grid->setPickCellIndex(i);
        grid->setPickBackColor(m_colors.deletedRow);
        grid->setPickEnterable(false);
        grid->setPickLocked(true);
    }
}

// Copies the cursor's row to the row below as an added row. A row with a new key already waiting
// there can be overwritten; otherwise one is inserted.
void zDnp::CpyRow()
{
    SlipGrid *grid = m_grid;
    if (!grid || grid->ActiveRow() < 0)
        return;
    NoEvents quiet(bNEvn);
    StepRunner step(m_reporter, QStringLiteral("CpyRow"));
    const int row = grid->ActiveRow();
    // With five rows and the cursor on row 2, row 3 is reused if its key is new. From row 3 on a
    // row is inserted, which leaves the last row as it is. The count is tested first, so a row
    // that does not exist is not asked for its key.
    const int target = row + 1;
    // The last row has none below it: one is added and takes the copy.
    const bool insert = grid->RowCount() <= row + 2 || !isNewKey(grid->CellStoredValue(kKeyCell, target));
    if (insert) {
        grid->AddRow(row, true);
        step([&] { InsMemRow(target); });
    }
    const auto &cells = grid->Cells();
    for (int i = 0; i < cells.Count(); ++i) {
        // Only current values are copied, so the target keeps its own stored key and goes on
        // counting as new. The source's state comes along in the key cell, which is why it is
        // replaced by "追加" below.
        if (!cells.Item(i)->isLabel())
            grid->setCellValue(i, target, grid->CellValue(i, row));
    }
    step([&] { CpyMemRow(row, target); });
    grid->setCellValue(kKeyCell, target, QStringLiteral("追加"));
    std::int32_t from = row;
    MoveRw(from, target, true);
}

// Works out a row's state from its values and writes it to the key cell: "追加" for a new row with
// content, "修正" for a stored row that differs, else empty. It does nothing while the cursor is in
// the key cell.
void zDnp::ChkEdtRw(std::optional<std::int32_t> vRw)
{
    SlipGrid *grid = m_grid;
    if (!grid)
        return;
    StepRunner step(m_reporter, QStringLiteral("ChkEdtRw"));
    const std::int32_t row = vRw.value_or(grid->ActiveRow());
    const QString active = grid->ActiveCell();
    if (active == kKeyCell || row < 0)
        return;
    const core::Variant storedActive = grid->CellStoredValue(active, row);
    const core::Variant storedKey = grid->CellStoredValue(kKeyCell, row);
    const bool editingHere = grid->Editing() && grid->ActiveRow() == row;
    const auto currentOf = [&](const QString &name, int index) {
        // Text still being typed is not yet in the cell's value, so the active cell is judged by
        // its edit text.
        if (editingHere && name == active)
            return core::Variant(grid->EditText());
        return grid->CellValue(index, row);
    };

    QString state;
    if (isNewRowKey(storedKey)) {
        // One filled input cell is enough. A new row whose cells have all been emptied again loses
        // its "追加".
        for (const QString &name : std::as_const(m_input)) {
            bool filled = false;
            step([&] { filled = hasContent(currentOf(name, requireCellIndex(name))); });
            if (filled) {
                state = QStringLiteral("追加");
                break;
            }
        }
    } else {
        // The tests run from the typed text over the input cells to the memory columns, and each
        // loop ends at the first difference found.
        bool edited = editingHere && valuesDiffer(core::Variant(grid->EditText()), storedActive);
        for (qsizetype i = 0; !edited && i < m_input.size(); ++i) {
            step([&] {
                const int index = requireCellIndex(m_input[i]);
                edited = valuesDiffer(grid->CellValue(index, row), grid->CellStoredValue(index, row));
            });
        }
        for (int column = 0; !edited && hasMemory() && column < m_memoryNames.size(); ++column) {
            step([&] { edited = valuesDiffer(memorySlot(false, column, row), memorySlot(true, column, row)); });
        }
        if (edited)
            state = QStringLiteral("修正");
    }
    const QString present = core::CStr(grid->CellValue(kKeyCell, row));
    // A row already marked "追加" keeps that mark, even if its values differ from the stored ones.
    if (state == u"修正" && present == u"追加")
        state = present;
    // Writing only on a change avoids needless grid writes, and events are held back for that one
    // write alone.
    if (state != present) {
        NoEvents quiet(bNEvn);
        grid->setCellValue(kKeyCell, row, state);
    }
}

void zDnp::StMxRws(std::int32_t nMax)
{
    SlipGrid *grid = m_grid;
    if (!grid)
        return;
    while (grid->RowCount() < nMax) {
        const int before = grid->RowCount();
        grid->AddRow(-1, true);
        // If the grid refuses another row the count stands still, and without this exit the loop
        // would not end.
        if (grid->RowCount() == before)
            break;
    }
    // nMax is a row count but is passed as the highest index, so nMax = 10 ensures 11 memory rows.
    // Existing ones keep their values.
    NewMemRow(nMax);
}

// Adds the memory columns to a row's SQL statement. An added row passes all columns flagged in
// m_memoryWritten, an edited row just those that differ from their stored value. Any other state
// adds nothing.
void zDnp::UdtMemDB(const QString &sEdt, std::int32_t nR, tSQL &statement)
{
    if (!hasMemory() || (sEdt != QStringView(u"追加") && sEdt != QStringView(u"修正")))
        return;
    StepRunner step(m_reporter, QStringLiteral("UdtMemDB"));
    const bool added = sEdt == QStringView(u"追加");
    for (int column = 0; column < m_memoryNames.size(); ++column) {
        if (!m_memoryWritten[std::size_t(column)])
            continue;
        const QString &name = m_memoryNames[column];
        step([&] {
            const core::Variant &current = memorySlot(false, column, nR);
            if (added || valuesDiffer(current, memorySlot(true, column, nR)))
                statement.VLU(name, current);
        });
    }
}

void zDnp::NewMemRow(std::int32_t nR)
{
    if (hasMemory() && int(m_memCurrent.size()) - 1 < nR)
        RdmMemRow(nR, false);
}

// Sizes both memory tables to rows 0 up to highestRow, so 3 gives four rows. A negative value
// gives one empty row. Without clear, rows that remain keep their values, and a smaller highestRow
// cuts off those beyond it.
void zDnp::RdmMemRow(std::int32_t highestRow, bool clear)
{
    if (!hasMemory())
        return;
    const std::vector<core::Variant> empty(std::size_t(m_memoryNames.size()));
    const std::size_t rows = highestRow < 0 ? 1 : std::size_t(highestRow) + 1;
    for (auto *table : {&m_memCurrent, &m_memStored}) {
        if (highestRow < 0 || clear) {
            // Refilling keeps the rows' storage: a fill of a thousand rows allocates none again.
            table->resize(rows);
            for (std::vector<core::Variant> &row : *table)
                row.assign(empty.size(), core::Variant());
        } else {
            table->resize(rows, empty);
        }
    }
}

// Closes the gaps left by dropped rows. With rows = 4 and row 1 dropped, row 2 moves to 1, row 3
// to 2, and row 3 is emptied. dropped must be ascending and free of duplicates, because one
// iterator follows the row loop and would stick at an entry already passed. The tables keep their
// size.
void zDnp::dropMemRows(const std::vector<int> &dropped, std::int32_t rows)
{
    if (!hasMemory())
        return;
    NoEvents quiet(bNEvn);
    const std::int32_t held = std::min(rows, memoryRowCount());
    // A value moved up reads as vVal reads it (an empty one as its field's empty value) and is
    // written as setVVal writes it (a date column's unreadable date as Empty). A column whose
    // name is the sort order's keeps its values in the grid: it moves by name.
    struct Column {
        bool inMemory;
        bool date;
        core::Variant empty;
    };
    std::vector<Column> columns;
    columns.reserve(std::size_t(m_memoryNames.size()));
    zClt &clt = zClt::instance();
    for (const QString &name : std::as_const(m_memoryNames))
        columns.push_back({nMemCL(name).slot == Slot::Memory, clt.ksPfx(name) == u"dy", emptyValue(name)});
    const auto moved = [&](const Column &column, const QString &name, core::Variant value) {
        if (!Sys::bRun)
            return core::Variant();
        if (value.isEmpty() || value.isNull())
            value = column.empty;
        if (column.date)
            ChkDyVL(name, value);
        return value;
    };
    std::int32_t kept = 0;
    auto next = dropped.begin();
    for (std::int32_t row = 0; row < rows; ++row) {
        if (next != dropped.end() && *next == row) {
            ++next;
            continue;
        }
        // Rows above the first dropped one are already in place and are left exactly as they are,
        // without the conversion in moved.
        if (kept != row) {
            for (int c = 0; c < int(columns.size()); ++c) {
                const QString &name = m_memoryNames[c];
                if (!columns[std::size_t(c)].inMemory) {
                    setVVal(name, kept, vVal(name, row));
                    setVTAG(name, kept, vTAG(name, row));
                    continue;
                }
                for (auto *table : {&m_memCurrent, &m_memStored}) {
                    // Moving the value out of its row is fine because that row is either filled by
                    // a later one or emptied by the loop at the end. A row beyond the held memory
                    // rows reads as empty.
                    core::Variant value = row < held ? std::move((*table)[std::size_t(row)][std::size_t(c)]) : core::Variant();
                    if (kept < held)
                        (*table)[std::size_t(kept)][std::size_t(c)] = moved(columns[std::size_t(c)], name, std::move(value));
                }
            }
        }
        ++kept;
    }
    for (std::int32_t row = kept; row < held; ++row) {
        for (int c = 0; c < int(columns.size()); ++c) {
            if (!columns[std::size_t(c)].inMemory) {
                setVVal(m_memoryNames[c], row, core::Variant());
                setVTAG(m_memoryNames[c], row, core::Variant());
                continue;
            }
            m_memCurrent[std::size_t(row)][std::size_t(c)] = core::Variant();
            m_memStored[std::size_t(row)][std::size_t(c)] = core::Variant();
        }
    }
}

// Inserts an empty row into both tables. An index equal to the table's size appends, a larger one
// throws, and a negative one resets the tables to a single empty row.
void zDnp::InsMemRow(std::int32_t row)
{
    if (!hasMemory())
        return;
    if (row < 0) {
        RdmMemRow(-1, true);
        return;
    }
    const std::vector<core::Variant> empty(std::size_t(m_memoryNames.size()));
    for (auto *table : {&m_memCurrent, &m_memStored}) {
        if (std::size_t(row) > table->size())
            throw StepFailure(QStringLiteral("no memory row %1").arg(row));
        table->insert(table->begin() + row, empty);
    }
}

void zDnp::DelMemRow(std::int32_t row)
{
    if (!hasMemory())
        return;
    // The last remaining row is emptied rather than removed, whatever index was passed, so the
    // tables do not run out of rows.
    if (m_memCurrent.size() <= 1) {
        RdmMemRow(-1, true);
        return;
    }
    for (auto *table : {&m_memCurrent, &m_memStored}) {
        if (row < 0 || std::size_t(row) >= table->size())
            throw StepFailure(QStringLiteral("no memory row %1").arg(row));
        table->erase(table->begin() + row);
    }
}

// Unlike the grid cells in CpyRow, both the current and the stored values are copied here. The
// target row must exist already.
void zDnp::CpyMemRow(std::int32_t from, std::int32_t to)
{
    if (!hasMemory())
        return;
    for (int column = 0; column < m_memoryNames.size(); ++column) {
        // The target keeps its own value in this column instead of taking over the source's.
        if (m_memoryNames[column].compare(u"no明細", Qt::CaseInsensitive) == 0)
            continue;
        memorySlot(false, column, to) = memorySlot(false, column, from);
        memorySlot(true, column, to) = memorySlot(true, column, from);
    }
}

// Takes back the edits of a row's memory columns by setting each current value to its stored one.
void zDnp::UndMemRow(std::int32_t row)
{
    if (!hasMemory())
        return;
    for (int column = 0; column < m_memoryNames.size(); ++column)
        memorySlot(false, column, row) = memorySlot(true, column, row);
}

}  // namespace slip

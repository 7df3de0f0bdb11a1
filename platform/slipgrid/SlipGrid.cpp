// The grid's model: loading, rows and values, the addressed cell, geometry and set-up values.
#include "platform/slipgrid/SlipGrid.h"

#include "platform/slipgrid/CellEditor.h"

#include "core/Convert.h"
#include "core/DiagnosticLog.h"

#include "platform/win/JapaneseFonts.h"

#include <QFileInfo>
#include <QMetaMethod>
#include <QScrollBar>

#include <algorithm>

namespace platform::slipgrid {

using namespace Qt::StringLiterals;

namespace {

// The font a template names ("" is the default proportional gothic), at its size in points.
QFont templateFont(const QString &family, double points)
{
    QFont font(family.isEmpty() ? u"ＭＳ Ｐゴシック"_s : family);
    // Qt wants a point size above zero, so 0 and negative sizes become 9.
    font.setPointSizeF(points > 0 ? points : 9);
    return font;
}

}  // namespace

SlipGrid::SlipGrid(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    // The grid fills all it paints: what lies behind it is never painted for it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Keeps each row's value vectors as long as the cell list. Assigning one SlipCells to another
    // leaves cellsInserted alone, so it is set only here.
    m_layout.cells.cellsInserted = [this](int index, int count) { insertCellSlots(index, count); };
    m_scrollBar = new QScrollBar(Qt::Vertical, this);
    m_scrollBar->hide();
    m_scrollBar->setFocusPolicy(Qt::NoFocus);
    connect(m_scrollBar, &QScrollBar::valueChanged, this, [this](int value) {
        // Moving the bar sets the top row, and setTopRow in turn updates the bar; the comparison
        // ends that circle.
        if (value != m_topRow)
            setTopRow(value);
    });
    platform::win::mapJapaneseFonts();
    setFont(templateFont(QString(), 9));
}

SlipGrid::~SlipGrid() = default;

bool SlipGrid::LoadLayout(const QString &path, bool /*unused*/)
{
    closeEditor();
    LoadedLayout loaded = loadLayout(path);
    m_loadReasons = loaded.reasons;
    // The rows go with the old layout, because their vectors are sized and indexed by its cells.
    m_rows.clear();
    m_activeCell = m_activeRow = -1;
    m_pickCell = m_pickRow = -1;
    m_topRow = 0;
    if (!loaded.layout) {
        for (const QString &reason : std::as_const(loaded.reasons))
            core::DiagnosticLog::write(u"SlipGrid"_s, u"LoadLayout"_s, QFileInfo(path).fileName() + u": "_s + reason);
        // A failed load leaves an empty layout rather than the previous one, and the reasons stay
        // in m_loadReasons.
        m_layout = SlipLayout();
        updateScrollBar();
        updateAll();
        return false;
    }
    m_layout = std::move(*loaded.layout);
    // What was recorded as shown belongs to the old layout, so it must not be compared with the
    // new one.
    m_shownTitles.clear();
    m_shownBody.clear();
    setFont(templateFont(m_layout.fontFamily, m_layout.fontPoints));
    updateScrollBar();
    updateGeometry();
    updateAll();
    return true;
}

QString SlipGrid::ActiveCell() const
{
    const SlipCell *cell = m_layout.cells.Item(m_activeCell);
    return cell ? cell->Name : QString();
}

void SlipGrid::setActiveCell(const QString &name)
{
    // A cell named before any row is chosen is a cell of the first row.
    const int row = m_activeRow < 0 && RowCount() > 0 ? 0 : m_activeRow;
    // An empty name and an unknown one both give cell -1, since indexOf returns -1 for a name it
    // cannot find.
    moveCursor({name.isEmpty() ? -1 : m_layout.cells.indexOf(name), row});
}

void SlipGrid::setActiveRow(int row)
{
    // Without rows both limits are -1, so any number then means no active row.
    moveCursor({m_activeCell, std::clamp(row, -1, RowCount() - 1)});
}

void SlipGrid::setTopRow(int row)
{
    row = std::clamp(row, 0, std::max(0, RowCount() - 1));
    if (row == m_topRow)
        return;
    // Comes after the test for an unchanged row, so setting the same top row again leaves an open
    // editor alone, and before m_topRow changes, so the commit still sees the old position.
    commitEditor();
    m_topRow = row;
    updateScrollBar();
    updateAll();
}

const core::Variant *SlipGrid::valueSlot(int index, int row) const
{
    // The other overload only looks the slot up and writes nothing, and the pointer goes back as
    // const.
    return const_cast<SlipGrid *>(this)->valueSlot(index, row);
}

core::Variant *SlipGrid::valueSlot(int index, int row)
{
    SlipCell *cell = m_layout.cells.Item(index);
    if (!cell)
        return nullptr;
    // Row -1 addresses the value held by the cell itself, which exists even when there are no
    // rows.
    if (row == -1)
        return &cell->Value;
    if (row < 0 || row >= RowCount())
        return nullptr;
    return &m_rows[static_cast<std::size_t>(row)].current[static_cast<std::size_t>(index)];
}

// Ends the state in which this cell's stored value is simply its current one. The slot returned
// may still hold an older or Empty value, so the caller has to write it. An empty stored vector
// stands for a row of Empty stored values and is only sized here, on first need.
core::Variant &SlipGrid::storedSlot(Row &line, int index)
{
    line.storedIsCurrent &= ~cellBit(index);
    if (line.stored.empty())
        line.stored.resize(line.current.size());
    return line.stored[static_cast<std::size_t>(index)];
}

void SlipGrid::keepStoredValue(Row &line, int index)
{
    core::Variant &current = line.current[static_cast<std::size_t>(index)];
    // The value is moved, not copied, so the caller must give line.current[index] a new value
    // next.
    storedSlot(line, index) = std::move(current);
}

void SlipGrid::setCellValueAndStored(int index, int row, core::Variant &&value)
{
    // A cell for which cellBit gives 0, or a row that is not found, cannot be marked as shared.
    // The two values are then set one after the other, and only the second call may take the value
    // by move.
    if (!cellBit(index) || !rowOfCell(index, row)) {
        setCellValue(index, row, value);
        setCellStoredValue(index, row, std::move(value));
        return;
    }
    writeValue(index, row, std::move(value));
    // Found again: a receiver of Change may have added or deleted rows.
    Row *line = rowOfCell(index, row);
    if (!line)
        return;
    // Once the bit is set the stored slot is no longer read, so a value left in it would only hold
    // memory.
    if (!line->stored.empty() && !line->stored[static_cast<std::size_t>(index)].isEmpty())
        line->stored[static_cast<std::size_t>(index)] = core::Variant();
    // Set after the write: from here on the stored value is whatever current holds, without a
    // second copy.
    line->storedIsCurrent |= cellBit(index);
}

core::Variant SlipGrid::CellValue(const QString &name, int row) const { return CellValue(m_layout.cells.indexOf(name), row); }

core::Variant SlipGrid::CellValue(int index, int row) const { return cellValueRef(index, row); }

void SlipGrid::setCellValue(const QString &name, int row, const core::Variant &value)
{
    setCellValue(m_layout.cells.indexOf(name), row, value);
}

// The index must be that of a cell in the layout, since its name is read without a test.
void SlipGrid::emitChange(int index, int row) { emit Change(m_layout.cells.Item(index)->Name, row); }

// Qt calls this for each new connection. The flags let AddRow, for one, skip work when nobody
// listens; they are only raised here, so after a disconnect a signal may still be emitted to no
// receiver.
void SlipGrid::connectNotify(const QMetaMethod &signal)
{
    if (signal == QMetaMethod::fromSignal(&SlipGrid::Change))
        m_changeHeard = true;
    else if (signal == QMetaMethod::fromSignal(&SlipGrid::InsertedRow))
        m_insertedRowHeard = true;
    QWidget::connectNotify(signal);
}

// Only strings are converted by the editor's rules; other types, and values for an unknown cell,
// come back unchanged. Nullopt can therefore come only from CellEditor.
std::optional<core::Variant> SlipGrid::enteredValue(int index, const core::Variant &value) const
{
    const SlipCell *cell = m_layout.cells.Item(index);
    if (!cell || value.type() != core::Variant::Type::String)
        return value;
    return CellEditor::enteredValue(*cell, value.stringValue());
}

core::Variant SlipGrid::CellStoredValue(const QString &name, int row) const
{
    return CellStoredValue(m_layout.cells.indexOf(name), row);
}

core::Variant SlipGrid::CellStoredValue(int index, int row) const { return cellStoredValueRef(index, row); }

void SlipGrid::setCellStoredValue(const QString &name, int row, const core::Variant &value)
{
    setCellStoredValue(m_layout.cells.indexOf(name), row, value);
}

std::vector<core::Variant> SlipGrid::RowValues(int row, bool stored) const
{
    std::vector<core::Variant> values;
    appendRowValues(row, stored, values);
    return values;
}

void SlipGrid::appendRowValues(int row, bool stored, std::vector<core::Variant> &out) const
{
    if (row < 0 || row >= RowCount())
        return;
    const Row &line = m_rows[static_cast<std::size_t>(row)];
    if (!stored) {
        out.insert(out.end(), line.current.begin(), line.current.end());
        return;
    }
    // The vector may already hold other rows, so this row's values are addressed from here. With 5
    // values present and the bit of cell 1 set, out[6] is replaced by current[1].
    const std::size_t first = out.size();
    if (line.stored.empty())
        out.resize(first + line.current.size());
    else
        out.insert(out.end(), line.stored.begin(), line.stored.end());
    const std::size_t count = std::min(out.size() - first, line.current.size());
    // Cells whose bit is set have nothing valid in the stored vector, so their current value takes
    // its place. With no bit set the loop ends at once.
    for (std::size_t i = 0; line.storedIsCurrent != 0 && i < count; ++i) {
        if (line.storedIsCurrent & cellBit(int(i)))
            out[first + i] = line.current[i];
    }
}

QString SlipGrid::PickCellName() const
{
    const SlipCell *cell = m_layout.cells.Item(m_pickCell);
    return cell ? cell->Name : QString();
}

// Null covers an unknown cell, a row out of range and a row that has no states yet; callers then
// fall back on the layout's cell. Row -1 has no states of its own.
const SlipGrid::CellState *SlipGrid::stateOf(int index, int row) const
{
    if (!m_layout.cells.Item(index) || row < 0 || row >= RowCount())
        return nullptr;
    const Row &line = m_rows[static_cast<std::size_t>(row)];
    return line.states.empty() ? nullptr : &line.states[static_cast<std::size_t>(index)];
}

SlipGrid::CellState *SlipGrid::writableState(int index, int row)
{
    if (!m_layout.cells.Item(index) || row < 0 || row >= RowCount())
        return nullptr;
    Row &line = m_rows[static_cast<std::size_t>(row)];
    // States are made for the whole row at the first write, so rows without own colours or flags
    // carry none.
    if (line.states.empty())
        line.states.resize(line.current.size());
    return &line.states[static_cast<std::size_t>(index)];
}

// -1 says that the cell has no colour of its own. The wide type keeps that apart from system
// colours: 0x8000000F stays the positive number 2147483663.
qint64 SlipGrid::PickBackColor() const
{
    const CellState *state = stateOf(m_pickCell, m_pickRow);
    return state ? state->back : -1;
}

void SlipGrid::setPickBackColor(qint64 color)
{
    if (CellState *state = writableState(m_pickCell, m_pickRow)) {
        // Any negative number takes the cell back to the colour of the layout.
        state->back = color < 0 ? -1 : color;
        repaintCell(m_pickCell, m_pickRow);
    }
}

qint64 SlipGrid::PickForeColor() const
{
    const CellState *state = stateOf(m_pickCell, m_pickRow);
    return state ? state->fore : -1;
}

void SlipGrid::setPickForeColor(qint64 color)
{
    if (CellState *state = writableState(m_pickCell, m_pickRow)) {
        state->fore = color < 0 ? -1 : color;
        repaintCell(m_pickCell, m_pickRow);
    }
}

// The row's own flag has three states: below 0 it is unset and the layout's flag counts, 0 is off
// and anything above is on. The member pointers pick the pair to compare; an unknown cell gives
// false.
bool SlipGrid::effectiveFlag(int index, int row, signed char CellState::*own, bool SlipCell::*inherited) const
{
    const CellState *state = stateOf(index, row);
    if (state && state->*own >= 0)
        return state->*own != 0;
    const SlipCell *cell = m_layout.cells.Item(index);
    return cell && cell->*inherited;
}

void SlipGrid::setOwnFlag(signed char CellState::*own, bool on)
{
    // Writes 0 or 1, never the unset state, so the cell stops following the layout's flag even
    // when both are equal.
    if (CellState *state = writableState(m_pickCell, m_pickRow))
        state->*own = on ? 1 : 0;
}

bool SlipGrid::PickEnterable() const { return effectiveFlag(m_pickCell, m_pickRow, &CellState::enterable, &SlipCell::TabStop); }

void SlipGrid::setPickEnterable(bool on) { setOwnFlag(&CellState::enterable, on); }

bool SlipGrid::PickLocked() const { return effectiveFlag(m_pickCell, m_pickRow, &CellState::locked, &SlipCell::Locked); }

void SlipGrid::setPickLocked(bool on) { setOwnFlag(&CellState::locked, on); }

Color SlipGrid::effectiveBackColor(int index, int row) const
{
    const CellState *state = stateOf(index, row);
    if (state && state->back >= 0)
        return static_cast<Color>(state->back);
    const SlipCell *cell = m_layout.cells.Item(index);
    return cell ? cell->BackColor : 0xFFFFFF;
}

Color SlipGrid::effectiveForeColor(int index, int row) const
{
    const CellState *state = stateOf(index, row);
    if (state && state->fore >= 0)
        return static_cast<Color>(state->fore);
    const SlipCell *cell = m_layout.cells.Item(index);
    return cell ? cell->ForeColor : 0;
}

void SlipGrid::AddRow(int row, bool after)
{
    // A row number out of range, -1 included, appends whatever after says.
    int at = RowCount();
    if (row >= 0 && row < RowCount())
        at = after ? row + 1 : row;
    m_rows.emplace(m_rows.begin() + at)->current.resize(static_cast<std::size_t>(m_layout.cells.Count()));
    // The cursor and the open editor stay with their rows: when a row is put in at 2, active row 3
    // becomes 4.
    if (m_activeRow >= at)
        ++m_activeRow;
    if (m_editor && m_editing.row >= at)
        ++m_editing.row;
    // Filling a slip adds rows one by one: the scroll bar follows once, and only a row that
    // is shown asks for paint.
    scheduleScrollBar();
    if (changeCheckWanted() && (!isRowsLayout() || at < m_topRow + visibleRowCount()))
        updateChangedCells();
    // Emitted last, when rows, cursor and editor position already agree, so a receiver finds the
    // new row in place.
    if (m_insertedRowHeard)
        emit InsertedRow(at);
}

void SlipGrid::DeleteRow(int row)
{
    if (row < 0 || row >= RowCount())
        return;
    // The editor has to go before its row does; m_editing would otherwise point at another row.
    if (m_editor && m_editing.row == row)
        closeEditor();
    m_rows.erase(m_rows.begin() + row);
    // Lowered at most once. With 5 rows and row 4 active, deleting row 4 makes 3 active; deleting
    // active row 1 keeps 1, which is now the following row. Deleting the only row gives -1.
    if (m_activeRow > row || m_activeRow >= RowCount())
        --m_activeRow;
    if (m_editor && m_editing.row > row)
        --m_editing.row;
    m_topRow = std::clamp(m_topRow, 0, std::max(0, RowCount() - 1));
    updateScrollBar();
    updateChangedCells();
}

void SlipGrid::DeleteRows(std::vector<int> rows)
{
    std::erase_if(rows, [this](int row) { return row < 0 || row >= RowCount(); });
    if (rows.empty())
        return;
    // The binary searches and the single pass below need the numbers in ascending order, and a
    // duplicate would count one row twice.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    const auto doomed = [&rows](int row) { return std::binary_search(rows.begin(), rows.end(), row); };
    // How many deleted rows lie before a row that stays.
    const auto before = [&rows](int row) { return int(std::lower_bound(rows.begin(), rows.end(), row) - rows.begin()); };
    if (m_editor && doomed(m_editing.row))
        closeEditor();
    // If rows 1 and 3 go, an editor in row 4 moves to row 2.
    if (m_editor)
        m_editing.row -= before(m_editing.row);
    // The active row moves as it would if the rows were deleted one by one from the last.
    int count = RowCount();
    // With 5 rows, row 4 active and rows 1 and 4 deleted, the first step gives 3 and the second 2,
    // the last row left.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        --count;
        if (m_activeRow > *row || m_activeRow >= count)
            --m_activeRow;
    }
    std::size_t kept = 0;
    auto next = rows.cbegin();  // the next row to go: both run in order
    // Closes the gaps in one pass. When rows 1 and 3 of 5 go, row 2 moves to 1 and row 4 to 2, and
    // the resize to 3 cuts off the rest.
    for (std::size_t row = 0; row < m_rows.size(); ++row) {
        if (next != rows.cend() && *next == int(row)) {
            ++next;
            continue;
        }
        // Rows before the first deleted one are already in place and must not be moved onto
        // themselves.
        if (kept != row)
            m_rows[kept] = std::move(m_rows[row]);
        ++kept;
    }
    m_rows.resize(kept);
    m_topRow = std::clamp(m_topRow, 0, std::max(0, RowCount() - 1));
    updateScrollBar();
    updateChangedCells();
}

void SlipGrid::ClearRows()
{
    closeEditor();
    m_rows.clear();
    m_activeCell = m_activeRow = -1;
    m_topRow = 0;
    updateScrollBar();
    updateChangedCells();
}

// Runs from cellsInserted, when the layout already has the new cells but the rows do not. Each
// vector a row has must grow at the same index, or values would land in the neighbouring cell.
void SlipGrid::insertCellSlots(int index, int count)
{
    for (Row &line : m_rows) {
        // The cells move: stored values that were the current ones are kept as such first.
        for (int i = 0; line.storedIsCurrent != 0; ++i) {
            if (line.storedIsCurrent & cellBit(i))
                storedSlot(line, i) = line.current[static_cast<std::size_t>(i)];
        }
        line.current.insert(line.current.begin() + index, static_cast<std::size_t>(count), core::Variant());
        if (!line.stored.empty())
            line.stored.insert(line.stored.begin() + index, static_cast<std::size_t>(count), core::Variant());
        if (!line.states.empty())
            line.states.insert(line.states.begin() + index, static_cast<std::size_t>(count), CellState());
    }
    // The active cell keeps its identity: with one cell put in at 2, active cell 2 becomes 3.
    if (m_activeCell >= index)
        m_activeCell += count;
    m_shownTitles.clear();
    m_shownBody.clear();
    updateAll();
}

void SlipGrid::setAllowInput(bool on)
{
    m_allowInput = on;
    // Text already typed is committed when input is turned off.
    if (!on)
        commitEditor();
}

void SlipGrid::setRedraw(bool on)
{
    m_redraw = on;
    if (!on)
        return;
    updateScrollBar();
    // updateAll leaves its mark while redrawing is off, so a full repaint asked for in that time
    // is made up here; otherwise only changed cells are looked for.
    if (m_fullUpdatePending)
        update();
    else
        updateChangedCells();
}

void SlipGrid::setProtectLevel(int level)
{
    // Only the step between zero and non-zero counts: going from level 1 to 2 repaints nothing
    // here, though an open editor is still committed.
    const bool changed = (m_protectLevel != 0) != (level != 0);
    m_protectLevel = level;
    if (level != 0)
        commitEditor();
    if (changed)
        update();  // check boxes look live or greyed
}

// At least 1, because row positions are found by dividing by it.
int SlipGrid::bandHeight() const { return std::max(1, m_layout.cells.Height()); }

int SlipGrid::titleHeight() const { return isRowsLayout() ? m_layout.titleCells.Height() : 0; }

QRect SlipGrid::cellRectOf(int index, int row) const
{
    const SlipCell *cell = m_layout.cells.Item(index);
    if (!cell)
        return {};
    if (!isRowsLayout())
        return cell->rect;
    // With a title of 20, bands of 30 and top row 5, a cell of row 7 moves down by 20 + 2 * 30 =
    // 80. Rows above the top row get rectangles further up, which are not clipped.
    return cell->rect.translated(0, titleHeight() + (row - m_topRow) * bandHeight());
}

// A negative row means the top row. The output arguments are written only when the result is true;
// a hidden cell and a part other than 0 or 1 give false.
bool SlipGrid::CellRect(int part, const QString &name, int row, int &left, int &top, int &width, int &height) const
{
    const SlipCells &band = part == 1 ? m_layout.titleCells : m_layout.cells;
    const int index = band.indexOf(name);
    const SlipCell *cell = band.Item(index);
    if (!cell || !cell->visible || (part != 0 && part != 1))
        return false;
    const QRect rect = part == 1 ? cell->rect : cellRectOf(index, row < 0 ? m_topRow : row);
    left = rect.x();
    top = rect.y();
    width = rect.width();
    height = rect.height();
    return true;
}

bool SlipGrid::CellAtPoint(int x, int y, int &part, int &index, int &row) const
{
    // Where visible cells overlap, the one with the lowest index is hit.
    const auto hit = [x](const SlipCells &band, int localY) {
        for (int i = 0; i < band.Count(); ++i) {
            const SlipCell &cell = *band.Item(i);
            if (cell.visible && cell.rect.contains(x, localY))
                return i;
        }
        return -1;
    };
    if (isRowsLayout() && y < titleHeight()) {
        const int found = hit(m_layout.titleCells, y);
        if (found < 0)
            return false;
        part = 1;
        index = found;
        row = -1;
        return true;
    }
    // Without a row band the hit belongs to row 0 if there are rows, and otherwise to -1, which
    // valueSlot takes as the cell's own value.
    int hitRow = RowCount() > 0 ? 0 : -1;
    int localY = y;
    if (isRowsLayout()) {
        if (y < titleHeight())
            return false;
        // With a title of 20, bands of 30 and top row 5, y = 95 is 75 below the title: row 5 + 2 =
        // 7, at 15 within its band.
        hitRow = m_topRow + (y - titleHeight()) / bandHeight();
        if (hitRow >= RowCount())
            return false;
        localY = (y - titleHeight()) % bandHeight();
    }
    const int found = hit(m_layout.cells, localY);
    if (found < 0)
        return false;
    part = 0;
    index = found;
    row = hitRow;
    return true;
}

core::Variant SlipGrid::SetupOption(char letter) const
{
    // 'A' to 'H' give slots 0 to 7. Other characters, lower-case letters among them, read Empty
    // and are not written by the setter.
    const int n = letter - 'A';
    return n >= 0 && n < 8 ? m_setupOptions[static_cast<std::size_t>(n)] : core::Variant();
}

void SlipGrid::setSetupOption(char letter, const core::Variant &value)
{
    const int n = letter - 'A';
    if (n < 0 || n >= 8)
        return;
    m_setupOptions[static_cast<std::size_t>(n)] = value;
    // 'F' is slot 5, which updateScrollBar reads to decide whether the bar may show.
    if (letter == 'F')
        updateScrollBar();
}

void SlipGrid::setSetupColor(Color color)
{
    m_setupColor = color;
    updateAll();
}

void SlipGrid::setMousePointer(int pointer)
{
    m_mousePointer = pointer;
    if (pointer == 11)
        setCursor(Qt::WaitCursor);
    else if (pointer == 13)
        setCursor(Qt::BusyCursor);
    else
        unsetCursor();
}

QSize SlipGrid::layoutSize() const
{
    if (!isRowsLayout())
        return {m_layout.cells.Width(), m_layout.cells.Height()};
    return {std::max(m_layout.cells.Width(), m_layout.titleCells.Width()), titleHeight() + RowCount() * bandHeight()};
}

QSize SlipGrid::sizeHint() const
{
    if (!isRowsLayout())
        return layoutSize().expandedTo({40, 20});
    // The hint allows for ten bands however many rows there are, while layoutSize grows with the
    // rows.
    return QSize(std::max(m_layout.cells.Width(), m_layout.titleCells.Width()) + 18, titleHeight() + 10 * bandHeight());
}

// Counts whole bands only: a height of 100 less a title of 20 holds 2 bands of 30. It is never
// below 1, even when the grid is too low for one band.
int SlipGrid::visibleRowCount() const { return std::max(1, (height() - titleHeight()) / bandHeight()); }

void SlipGrid::ensureRowVisible(int row)
{
    if (!isRowsLayout() || row < 0)
        return;
    if (row < m_topRow)
        setTopRow(row);
    else if (row >= m_topRow + visibleRowCount())
        setTopRow(row - visibleRowCount() + 1);
}

void SlipGrid::updateScrollBar()
{
    // An unset option counts as 2, which allows the bar; 0 and 1 keep it hidden however many rows
    // there are.
    const int option = m_setupOptions[5].isEmpty() ? 2 : core::CLng(m_setupOptions[5], 2);
    const bool wanted = isRowsLayout() && option != 0 && option != 1 && RowCount() > visibleRowCount();
    m_scrollBar->setVisible(wanted);
    if (!wanted)
        return;
    // Setting the range or the value can emit valueChanged, which would call setTopRow in the
    // middle of this update.
    const QSignalBlocker quiet(m_scrollBar);
    m_scrollBar->setGeometry(width() - m_scrollBar->sizeHint().width(), 0, m_scrollBar->sizeHint().width(), height());
    // With 20 rows and 8 visible the bar runs from 0 to 12, so that its end shows the last row at
    // the bottom.
    m_scrollBar->setRange(0, std::max(0, RowCount() - visibleRowCount()));
    m_scrollBar->setPageStep(visibleRowCount());
    m_scrollBar->setValue(m_topRow);
}

// However many rows are added before the event loop runs again, only one update is queued. The
// flag is lowered before that update, so a later call can queue another.
void SlipGrid::scheduleScrollBar()
{
    if (m_scrollBarPending)
        return;
    m_scrollBarPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_scrollBarPending = false;
            updateScrollBar();
        },
        Qt::QueuedConnection);
}

void SlipGrid::updateAll()
{
    // Marked even while redrawing is off, so that setRedraw knows a full repaint is owed.
    m_fullUpdatePending = true;
    if (m_redraw)
        update();
}

void SlipGrid::repaintCell(int index, int row)
{
    // A whole repaint or a check of the changed cells on its way covers every cell; a hidden
    // cell shows nothing.
    if (!changeCheckWanted())
        return;
    const SlipCell *cell = m_layout.cells.Item(index);
    if (!cell || !cell->visible)
        return;
    const QRect rect = cellRectOf(index, row);
    // The rectangle of a row scrolled out of view lies outside the widget and needs no paint.
    if (rect.intersects(this->rect()))
        update(rect);
}

void SlipGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The height decides how many rows fit, and with that whether the bar is needed, its range and
    // its place.
    updateScrollBar();
}

}  // namespace platform::slipgrid

// The slip-grid control: named cells laid out by a layout template, shown as one record or as
// rows under a title band, painted by the widget itself with one in-place editor at a time.
// The slip engine drives it through the members below and hears it through the signals,
// which are raised synchronously in the order README.md ("Event timing") fixes.
#pragma once

#include "platform/slipgrid/CellPainter.h"
#include "platform/slipgrid/KeyMap.h"
#include "platform/slipgrid/SlipLayout.h"

#include "core/Variant.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <array>
#include <optional>
#include <cstdint>
#include <vector>

class QScrollBar;

namespace platform::slipgrid {

class SlipGrid : public QWidget {
    Q_OBJECT

public:
    explicit SlipGrid(QWidget *parent = nullptr);
    ~SlipGrid() override;

    // Loading. A refused or missing template leaves the grid empty and returns false; the
    // reasons go to the diagnostic log and stay readable in loadReasons(). KeyMap is kept.
    bool LoadLayout(const QString &path, bool unused = false);
    QStringList loadReasons() const { return m_loadReasons; }
    bool isRowsLayout() const { return m_layout.type == SlipLayout::Rows; }
    QString fontFamily() const { return m_layout.fontFamily; }
    double fontPoints() const { return m_layout.fontPoints; }

    SlipCells &Cells() { return m_layout.cells; }
    const SlipCells &Cells() const { return m_layout.cells; }
    SlipCells &TitleCells() { return m_layout.titleCells; }
    const SlipCells &TitleCells() const { return m_layout.titleCells; }
    SlipCells &PrintCells() { return m_layout.printCells; }
    const SlipCells &PrintCells() const { return m_layout.printCells; }
    KeyMap &keyMap() { return m_keyMap; }

    // Cursor. Setting either commits an open editor first; any cell may be set, locked
    // cells and dEnd included. "" and -1 mean none.
    QString ActiveCell() const;
    void setActiveCell(const QString &name);
    int ActiveRow() const { return m_activeRow; }
    void setActiveRow(int row);
    int RowCount() const { return static_cast<int>(m_rows.size()); }
    int TopRow() const { return m_topRow; }
    void setTopRow(int row);

    // Values by cell name or index and row. Row -1 (a grid without rows) is the layout
    // cell's own Value. Writing a different current value raises Change.
    core::Variant CellValue(const QString &name, int row) const;
    core::Variant CellValue(int index, int row) const;
    void setCellValue(const QString &name, int row, const core::Variant &value);
    void setCellValue(int index, int row, const core::Variant &value) { writeValue(index, row, value); }
    void setCellValue(int index, int row, core::Variant &&value) { writeValue(index, row, std::move(value)); }
    // The value the program's text gives a cell, judged as typed text is by the cell's entry
    // rule; nullopt, said on the status line, when the cell refuses it. A value that is no text
    // passes as it is.
    std::optional<core::Variant> enteredValue(int index, const core::Variant &value) const;
    core::Variant CellStoredValue(const QString &name, int row) const;
    core::Variant CellStoredValue(int index, int row) const;
    // The same values read in place, for a pass over many rows that copies only what it keeps:
    // Empty for a cell or row that does not exist; valid until the grid is next written.
    const core::Variant &cellValueRef(int index, int row) const
    {
        if (row >= 0 && row < RowCount())
            return inLayout(index) ? m_rows[static_cast<std::size_t>(row)].current[static_cast<std::size_t>(index)] : kNoValue;
        const core::Variant *slot = valueSlot(index, row);
        return slot ? *slot : kNoValue;
    }
    const core::Variant &cellStoredValueRef(int index, int row) const
    {
        if (!inLayout(index) || row < 0 || row >= RowCount())
            return kNoValue;
        const Row &line = m_rows[static_cast<std::size_t>(row)];
        if (line.storedIsCurrent & cellBit(index))
            return line.current[static_cast<std::size_t>(index)];
        return line.stored.empty() ? kNoValue : line.stored[static_cast<std::size_t>(index)];
    }
    void setCellStoredValue(const QString &name, int row, const core::Variant &value);
    void setCellStoredValue(int index, int row, const core::Variant &value) { writeStoredValue(index, row, value); }
    void setCellStoredValue(int index, int row, core::Variant &&value) { writeStoredValue(index, row, std::move(value)); }
    // Both at once, as a fill from a query writes a value read: the stored value is the current
    // one, without a copy, until either is written again.
    void setCellValueAndStored(int index, int row, core::Variant &&value);

    // A row's current or stored values, one per cell in cell order, copied at once (as a
    // save keeps every row before it writes them); empty for a row that does not exist.
    std::vector<core::Variant> RowValues(int row, bool stored) const;
    // The same appended to out, for a copy of many rows in one piece of storage.
    void appendRowValues(int row, bool stored, std::vector<core::Variant> &out) const;

    bool Editing() const { return m_editor != nullptr; }
    // True opens the editor on the active cell with its value; false commits.
    void setEditing(bool on);
    QString EditText() const;
    void setEditText(const QString &text);

    // One addressed cell of one row.
    int PickRow() const { return m_pickRow; }
    void setPickRow(int row) { m_pickRow = row; }
    QString PickCellName() const;
    void setPickCellName(const QString &name) { m_pickCell = m_layout.cells.indexOf(name); }
    int PickCellIndex() const { return m_pickCell; }
    void setPickCellIndex(int index) { m_pickCell = index; }
    core::Variant PickValue() const { return CellValue(m_pickCell, m_pickRow); }
    void setPickValue(const core::Variant &value) { setCellValue(m_pickCell, m_pickRow, value); }
    core::Variant PickStoredValue() const { return CellStoredValue(m_pickCell, m_pickRow); }
    void setPickStoredValue(const core::Variant &value) { setCellStoredValue(m_pickCell, m_pickRow, value); }
    // -1 while the row has no colour of its own for the cell; setting -1 removes it.
    qint64 PickBackColor() const;
    void setPickBackColor(qint64 color);
    // The text colour, likewise.
    qint64 PickForeColor() const;
    void setPickForeColor(qint64 color);
    // Effective values: the row's own setting, else the layout cell's (TabStop, Locked).
    bool PickEnterable() const;
    void setPickEnterable(bool on);
    bool PickLocked() const;
    void setPickLocked(bool on);

    // Rows. AddRow(-1, ...) appends; after false inserts before the row. Rows added here
    // raise InsertedRow only; RowInserting is asked only for rows the grid adds itself.
    void AddRow(int row, bool after);
    void DeleteRow(int row);
    // Deletes the given rows (any order, out-of-range ones passed over) in one pass: the rows
    // after them move once, not once per deleted row.
    void DeleteRows(std::vector<int> rows);
    void ClearRows();
    bool BlankRowAtEnd() const { return m_blankRowAtEnd; }
    void setBlankRowAtEnd(bool on) { m_blankRowAtEnd = on; }
    bool AllowInput() const { return m_allowInput; }
    void setAllowInput(bool on);
    // While off nothing is painted; on again repaints what changed meanwhile.
    bool Redraw() const { return m_redraw; }
    void setRedraw(bool on);
    // 0 editable; 1 and 3 take no input (rows, header), the cursor still moves.
    int ProtectLevel() const { return m_protectLevel; }
    void setProtectLevel(int level);

    // Geometry in pixels within the control: the row band is placed by TopRow under the title
    // band. False for an unknown or hidden cell. part 0 is Cells; 1 the title band.
    bool CellRect(int part, const QString &name, int row, int &left, int &top, int &width, int &height) const;
    // A hit on a body cell gives part 0, its index and row; on a title cell part 1, its index
    // and row -1.
    bool CellAtPoint(int x, int y, int &part, int &index, int &row) const;

    // Set-up values kept for the engine: SetupOption('A') to SetupOption('H'). SetupOption F
    // chooses the scroll bar: 2 or 3 shows a vertical one for a rows layout.
    core::Variant SetupOption(char letter) const;
    void setSetupOption(char letter, const core::Variant &value);
    Color SetupColor() const { return m_setupColor; }
    void setSetupColor(Color color);
    int BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(int style) { m_borderStyle = style; }
    int Appearance() const { return m_appearance; }
    void setAppearance(int appearance) { m_appearance = appearance; }
    // 11 the wait cursor, 13 the busy arrow, anything else the normal arrow.
    int MousePointer() const { return m_mousePointer; }
    void setMousePointer(int pointer);

    // How one cell of one row looks now: its row's colours over the layout's.
    Color effectiveBackColor(int index, int row) const;
    Color effectiveForeColor(int index, int row) const;
    // The whole size of the layout in pixels (record area, or title band and every row).
    QSize layoutSize() const;
    QSize sizeHint() const override;

signals:
    void Change(const QString &name, int row);
    void CellClick();
    void CellDblClick();
    void CellEntered(const QString &name, int row);
    void InsertedRow(int row);
    void RowInserting(int row, bool &cancel);
    void RowChanged(int previousRow);
    // keyCode is a Windows virtual-key code; setting it to 0 consumes the key. shift: 1 Shift,
    // 2 Ctrl, 4 Alt.
    void KeyDown(int &keyCode, int shift);
    // x and y in twips within the control; button 1 left, 2 right, 4 middle.
    void MouseDown(int button, int shift, double x, double y);
    void MouseUp(int button, int shift, double x, double y);
    void GotFocus();
    void LostFocus();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void connectNotify(const QMetaMethod &signal) override;

private:
    struct CellState {
        qint64 back = -1;
        qint64 fore = -1;
        signed char locked = -1;     // -1 inherits from the layout cell
        signed char enterable = -1;  // -1 inherits TabStop
    };
    struct Row {
        std::vector<core::Variant> current;
        std::vector<core::Variant> stored;  // empty until a stored value is written
        std::vector<CellState> states;      // empty until a row setting is written
        // The cells (of the first 64) whose stored value is the current one: their slot in
        // stored is left Empty.
        std::uint64_t storedIsCurrent = 0;
    };
    static inline const core::Variant kNoValue;
    bool inLayout(int index) const { return index >= 0 && index < m_layout.cells.Count(); }
    static constexpr std::uint64_t cellBit(int index) { return index >= 0 && index < 64 ? std::uint64_t(1) << index : 0; }
    struct Cursor {
        int cell = -1;
        int row = -1;
        friend bool operator==(const Cursor &, const Cursor &) = default;
    };
    // What one cell showed when it was last painted whole; a row not there shows nothing.
    struct ShownCell {
        bool known = false;
        bool rowThere = false;
        core::Variant value;
        CellLook look;
        bool operator==(const ShownCell &) const = default;
    };

    // Model (SlipGrid.cpp)
    // The current value's slot: a row's cell, or the layout cell's own Value for row -1.
    const core::Variant *valueSlot(int index, int row) const;
    core::Variant *valueSlot(int index, int row);
    // The row's own stored slot of the cell, no longer shared with the current value.
    core::Variant &storedSlot(Row &line, int index);
    // Before the current value of a cell whose stored value it is changes: the stored value keeps it.
    void keepStoredValue(Row &line, int index);
    // The row when index and row name a cell of an existing row, else null. Filling a slip
    // writes thousands of values into such cells: the writes below reach them inline.
    Row *rowOfCell(int index, int row)
    {
        const bool inRows = row >= 0 && row < RowCount() && index >= 0 && index < m_layout.cells.Count();
        return inRows ? &m_rows[static_cast<std::size_t>(row)] : nullptr;
    }
    template <typename Value>
    void writeValue(int index, int row, Value &&value)
    {
        Row *line = rowOfCell(index, row);
        core::Variant *slot = line ? &line->current[static_cast<std::size_t>(index)] : valueSlot(index, row);
        // Values of two types always differ: a new row's Empty cells take a value without a comparison.
        if (!slot || (slot->type() == value.type() && *slot == value))
            return;
        if (line && (line->storedIsCurrent & cellBit(index)))
            keepStoredValue(*line, index);
        *slot = std::forward<Value>(value);
        if (changeCheckWanted())
            repaintCell(index, row);
        // A fill writes thousands of values, mostly where no one listens; a blocked grid says nothing.
        if (m_changeHeard && !signalsBlocked())
            emitChange(index, row);
    }
    template <typename Value>
    void writeStoredValue(int index, int row, Value &&value)
    {
        if (Row *line = rowOfCell(index, row))
            storedSlot(*line, index) = std::forward<Value>(value);
    }
    void emitChange(int index, int row);
    const CellState *stateOf(int index, int row) const;
    CellState *writableState(int index, int row);
    // The row's own setting of the cell when it has one, else the layout cell's.
    bool effectiveFlag(int index, int row, signed char CellState::*own, bool SlipCell::*inherited) const;
    void setOwnFlag(signed char CellState::*own, bool on);
    void insertCellSlots(int index, int count);
    int bandHeight() const;
    int titleHeight() const;
    QRect cellRectOf(int index, int row) const;
    int visibleRowCount() const;
    void ensureRowVisible(int row);
    void updateScrollBar();
    void scheduleScrollBar();
    void repaintCell(int index, int row);
    void updateAll();
    // Rows, values, colours or the cursor changed: the cells that now look other than they were
    // painted are repainted, once the current batch of changes is done.
    void updateChangedCells();
    // False while drawing is off or a whole repaint or a check is already on its way.
    bool changeCheckWanted() const { return m_redraw && !m_fullUpdatePending && !m_changeCheckPending; }

    // Painting (SlipGridPaint.cpp)
    template <typename Visit>
    void forEachShownCell(Visit visit) const;
    ShownCell lookOf(const SlipCells &band, int index, int row, bool body) const;
    ShownCell &shownSlot(bool body, int slot, int index);
    void repaintChangedCells();

    // Cursor and input (SlipGridInput.cpp)
    Cursor cursor() const { return {m_activeCell, m_activeRow}; }
    void moveCursor(Cursor target);
    bool isStop(int index, int row) const;
    bool canEdit(int index, int row) const;
    std::vector<int> tabOrder() const;
    bool stepCell(bool forward, bool passFocusAtEnd);
    bool stepRow(int delta);
    bool atTabEnd(bool forward) const;
    bool addRowByGrid();
    bool handleKey(QKeyEvent *event, bool inEditor);
    bool builtInKey(QKeyEvent *event, bool inEditor);
    void openEditor(const QString *typed);
    bool commitEditor();
    void closeEditor();
    void toggleCheckBox(int index, int row);
    int shiftState(Qt::KeyboardModifiers modifiers) const;

    SlipLayout m_layout;
    QStringList m_loadReasons;
    std::vector<Row> m_rows;
    KeyMap m_keyMap;
    int m_activeCell = -1;
    int m_activeRow = -1;
    int m_topRow = 0;
    int m_pickRow = -1;
    int m_pickCell = -1;
    bool m_blankRowAtEnd = false;
    bool m_allowInput = true;
    bool m_redraw = true;
    // Change and InsertedRow have (or had) a receiver; a fill need not raise them before.
    bool m_changeHeard = false;
    bool m_insertedRowHeard = false;
    int m_protectLevel = 0;
    std::array<core::Variant, 8> m_setupOptions;
    Color m_setupColor = 0x8000000F;
    int m_borderStyle = 0;
    int m_appearance = 0;
    int m_mousePointer = 0;
    QPointer<QWidget> m_editor;
    Cursor m_editing;
    Cursor m_pressed;
    bool m_closingEditor = false;
    // The editor opened empty for typing, and an entry was refused since: an edit left empty
    // then keeps the cell's value, as a refused entry never empties a cell.
    bool m_openedForTyping = false;
    bool m_refusedInEdit = false;
    bool m_forwarding = false;
    // The key on its way to the editor: one the editor leaves comes up to the grid, its parent,
    // and was handled on its way in.
    const QKeyEvent *m_editorKey = nullptr;
    bool m_scrollBarPending = false;
    bool m_fullUpdatePending = false;
    bool m_changeCheckPending = false;
    // What each shown cell looked like when last painted: the title band, then the body by its
    // place on the screen (row minus TopRow; 0 for a record).
    std::vector<ShownCell> m_shownTitles;
    std::vector<ShownCell> m_shownBody;
    QScrollBar *m_scrollBar = nullptr;
};

}  // namespace platform::slipgrid

// The grid's cursor, keys, mouse, focus and in-place editor, in the order of events that
// README.md ("Event timing") fixes: a commit raises Change while the edited cell is still
// the active cell; a move then raises CellEntered and, for a new row, RowChanged.
#include "platform/slipgrid/SlipGrid.h"

#include "platform/slipgrid/CellEditor.h"
#include "platform/slipgrid/CellPainter.h"

#include "platform/win/Twips.h"

#include "core/Convert.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include <algorithm>

namespace platform::slipgrid {

using namespace Qt::StringLiterals;

void SlipGrid::moveCursor(Cursor target)
{
    const Cursor before = cursor();
    commitEditor();
    // A Change handler that moved the cursor itself has the last word.
    if (cursor() != before || target == before)
        return;
    m_activeCell = target.cell;
    m_activeRow = target.row;
    ensureRowVisible(m_activeRow);
    updateChangedCells();
    emit CellEntered(ActiveCell(), m_activeRow);
    if (m_activeRow != before.row)
        emit RowChanged(before.row);
}

bool SlipGrid::isStop(int index, int row) const
{
    const SlipCell *cell = m_layout.cells.Item(index);
    if (!cell || !cell->visible || cell->isLabel())
        return false;
    return effectiveFlag(index, row, &CellState::enterable, &SlipCell::TabStop) && !effectiveFlag(index, row, &CellState::locked, &SlipCell::Locked);
}

bool SlipGrid::canEdit(int index, int row) const
{
    const SlipCell *cell = m_layout.cells.Item(index);
    if (!cell || !m_allowInput || m_protectLevel != 0 || !isEnabled() || !cell->visible || cell->isLabel())
        return false;
    // CellOption 3 marks a cursor stop that takes no input: the engine gives it to dEnd.
    if (cell->CellOption == 3 || (row < 0 && RowCount() > 0) || row >= RowCount())
        return false;
    return !effectiveFlag(index, row, &CellState::locked, &SlipCell::Locked);
}

std::vector<int> SlipGrid::tabOrder() const
{
    std::vector<int> order(static_cast<std::size_t>(m_layout.cells.Count()));
    for (int i = 0; i < m_layout.cells.Count(); ++i)
        order[static_cast<std::size_t>(i)] = i;
    std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
        return m_layout.cells.Item(a)->TabIndex < m_layout.cells.Item(b)->TabIndex;
    });
    return order;
}

// The next stop in tab order after the active cell, in its row; then the first of the next
// row (a row the grid may add). False when there is none.
bool SlipGrid::stepCell(bool forward, bool passFocusAtEnd)
{
    const std::vector<int> order = tabOrder();
    const int row = m_activeRow;
    const auto position = std::find(order.begin(), order.end(), m_activeCell);
    const int at = position == order.end() ? (forward ? -1 : static_cast<int>(order.size())) : static_cast<int>(position - order.begin());
    for (int k = at + (forward ? 1 : -1); k >= 0 && k < static_cast<int>(order.size()); k += forward ? 1 : -1) {
        if (isStop(order[static_cast<std::size_t>(k)], row)) {
            moveCursor({order[static_cast<std::size_t>(k)], row});
            return true;
        }
    }
    if (isRowsLayout()) {
        const int next = row + (forward ? 1 : -1);
        if (next >= 0 && (next < RowCount() || (forward && addRowByGrid()))) {
            int target = m_activeCell;
            for (int k = 0; k < static_cast<int>(order.size()); ++k) {
                const int candidate = order[static_cast<std::size_t>(forward ? k : static_cast<int>(order.size()) - 1 - k)];
                if (isStop(candidate, next)) {
                    target = candidate;
                    break;
                }
            }
            moveCursor({target, next});
            return true;
        }
    }
    if (passFocusAtEnd) {
        commitEditor();
        QWidget::focusNextPrevChild(forward);
    }
    return false;
}

bool SlipGrid::stepRow(int delta)
{
    if (!isRowsLayout())
        return false;
    const int next = m_activeRow + delta;
    if (next < 0)
        return false;
    if (next >= RowCount() && !(delta > 0 && next == RowCount() && addRowByGrid()))
        return false;
    moveCursor({m_activeCell, next});
    return true;
}

bool SlipGrid::atTabEnd(bool forward) const
{
    const std::vector<int> order = tabOrder();
    const auto position = std::find(order.begin(), order.end(), m_activeCell);
    if (position == order.end())
        return false;
    const bool lastRow = !isRowsLayout() || (forward ? m_activeRow >= RowCount() - 1 : m_activeRow <= 0);
    if (forward)
        return lastRow && std::none_of(position + 1, order.end(), [&](int i) { return isStop(i, m_activeRow); });
    return lastRow && std::none_of(order.begin(), position, [&](int i) { return isStop(i, m_activeRow); });
}

bool SlipGrid::addRowByGrid()
{
    if (!m_blankRowAtEnd || !m_allowInput || m_protectLevel != 0)
        return false;
    bool cancel = false;
    const int row = RowCount();
    emit RowInserting(row, cancel);
    if (cancel)
        return false;
    AddRow(-1, true);
    return true;
}

int SlipGrid::shiftState(Qt::KeyboardModifiers modifiers) const
{
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) | (modifiers & Qt::AltModifier ? 4 : 0);
}

// KeyDown first; a consumed key ends there. After a handler that moved the cursor, the key
// only still passes the focus on from either end of the tab order.
bool SlipGrid::handleKey(QKeyEvent *event, bool inEditor)
{
    const QKeyCombination key = normalisedKey(*event);
    const int code = virtualKeyOf(key.key());
    const Cursor before = cursor();
    if (code != 0) {
        int keyCode = code;
        emit KeyDown(keyCode, shiftState(key.keyboardModifiers()));
        if (keyCode == 0)
            return true;
    }
    if (cursor() != before) {
        if (key.key() == Qt::Key_Tab) {
            const bool forward = !(key.keyboardModifiers() & Qt::ShiftModifier);
            if (atTabEnd(forward)) {
                commitEditor();
                QWidget::focusNextPrevChild(forward);
            }
        }
        return true;
    }
    return builtInKey(event, inEditor);
}

bool SlipGrid::builtInKey(QKeyEvent *event, bool inEditor)
{
    const QKeyCombination key = normalisedKey(*event);
    const bool shift = key.keyboardModifiers() & Qt::ShiftModifier;
    if (key.key() == Qt::Key_Tab && (key.keyboardModifiers() & ~Qt::ShiftModifier) == Qt::NoModifier) {
        stepCell(!shift, true);
        return true;
    }
    if (const std::optional<KeyMap::Move> move = m_keyMap.moveOf(key)) {
        if (*move == KeyMap::NextCell || *move == KeyMap::PrevCell)
            stepCell(*move == KeyMap::NextCell, false);
        else
            stepRow(*move == KeyMap::NextRow ? 1 : -1);
        return true;
    }
    if (key.key() == Qt::Key_Escape && inEditor) {
        closeEditor();
        return true;
    }
    const bool plainOrShift = key.keyboardModifiers() == Qt::NoModifier || key.keyboardModifiers() == Qt::ShiftModifier;
    if (inEditor) {
        const bool multiLine = CellEditor::isMultiLine(m_editor);
        // In a multi-line editor Ctrl+Enter starts a new line; the editor has every other key.
        if (multiLine && key.key() == Qt::Key_Return && (key.keyboardModifiers() & Qt::ControlModifier)) {
            CellEditor::insertLineBreak(m_editor);
            return true;
        }
        // A one-line editor keeps the keys that move its caret; the keys that move between rows
        // move as they do outside it, the edit committed first.
        const bool rowKey = key.key() == Qt::Key_Up || key.key() == Qt::Key_Down || key.key() == Qt::Key_PageUp
                            || key.key() == Qt::Key_PageDown;
        if (multiLine || !rowKey || !plainOrShift)
            return false;
    }
    if (!plainOrShift)
        return false;
    switch (key.key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        stepRow(key.key() == Qt::Key_Down ? 1 : -1);
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const std::vector<int> order = tabOrder();
        const auto position = std::find(order.begin(), order.end(), m_activeCell);
        if (position == order.end())
            return true;
        if (key.key() == Qt::Key_Right) {
            const auto next = std::find_if(position + 1, order.end(), [&](int i) { return isStop(i, m_activeRow); });
            if (next != order.end())
                moveCursor({*next, m_activeRow});
        } else {
            for (auto k = position; k != order.begin();) {
                --k;
                if (isStop(*k, m_activeRow)) {
                    moveCursor({*k, m_activeRow});
                    break;
                }
            }
        }
        return true;
    }
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (isRowsLayout() && m_activeRow >= 0) {
            const int step = key.key() == Qt::Key_PageDown ? visibleRowCount() : -visibleRowCount();
            moveCursor({m_activeCell, std::clamp(m_activeRow + step, 0, RowCount() - 1)});
        }
        return true;
    case Qt::Key_F2:
        if (canEdit(m_activeCell, m_activeRow))
            openEditor(nullptr);
        return true;
    case Qt::Key_Space:
        if (const SlipCell *cell = m_layout.cells.Item(m_activeCell); cell && cell->Kind == KindCheckBox) {
            toggleCheckBox(m_activeCell, m_activeRow);
            return true;
        }
        break;
    default:
        break;
    }
    const QString typed = event->text();
    if (!typed.isEmpty() && typed[0].isPrint() && canEdit(m_activeCell, m_activeRow)) {
        openEditor(&typed);
        return true;
    }
    return false;
}

void SlipGrid::openEditor(const QString *typed)
{
    const SlipCell *cell = m_layout.cells.Item(m_activeCell);
    if (!cell || m_editor)
        return;
    QWidget *editor = CellEditor::create(*cell, this);
    if (!editor)
        return;
    m_editor = editor;
    m_editing = cursor();
    editor->setFont(font());
    editor->setGeometry(cellRectOf(m_activeCell, m_activeRow).adjusted(1, 1, -1, -1));
    QPalette colours = editor->palette();
    colours.setColor(QPalette::Base, toQColor(effectiveBackColor(m_activeCell, m_activeRow)));
    colours.setColor(QPalette::Text, toQColor(cell->ForeColor));
    editor->setPalette(colours);
    // A key or a paste the cell's entry rule refuses is refused whole, and said.
    m_openedForTyping = typed != nullptr;
    m_refusedInEdit = false;
    const auto refused = [this] { m_refusedInEdit = true; };
    auto *line = qobject_cast<QLineEdit *>(editor);
    if (const auto *rule = line ? dynamic_cast<const CellEntryValidator *>(line->validator()) : nullptr)
        connect(rule, &CellEntryValidator::refused, this, refused);
    if (typed) {
        // Typing replaces the content: the editor opens empty and takes the key that opened it.
        CellEditor::setText(editor, QString());
        if (line)
            line->insert(*typed);
        else
            CellEditor::setText(editor, *typed);
    } else {
        CellEditor::setText(editor, CellEditor::editText(*cell, CellValue(m_activeCell, m_activeRow)));
    }
    CellEditor::refuseOverLimit(editor, *cell, refused);
    editor->installEventFilter(this);
    editor->show();
    editor->setFocus();
}

// Stores the edit and raises Change; an edit the cell's entry rule refuses (a number or a date
// that does not read as one, a text past the limit) is said and dropped, and the value stays, as
// it does when typing opened the editor empty and nothing but refused entries came, and after a
// number's typing refused whole.
bool SlipGrid::commitEditor()
{
    if (!m_editor || m_closingEditor)
        return false;
    const QString text = CellEditor::text(m_editor);
    const auto *line = qobject_cast<QLineEdit *>(m_editor.data());
    const auto *rule = line ? dynamic_cast<const CellEntryValidator *>(line->validator()) : nullptr;
    const bool typingRefused = rule && rule->typingRefused();
    const Cursor edited = m_editing;
    closeEditor();
    const SlipCell *cell = m_layout.cells.Item(edited.cell);
    if (!cell || typingRefused || (text.isEmpty() && m_openedForTyping && m_refusedInEdit))
        return false;
    const std::optional<core::Variant> value = CellEditor::enteredValue(*cell, text);
    if (!value)
        return false;
    setCellValue(edited.cell, edited.row, *value);
    return true;
}

void SlipGrid::closeEditor()
{
    if (!m_editor)
        return;
    m_closingEditor = true;
    QWidget *editor = m_editor;
    m_editor = nullptr;
    m_editorKey = nullptr;
    editor->removeEventFilter(this);
    const bool hadFocus = editor->hasFocus();
    editor->hide();
    editor->deleteLater();
    if (hadFocus)
        setFocus();
    m_closingEditor = false;
}

void SlipGrid::setEditing(bool on)
{
    if (!on)
        commitEditor();
    else if (!m_editor && canEdit(m_activeCell, m_activeRow))
        openEditor(nullptr);
}

QString SlipGrid::EditText() const { return m_editor ? CellEditor::text(m_editor) : QString(); }

void SlipGrid::setEditText(const QString &text)
{
    if (m_editor)
        CellEditor::setText(m_editor, text);
}

// A two-state box changes 0 and 1; a three-state box (Attribute(2) true) is left to the engine.
void SlipGrid::toggleCheckBox(int index, int row)
{
    const SlipCell *cell = m_layout.cells.Item(index);
    if (!cell || cell->Kind != KindCheckBox || core::CBool(cell->Attribute(2), false) || !canEdit(index, row))
        return;
    const bool on = core::CLng(CellValue(index, row), 0) != 0;
    setCellValue(index, row, core::Variant(static_cast<std::int32_t>(on ? 0 : 1)));
}

void SlipGrid::keyPressEvent(QKeyEvent *event)
{
    // Keys sent to the grid while its editor is open are the editor's.
    // A key the editor leaves comes back to its parent, the grid: it is not sent round again.
    if (m_editor) {
        if (event != m_editorKey && !m_forwarding) {
            m_forwarding = true;
            QCoreApplication::sendEvent(m_editor, event);
            m_forwarding = false;
        }
        m_editorKey = nullptr;
        return;
    }
    if (!handleKey(event, false))
        QWidget::keyPressEvent(event);
}

void SlipGrid::inputMethodEvent(QInputMethodEvent *event)
{
    // Composed text opens the editor as a typed key does and goes on to it.
    if (!m_editor && canEdit(m_activeCell, m_activeRow) && (!event->commitString().isEmpty() || !event->preeditString().isEmpty())) {
        openEditor(nullptr);
        CellEditor::setText(m_editor, QString());
        m_openedForTyping = true;
    }
    if (m_editor)
        QCoreApplication::sendEvent(m_editor, event);
    else
        event->ignore();
}

bool SlipGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_editor) {
        if (event->type() == QEvent::KeyPress) {
            if (handleKey(static_cast<QKeyEvent *>(event), true))
                return true;
            m_editorKey = static_cast<QKeyEvent *>(event);
        } else if (event->type() == QEvent::KeyRelease) {
            m_editorKey = nullptr;
        } else if (event->type() == QEvent::ShortcutOverride) {
            // Tab and the mapped keys belong to the grid even while an editor has the focus.
            const QKeyCombination key = normalisedKey(*static_cast<QKeyEvent *>(event));
            if (key.key() == Qt::Key_Tab || m_keyMap.moveOf(key))
                event->accept();
        } else if (event->type() == QEvent::FocusOut) {
            QWidget *now = QApplication::focusWidget();
            if (now != this && !isAncestorOf(now)) {
                commitEditor();
                emit LostFocus();
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool SlipGrid::focusNextPrevChild(bool next)
{
    // Tab is the grid's own key; only leaving the grid moves the window's focus.
    Q_UNUSED(next);
    return false;
}

void SlipGrid::mousePressEvent(QMouseEvent *event)
{
    commitEditor();
    setFocus(Qt::MouseFocusReason);
    const QPoint at = event->position().toPoint();
    const int shift = shiftState(event->modifiers());
    emit MouseDown(static_cast<int>(event->button()), shift, platform::win::pixelsToTwips(at.x(), this), platform::win::pixelsToTwips(at.y(), this));
    int part = -1;
    int index = -1;
    int row = -1;
    m_pressed = {};
    if (CellAtPoint(at.x(), at.y(), part, index, row) && part == 0 && !m_layout.cells.Item(index)->isLabel()) {
        m_pressed = {index, row};
        moveCursor({index, row});
    }
}

void SlipGrid::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    int part = -1;
    int index = -1;
    int row = -1;
    const bool onCell = CellAtPoint(at.x(), at.y(), part, index, row) && part == 0;
    if (onCell && Cursor{index, row} == m_pressed && event->button() == Qt::LeftButton) {
        toggleCheckBox(index, row);
        emit CellClick();
    }
    m_pressed = {};
    emit MouseUp(static_cast<int>(event->button()), shiftState(event->modifiers()), platform::win::pixelsToTwips(at.x(), this),
                 platform::win::pixelsToTwips(at.y(), this));
}

void SlipGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    int part = -1;
    int index = -1;
    int row = -1;
    if (CellAtPoint(at.x(), at.y(), part, index, row) && part == 0)
        emit CellDblClick();
}

void SlipGrid::wheelEvent(QWheelEvent *event)
{
    if (!isRowsLayout()) {
        event->ignore();
        return;
    }
    setTopRow(m_topRow + (event->angleDelta().y() < 0 ? 3 : -3));
}

void SlipGrid::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    if (m_closingEditor)
        return;
    emit GotFocus();
}

void SlipGrid::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    QWidget *now = QApplication::focusWidget();
    if (m_editor && now == m_editor)
        return;
    if (now == this || isAncestorOf(now))
        return;
    emit LostFocus();
}

}  // namespace platform::slipgrid

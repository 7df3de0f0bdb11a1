// The detail-rows view's answers to its grid's events: changed values, cell entry, keys, the
// row popup on the row marker, focus and rows added by the grid.
#include "slip/uDnr.h"

#include "slip/EntryLists.h"
#include "slip/NoEvents.h"
#include "slip/StepRunner.h"

#include "data/zClt.h"

#include "platform/slipgrid/SlipGrid.h"
#include "platform/win/VirtualKeys.h"

#include "core/Convert.h"
#include "core/Messages.h"
#include "core/Sys.h"

#include <QCoreApplication>

namespace slip {

using platform::slipgrid::SlipGrid;

namespace {

using namespace platform::win::keys;

}  // namespace

// Handlers that act on cells or rows first ask gateClosed(), so that they stay quiet while the
// gate is closed. CellEntered, CellClick and GotFocus all lead to CellCheck, which makes it the
// one place for entering a cell.
void uDnr::connectGrid()
{
    connect(m_grid, &SlipGrid::Change, this, &uDnr::onChange);
    connect(m_grid, &SlipGrid::KeyDown, this, &uDnr::onKeyDown);
    connect(m_grid, &SlipGrid::MouseDown, this, &uDnr::onMouseDown);
    connect(m_grid, &SlipGrid::MouseUp, this, &uDnr::onMouseUp);
    connect(m_grid, &SlipGrid::CellDblClick, this, &uDnr::onDoubleClick);
    connect(m_grid, &SlipGrid::CellEntered, this, [this](const QString &name, int row) {
        if (!gateClosed())
            CellCheck(name, row);
    });
    connect(m_grid, &SlipGrid::CellClick, this, [this] {
        if (!gateClosed())
            CellCheck(m_grid->ActiveCell(), m_grid->ActiveRow());
    });
    connect(m_grid, &SlipGrid::GotFocus, this, [this] {
        if (!gateClosed())
            CellCheck(m_grid->ActiveCell(), m_grid->ActiveRow());
    });
    connect(m_grid, &SlipGrid::InsertedRow, this, [this](int row) {
        if (gateClosed())
            return;
        StepRunner step(m_reporter, QStringLiteral("mDnr_InsertedRow"));
        step([&] { logic().NewMemRow(row); });
    });
    connect(m_grid, &SlipGrid::RowInserting, this, [this](int row, bool &cancel) {
        // Does not ask the gate, so the limit also holds for rows inserted while it is closed.
        // With m_maxRows at 5, rows 0 to 4 are let in and row 5 is cancelled; 0 means no limit.
        if (m_maxRows > 0 && row >= m_maxRows)
            cancel = true;
    });
    connect(m_grid, &SlipGrid::RowChanged, this, [this](int) {
        if (!gateClosed())
            m_currentRow = m_grid->ActiveRow();
    });
    connect(m_grid, &SlipGrid::LostFocus, this, [this] {
        if (gateClosed())
            return;
        StepRunner step(m_reporter, QStringLiteral("mDnr_LostFocus"));
        step([&] {
            std::int32_t row = m_grid->ActiveRow();
            // The target -1 means the row is left without entering another one.
            logic().MoveRw(row, -1);
        });
        // With no current row, coming back to the same row counts as a move again in CellCheck.
        m_currentRow = -1;
    });
}

// Order matters: the value is normalised, then looked up, then announced, and the row is checked
// for edits after that. Changes of kKeyCell are ignored because this class writes the row's state
// word there itself.
void uDnr::onChange(const QString &name, int row)
{
    if (gateClosed() || name == kKeyCell)
        return;
    StepRunner step(m_reporter, QStringLiteral("mDnr_Change"));
    zClt &clt = zClt::instance();
    QString prefix;
    core::Variant value;
    step([&] {
        prefix = clt.ksPfx(name);
        value = logic().vVal(name, row);
    });
    // The rows write the normalised value without closing their gate.
    step([&] { normaliseSymbols(logic(), name, row, prefix, value, false); });
    bool lookedUp = false, wrote = false;
    // Cells with these prefixes are looked up without waiting for the host to ask; lookedUp then
    // keeps a request from eChng from starting a second lookup.
    if (Sys::syInStr(QStringLiteral("yk,ik,nk,no,sk,sb"), prefix)) {
        bool force = false;
        step([&] { sj参照(force, wrote); });
        lookedUp = true;
    }
    QString next;
    // When the lookup has written to the rows itself, eChng and the edit check are skipped for
    // this change.
    if (!wrote) {
        QString cell = name;
        std::int32_t changedRow = row;
        bool lookup = false;
        step([&] { emit eChng(value, cell, changedRow, next, lookup); });
        if (lookup && !lookedUp) {
            bool force = false;
            step([&] { sj参照(force, wrote); });
        }
        step([&] { logic().ChkEdtRw(row); });
    }
    // The cursor moves last, once the row has been checked; next is filled only by a receiver of
    // eChng.
    if (!next.isEmpty())
        step([&] { m_grid->setActiveCell(next); });
}

// keyCode is a reference: setting it to 0 tells the sender that the key is used up, and leaving it
// lets the grid act on it.
void uDnr::onKeyDown(int &keyCode, int shift)
{
    if (gateClosed())
        return;
    StepRunner step(m_reporter, QStringLiteral("mDnr_KeyDown"));
    if (keyCode == kHome) {
        bool home = true;
        step([&] { emit eEntBak(home); });
    }
    const QString active = m_grid->ActiveCell();
    if (active == kKeyCell)
        return;
    const std::int32_t row = m_grid->ActiveRow();
    const std::int32_t rows = m_grid->RowCount();
    if (keyCode == kTab) {
        if (shift == 0) {
            // With 3 rows, Tab on row 0 or 1 goes down one row and is used up. On row 2 the key is
            // left alone, so the grid can deal with it.
            if (row < rows - 1) {
                keyCode = 0;
                m_grid->setActiveRow(row + 1);
            }
        } else if (row <= 0) {
            m_grid->setActiveCell(m_firstCell);
        } else {
            keyCode = 0;
            m_grid->setActiveRow(row - 1);
        }
        return;
    }
    if (shift == kShift) {
        if (keyCode != kEnter)
            return;
        keyCode = 0;
        // Shift+Enter walks backwards: to the previous cell, from the first cell to the row above,
        // and from the first cell of row 0 out of the grid through eEntBak(false).
        if (active != m_firstCell) {
            step([&] { logic().CurMovEnt(false); });
        } else if (row != 0) {
            m_grid->setActiveRow(row - 1);
        } else {
            bool home = false;
            step([&] { emit eEntBak(home); });
        }
        return;
    }
    if (shift == kCtrl)
        return;
    if (keyCode == kEnter || keyCode == kF12) {
        if (active == kEndCell) {
            std::int32_t moved = row;
            bool cancel = false;
            QString next;
            // The host may change the row, cancel the step down or name the next cell. All three
            // answers are used below, so the signal has to come first.
            step([&] { emit eMovRw(moved, cancel, next); });
            if (moved >= rows)
                return;
            keyCode = 0;
            // With 3 rows, leaving row 1 activates row 2 here. Leaving row 2 would need row 3,
            // which does not exist yet, so that move waits until after CellCheck.
            if (!cancel && moved + 1 < rows)
                m_grid->setActiveRow(moved + 1);
            const QString target = next.isEmpty() ? m_firstCell : next;
            step([&] { m_grid->setActiveCell(target); });
            CellCheck(target, moved + 1);
            // The cell-entry step has the grid provide the row after the last one.
            if (!cancel && moved + 1 >= rows && moved + 1 < m_grid->RowCount())
                m_grid->setActiveRow(moved + 1);
            return;
        }
        // Must be read before keyCode is cleared, or F12 could no longer be told from Enter.
        const bool forced = keyCode == kF12;
        keyCode = 0;
        bool locked = false;
        QString cell;
        step([&] { logic().GtLock(locked, cell); });
        if (locked)
            return;
        // In the head cell, Enter goes down the column instead of across the row; on the last row
        // it stays put.
        if (!m_headCell.isEmpty() && active == m_headCell) {
            if (row + 1 < rows)
                m_grid->setActiveRow(row + 1);
            return;
        }
        bool force = forced;
        bool handled = false, wrote = false;
        step([&] { handled = sj参照(force, wrote); });
        // The cursor goes to the next cell only if the lookup did not take the key.
        if (!handled)
            step([&] { logic().CurMovEnt(true); });
        return;
    }
    // The four arrow key codes are consecutive (left, up, right, down: 37 to 40), so this range
    // covers right as well.
    if (keyCode >= kLeft && keyCode <= kDown) {
        // Lets pending events run before the cell's edit state and value are read.
        QCoreApplication::processEvents();
        QString next;
        step([&] {
            if (!logic().bGetEdt(row, active))
                return;
            core::Variant value = logic().vVal(active, row);
            QString cell = active;
            std::int32_t changedRow = row;
            bool lookup = false;
            emit eChng(value, cell, changedRow, next, lookup);
        });
        // The key is left in place so that the grid makes the row change itself.
        if (keyCode == kUp || keyCode == kDown) {
            CellCheck(active, row);
            return;
        }
        if (!next.isEmpty()) {
            keyCode = 0;
            m_grid->setActiveCell(next);
            return;
        }
        bool moved = false;
        QString cell = active;
        step([&] { logic().CurMov(std::int16_t(keyCode), moved, cell); });
        if (moved)
            keyCode = 0;
        // Asks the grid for the position again, since CurMov may have changed it.
        CellCheck(m_grid->ActiveCell(), m_grid->ActiveRow());
        Q_UNUSED(kRight);
    }
}

void uDnr::onMouseDown(int, int, double x, double y)
{
    if (gateClosed())
        return;
    StepRunner step(m_reporter, QStringLiteral("mDnr_MouseDown"));
    step([&] {
        float gY = float(y), gX = float(x);
        std::int32_t row = 0;
        QString cell;
        logic().GtCllKy(gY, gX, row, cell);
        if (row < 0)
            row = 0;
        // The popup belongs to the row marker; a press on another cell is left to the grid's own
        // handling.
        if (cell != kKeyCell)
            return;
        if (row != m_grid->ActiveRow()) {
            std::int32_t from = m_grid->ActiveRow();
            logic().MoveRw(from, row, true);
            m_grid->setActiveRow(row);
            // Brought up to date before GtRwPop, which would otherwise call MoveRw a second time
            // and would take row 0 for the old current row.
            m_currentRow = row;
        }
        QString caption;
        bool copy = false, remove = false, undo = false;
        GtRwPop(row, caption, copy, remove, undo);
        emit ePop(caption, copy, remove, undo);
    });
}

// A check box takes its three-state step; the right button looks up the cell under the point.
void uDnr::onMouseUp(int button, int, double x, double y)
{
    if (gateClosed())
        return;
    StepRunner step(m_reporter, QStringLiteral("mDnr_MouseUp"));
    const auto *active = m_grid->Cells().Item(m_grid->ActiveCell());
    // The check box is tested before the button, so over an active check box the right button
    // steps it too and starts no lookup.
    if (active && active->Kind == platform::slipgrid::KindCheckBox) {
        bool changed = false;
        step([&] { logic().ChkBox3(changed); });
        if (changed)
            step([&] { logic().ChkEdtRw(); });
        return;
    }
    if (button != 2)
        return;
    QString cell;
    step([&] {
        float gY = float(y), gX = float(x);
        std::int32_t row = 0;
        logic().GtCllKy(gY, gX, row, cell);
    });
    // A point outside the cells or on the row marker has nothing to look up.
    if (cell.isEmpty() || cell == kKeyCell)
        return;
    bool force = true, wrote = false;
    step([&] { sj参照(force, wrote); });
}

// A double-click looks up an empty cell.
void uDnr::onDoubleClick()
{
    if (gateClosed())
        return;
    StepRunner step(m_reporter, QStringLiteral("mDnr_DblClick"));
    step([&] {
        if (!logic().ActCellEmpty())
            return;
        // Forced like F12 and the right button, unlike the lookup that follows a changed value.
        bool force = true, wrote = false;
        sj参照(force, wrote);
    });
}

}  // namespace slip

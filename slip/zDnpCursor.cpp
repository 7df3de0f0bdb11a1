// The cursor: entry order for Enter, the cell map for the arrow keys, jumps, cell positions,
// and cell locks.
#include "slip/zDnp.h"

#include "slip/NoEvents.h"
#include "slip/StepRunner.h"

#include "data/zClt.h"

#include "platform/win/Twips.h"

#include "core/Convert.h"

#include <QCoreApplication>

#include <cmath>

namespace slip {

using platform::slipgrid::SlipGrid;

namespace {

// Moves the cursor from cell to cell, tells where a cell sits on the view, and locks or unlocks
// cells. Enter and Shift+Enter walk m_input through CurMovEnt, while the arrow keys walk m_cellMap
// through CurMov. Enter passes a cell by for its place on the pass-through list or its protect
// colour, whereas the arrows ask GtLock, which reads the grid's pick state in the active row.
// CellLockKy therefore sets lock, enterability and colour together.
enum ArrowKey : std::int16_t { KeyLeft = 37, KeyUp = 38, KeyRight = 39, KeyDown = 40 };

}  // namespace

// The result is a place in m_input, not a line of m_entryOrder, so CurMovEnt can step on from it
// directly. The end cell takes the place of the last entry-order line; a name outside the order
// gives nullopt, and the cursor then stays.
std::optional<int> zDnp::entryPosition(const QString &name) const
{
    if (name.compare(kEndCell, Qt::CaseInsensitive) == 0 && !m_entryOrder.empty())
        return m_entryOrder.back().second;
    const auto it = m_entryPlace.constFind(name.toLower());
    if (it == m_entryPlace.cend())
        return std::nullopt;
    return m_entryOrder[std::size_t(*it)].second;
}

bool zDnp::skippedByEnter(const QString &name) const
{
    if (zClt::instance().TbExWd(m_passThrough, name))
        return true;
    const auto *cell = gridOrFail().Cells().Item(name);
    return cell && cell->BackColor == m_colors.protect;
}

void zDnp::CurMovEnt(bool bNxt, const QString &sKyF)
{
    StepRunner step(m_reporter, QStringLiteral("CurMovEnt"));
    step([&] {
        SlipGrid &grid = gridOrFail();
        const QString current = sKyF.isEmpty() ? grid.ActiveCell() : sKyF;
        if (current == u"sb明細")
            return;
        const std::optional<int> position = entryPosition(current);
        if (!position)
            return;
        const int last = int(m_input.size()) - 1;
        if (bNxt) {
            // Say m_input is A, B, C and the cursor is in A at 0. With B passed by, i goes on to 2
            // and C is entered. With B not passed by but missing from m_entryPlace, the walk
            // breaks off and the cursor goes to the end cell, as it does after the last name.
            for (int i = *position + 1; i <= last; ++i) {
                const QString &name = m_input[i];
                if (skippedByEnter(name))
                    continue;
                if (!m_entryPlace.contains(name.toLower()))
                    break;
                grid.setActiveCell(name);
                return;
            }
            grid.setActiveCell(kEndCell);
            return;
        }
        // The min keeps the first index inside m_input when the position lies past its end. Going
        // back, a name outside the entry order is stepped over instead of ending the walk, and
        // with no cell left the cursor stays.
        for (int i = std::min(*position, last + 1) - 1; i >= 0; --i) {
            const QString &name = m_input[i];
            if (skippedByEnter(name) || !m_entryPlace.contains(name.toLower()))
                continue;
            grid.setActiveCell(name);
            QCoreApplication::processEvents();
            return;
        }
    });
}

void zDnp::CurMov(std::int16_t iKy, bool &bMov, QString &sKy)
{
    StepRunner step(m_reporter, QStringLiteral("CurMov"));
    if (iKy < KeyLeft || iKy > KeyDown)
        return;
    step([&] {
        const bool vertical = iKy == KeyUp || iKy == KeyDown;
        const int rowStep = iKy == KeyUp ? -1 : iKy == KeyDown ? 1 : 0;
        const int columnStep = iKy == KeyLeft ? -1 : iKy == KeyRight ? 1 : 0;
        // Each pass starts from a found cell; a locked one starts the next pass.
        for (;;) {
            const std::optional<CellMap::Place> place = m_cellMap.find(sKy);
            if (!place)
                return;
            int row = place->row;
            int column = place->column;
            std::optional<QString> target;
            while (!target) {
                row += rowStep;
                column += columnStep;
                if (row < 1 || row > m_cellMap.rowCount() || column < 1 || column > m_cellMap.columnCount())
                    return;
                if (!vertical || m_fitColumn) {
                    target = m_cellMap.at(row, column);
                    continue;
                }
                // A vertical move searches left from its column first, then right: from column 3
                // into a row with cells at 1 and 4 it lands on 1. A row without cells leaves
                // target empty, so the loop steps on to the next row.
                for (int c = column; c >= 1 && !target; --c)
                    target = m_cellMap.at(row, c);
                for (int c = column + 1; c <= m_cellMap.columnCount() && !target; ++c)
                    target = m_cellMap.at(row, c);
            }
            bMov = true;
            sKy = *target;
            bool locked = false;
            // GtLock may overwrite the name it is given with the active cell's, so it gets a copy;
            // sKy must keep the target, where the next pass starts if it is locked.
            QString name = sKy;
            GtLock(locked, name);
            if (!locked) {
                gridOrFail().setActiveCell(sKy);
                return;
            }
        }
    });
}

void zDnp::ActCell(const QString &sKy)
{
    StepRunner step(m_reporter, QStringLiteral("ActCell"));
    if (sKy.isEmpty() || bMemCL(sKy))
        return;
    step([&] {
        SlipGrid &grid = gridOrFail();
        if (!grid.ActiveCell().isEmpty())
            grid.setActiveCell(sKy);
    });
}

// GtLock turns an unknown name into the active cell and calls it locked, so the search then goes
// on from the cursor.
void zDnp::ActNextFree(const QString &sKy)
{
    bool locked = false;
    QString target = sKy;
    GtLock(locked, target);
    if (locked)
        StNxtKy(target);
    ActCell(target);
}

void zDnp::StNxtKy(QString &sKy)
{
    StepRunner step(m_reporter, QStringLiteral("StNxtKy"));
    if (sKy.isEmpty() || bMemCL(sKy))
        return;
    step([&] {
        const int tabIndex = tabIndexOf(sKy);
        for (const QString &name : std::as_const(m_input)) {
            const auto *cell = gridOrFail().Cells().Item(name);
            // The first match in list order wins, not the lowest tab index. From tab index 4, a
            // list with 2, 4, 7, 9 gives 7; from 9 there is no match and sKy keeps its name.
            if (cell && cell->TabIndex > tabIndex) {
                sKy = name;
                return;
            }
        }
    });
}

void zDnp::cellPlaceTwips(const QString &sKy, std::int32_t row, std::int32_t &nY, std::int32_t &nX, std::int32_t &nHi,
                          std::int32_t &nWd) const
{
    const SlipGrid &grid = gridOrFail();
    int left = 0, top = 0, width = 0, height = 0;
    if (!grid.CellRect(0, sKy, row, left, top, width, height))
        throw StepFailure(QStringLiteral("no place for ") + sKy);
    using platform::win::pixelsToTwips;
    // The grid's own position is added to the cell's offset to reach view coordinates.
    nY = std::int32_t(std::lround(pixelsToTwips(grid.y(), &grid) + pixelsToTwips(top, &grid)));
    nX = std::int32_t(std::lround(pixelsToTwips(grid.x(), &grid) + pixelsToTwips(left, &grid)));
    nWd = std::int32_t(std::lround(pixelsToTwips(width, &grid)));
    nHi = std::int32_t(std::lround(pixelsToTwips(height, &grid)));
}

void zDnp::GtCllPs(std::int32_t &nY, std::int32_t &nX, std::int32_t &nHi, std::int32_t *nWd)
{
    StepRunner step(m_reporter, QStringLiteral("GtCllPs"));
    step([&] {
        const SlipGrid &grid = gridOrFail();
        if (grid.ActiveRow() < 0)
            return;
        std::int32_t width = 0;
        cellPlaceTwips(grid.ActiveCell(), grid.ActiveRow(), nY, nX, nHi, width);
        if (nWd)
            *nWd = width;
    });
}

void zDnp::GtCllPsF(const QString &sKy, std::int32_t &nY, std::int32_t &nX, std::int32_t &nHi, std::int32_t &nWd,
                    std::int32_t &nCr, QString &sTx)
{
    StepRunner step(m_reporter, QStringLiteral("GtCllPsF"));
    if (bMemCL(sKy))
        return;
    step([&] {
        const SlipGrid &grid = gridOrFail();
        if (grid.ActiveRow() < 0)
            return;
        cellPlaceTwips(sKy, grid.ActiveRow(), nY, nX, nHi, nWd);
        nCr = std::int32_t(grid.Cells().Item(requireCellIndex(sKy))->BackColor);
        sTx = core::CStr(grid.CellValue(sKy, 0));
    });
}

void zDnp::GtCllKy(float &gY, float &gX, std::int32_t &nRw, QString &sKy)
{
    StepRunner step(m_reporter, QStringLiteral("GtCllKy"));
    if (bMemCL(sKy))
        return;
    step([&] {
        SlipGrid &grid = gridOrFail();
        const QPoint pixels = platform::win::twipsToPixels(QPoint(int(std::lround(gX)), int(std::lround(gY))), &grid);
        gX = float(pixels.x());
        gY = float(pixels.y());
        int part = -1, index = -1, row = -1;
        const bool hit = grid.CellAtPoint(pixels.x(), pixels.y(), part, index, row);
        // Only a hit in part 0 changes sKy; nRw is written either way, from a row that starts at
        // -1.
        if (hit && part == 0)
            sKy = grid.Cells().Item(index)->Name;
        nRw = row;
    });
}

void zDnp::GtLock(bool &bLk, QString &sKy)
{
    bLk = false;
    if (bMemCL(sKy)) {
        bLk = true;
        return;
    }
    SlipGrid *grid = m_grid;
    if (!grid) {
        bLk = true;
        return;
    }
    if (sKy.isEmpty())
        sKy = grid->ActiveCell();
    // The end cell, or no active cell at all, answers as unlocked.
    if (sKy.isEmpty() || sKy == kEndCell)
        return;
    const int index = grid->Cells().indexOf(sKy);
    if (index < 0 || grid->ActiveRow() < 0) {
        // Nothing to ask: answered as locked, without a report.
        sKy = grid->ActiveCell();
        bLk = true;
        return;
    }
    // The question is put through the grid's pick row and cell, which stay where this call leaves
    // them.
    grid->setPickRow(grid->ActiveRow());
    grid->setPickCellIndex(index);
    bLk = !grid->PickEnterable() || grid->PickLocked();
}

void zDnp::setCellLock(std::int32_t nRw, QString &sKy, bool bLock)
{
    if (bMemCL(sKy))
        return;
    SlipGrid *grid = m_grid;
    if (!grid)
        return;
    NoEvents quiet(bNEvn);
    StepRunner step(m_reporter, QStringLiteral("CellLock"));
    // With nRw -1 and protect level 0 only the active row changes; at another level -1 is passed
    // on, and CellLockKy takes it as every row.
    if (nRw < 0 && grid->ProtectLevel() == 0)
        nRw = grid->ActiveRow();
    if (sKy.contains(u',')) {
        sKy.remove(u' ');
        for (const QString &name : sKy.split(u','))
            step([&] { CellLockKy(nRw, name, bLock); });
    } else {
        step([&] { CellLockKy(nRw, sKy, bLock); });
    }
    QCoreApplication::processEvents();
}

void zDnp::CellLockKy(std::int32_t row, const QString &name, bool lock)
{
    StepRunner step(m_reporter, QStringLiteral("CellLockKy"));
    step([&] {
        SlipGrid &grid = gridOrFail();
        const Color colour = nBckClr(lock ? QStringLiteral("保護") : QStringLiteral("任意"));
        const int index = requireCellIndex(name);
        const auto paint = [&](int r) {
            grid.setPickRow(r);
            grid.setPickCellIndex(index);
            grid.setPickLocked(lock);
            grid.setPickEnterable(!lock);
            grid.setPickBackColor(colour);
        };
        if (row >= 0) {
            paint(row);
            return;
        }
        // For every row the cell's own settings change too, including the BackColor that
        // skippedByEnter reads.
        auto *cell = grid.Cells().Item(index);
        cell->Locked = lock;
        cell->TabStop = !lock;
        cell->BackColor = colour;
        for (int r = 0; r < grid.RowCount(); ++r)
            paint(r);
    });
}

}  // namespace slip

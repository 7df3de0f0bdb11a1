/*
 * Builds the shown grid with its recording host and turns a test's clicks, keys and edits into Qt
 * events or calls on the right view. The constructor ends by clearing the log, so a test sees only
 * the events it causes itself.
 */
#include "SpreadTestSupport.h"

#include <QApplication>
#include <QTest>

namespace spreadtest {

GridFixture::GridFixture(int cols, int rows)
{
    events.grid = &grid;
    grid.setMaxCols(cols);
    grid.setMaxRows(rows);
    grid.resize(600, 300);
    grid.show();
    grid.setEvents(&events);
    grid.setActiveCell(1, 1);
    events.log.clear();
}

void GridFixture::click(int col, int row)
{
    const QRect rect = grid.cellRect(col, row);
    // Frozen columns are drawn by a view of their own, so a click there must go to that view's
    // viewport.
    SpreadView &view = col <= grid.frozenCols() ? grid.frozenView() : grid.view();
    const QPoint at = view.viewport()->mapFrom(&grid, rect.center());
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

void GridFixture::key(int key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(&grid.view(), Qt::Key(key), modifiers);
}

QLineEdit *GridFixture::edit(int col, int row)
{
    grid.setActiveCell(col, row);
    // The grid counts columns and rows from 1, the model from 0, and the model takes the row
    // first.
    const QModelIndex index = grid.model().index(row - 1, col - 1);
    grid.view().edit(index);
    return grid.view().findChild<QLineEdit *>();
}

QLineEdit *GridFixture::openEditor()
{
    for (QLineEdit *editor : grid.findChildren<QLineEdit *>()) {
        if (editor->isVisible())
            return editor;
    }
    return nullptr;
}

}  // namespace spreadtest

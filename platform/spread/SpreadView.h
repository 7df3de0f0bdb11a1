// One table view of a spreadsheet grid: the scrolling one, or the overlay that keeps the frozen
// columns in place. It hands every user move, click and key to its grid first, so that the
// grid can raise its events and refuse the move.
#pragma once

#include <QTableView>

namespace platform::spread {

class SpreadGrid;

class SpreadView : public QTableView {
    Q_OBJECT
public:
    SpreadView(SpreadGrid &grid, QWidget *parent);

    // Commits the open editor and closes it.
    void finishEdit(QWidget *editor);
    void handleKey(QKeyEvent *event) { keyPressEvent(event); }
    bool isEditing() const { return state() == EditingState; }
    void refreshGeometry() { updateGeometries(); }
    using QTableView::moveCursor;
    using QTableView::CursorAction;

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;

public:
    // A scrolling cell is brought out from under the frozen columns; a frozen one scrolls only
    // its row into view.
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;
    bool viewportEvent(QEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    SpreadGrid &m_grid;
};

}  // namespace platform::spread

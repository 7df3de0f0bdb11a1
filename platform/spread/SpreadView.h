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

    // Commits the open editor and closes it, or closes it leaving the cell as it was.
    void finishEdit(QWidget *editor);
    void cancelEdit(QWidget *editor);
    // Moves the current cell as the key does, once.
    void moveByKey(const QKeyEvent &event);
    bool isEditing() const { return state() == EditingState; }
    // Brings the scroll ranges and headers up to date in one pass: the layout the view has
    // waiting if there is one, else its geometry.
    void refreshGeometry();
    // A cell's rectangle whether or not the grid draws.
    QRect cellRect(const QModelIndex &index) const { return QTableView::visualRect(index); }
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
    void updateGeometries() override;
    void paintEvent(QPaintEvent *event) override;

public:
    // A scrolling cell is brought out from under the frozen columns; a frozen one scrolls only
    // its row into view. Bringing the current cell into view waits while the grid does not draw.
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;
    // Empty while the grid does not draw: nothing is painted then, and the view's own repaint
    // of a cell would lay out every row the fill just replaced.
    QRect visualRect(const QModelIndex &index) const override;
    bool viewportEvent(QEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    SpreadGrid &m_grid;
    int m_geometryPasses = 0;
};

}  // namespace platform::spread

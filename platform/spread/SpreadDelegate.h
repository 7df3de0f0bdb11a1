// Paints and edits the cells of a spreadsheet grid by their type: a line editor judged by the
// cell's entry rule for text, numbers and percents, an entry mask for pattern cells, dates and
// times, a push button and a two- or three-state check box drawn in the cell, static text
// without an editor, and the cell borders over everything.
#pragma once

#include <QStyledItemDelegate>

namespace platform::spread {

class SpreadGrid;

class SpreadDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    SpreadDelegate(SpreadGrid &grid, QObject *parent);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

private:
    SpreadGrid &m_grid;
};

}  // namespace platform::spread

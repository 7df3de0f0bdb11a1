// The baseline of a window that shows rows: the least a plain Qt table needs to show the values
// read, and the shape of the program's table (column widths, row height, row numbers, the cells'
// font) given to it, so that both paint the same cells alike.
#pragma once

#include "core/Convert.h"
#include "core/Variant.h"

#include <QAbstractTableModel>
#include <QFont>
#include <QHeaderView>
#include <QTableView>

#include <algorithm>
#include <utility>
#include <vector>

namespace bench {

// The values row after row, their texts asked for by the cells the table paints.
class PlainRowsModel : public QAbstractTableModel {
public:
    PlainRowsModel(std::vector<core::Variant> values, int columns, QObject *parent)
        : QAbstractTableModel(parent), m_values(std::move(values)), m_columns(columns)
    {
    }
    int rowCount(const QModelIndex &) const override { return int(m_values.size()) / m_columns; }
    int columnCount(const QModelIndex &) const override { return m_columns; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        const bool check = size_t(index.column()) < m_checks.size() && m_checks[size_t(index.column())];
        const core::Variant &value = m_values[size_t(index.row()) * size_t(m_columns) + size_t(index.column())];
        if (role == Qt::CheckStateRole && check)
            return core::CStr(value) == QStringLiteral("0") ? Qt::Unchecked : Qt::Checked;
        if (role != Qt::DisplayRole || check)
            return QVariant();
        return core::CStr(value);
    }
    // The columns shown as check boxes, as the program's table shows its flags.
    void showChecks(std::vector<bool> checks) { m_checks = std::move(checks); }
    // New values of the same columns, as a read again gives them.
    void setValues(std::vector<core::Variant> values)
    {
        beginResetModel();
        m_values = std::move(values);
        endResetModel();
    }

    // The same with the least a plain model tells its view: the rows both hold changed, the rest
    // inserted or removed (a reset would have the view measure its column captions again).
    void replaceValues(std::vector<core::Variant> values)
    {
        const int before = rowCount({});
        const int after = int(values.size()) / m_columns;
        if (after < before)
            beginRemoveRows({}, after, before - 1);
        else if (after > before)
            beginInsertRows({}, before, after - 1);
        m_values = std::move(values);
        if (after < before)
            endRemoveRows();
        else if (after > before)
            endInsertRows();
        if (std::min(before, after) > 0)
            emit dataChanged(index(0, 0), index(std::min(before, after) - 1, m_columns - 1));
    }

private:
    std::vector<core::Variant> m_values;
    int m_columns;
    std::vector<bool> m_checks;
};

// Row numbers of a fixed width, as the program's tables keep theirs: Qt's own hint lays out the
// text of up to 200 row numbers whenever the rows change, only for the view to keep the width.
class FixedRowNumbers : public QHeaderView {
public:
    FixedRowNumbers(int width, QWidget *parent) : QHeaderView(Qt::Vertical, parent) { setFixedWidth(width); }
    QSize sizeHint() const override { return {width(), defaultSectionSize()}; }
};

// What a table view shows of its rows: the column widths (0 for a hidden column), the row height,
// the row numbers' width (0 when there are none), the columns shown as check boxes and the
// cells' font.
struct TableShape {
    std::vector<int> widths;
    int rowHeight = 0;
    int rowNumbers = 0;
    std::vector<bool> checks;
    QFont font;

    // The columns from firstColumn on: those before it hold no values of the rows. The view
    // need not be shown yet.
    static TableShape of(const QTableView &view, int firstColumn = 0)
    {
        const QAbstractItemModel &model = *view.model();
        // The rows' own height, which the view may have set apart from its default.
        const int rowHeight = model.rowCount() > 0 ? view.rowHeight(0) : view.verticalHeader()->defaultSectionSize();
        const QHeaderView &numbers = *view.verticalHeader();
        TableShape shape{{}, rowHeight, numbers.isHidden() ? 0 : numbers.width(), {}, view.font()};
        for (int c = firstColumn; c < model.columnCount(); ++c) {
            shape.widths.push_back(view.isColumnHidden(c) ? 0 : view.columnWidth(c));
            shape.checks.push_back(model.rowCount() > 0 && model.index(0, c).data(Qt::CheckStateRole).isValid());
        }
        if (model.rowCount() > 0 && firstColumn < model.columnCount()) {
            const QVariant font = model.index(0, firstColumn).data(Qt::FontRole);
            if (font.isValid())
                shape.font = font.value<QFont>().resolve(view.font());
        }
        return shape;
    }

    void applyTo(QTableView &table) const
    {
        if (rowNumbers > 0)
            table.setVerticalHeader(new FixedRowNumbers(rowNumbers, &table));
        else
            table.verticalHeader()->hide();
        table.setFont(font);
        for (int c = 0; c < table.model()->columnCount() && c < int(widths.size()); ++c) {
            if (widths[size_t(c)] == 0)
                table.setColumnHidden(c, true);
            else
                table.setColumnWidth(c, widths[size_t(c)]);
        }
        table.verticalHeader()->setMinimumSectionSize(1);
        table.verticalHeader()->setDefaultSectionSize(rowHeight);
    }
};

}  // namespace bench

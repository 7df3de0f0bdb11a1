// The baseline of a window that shows rows: the least a plain Qt table needs to show the values
// read, and the shape of the program's table (column widths, row height, row numbers) given to
// it, so that both paint the same cells.
#pragma once

#include "core/Convert.h"
#include "core/Variant.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QTableView>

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

private:
    std::vector<core::Variant> m_values;
    int m_columns;
    std::vector<bool> m_checks;
};

// What a table view shows of its rows: the column widths (0 for a hidden column), the row height,
// the row numbers' width and the columns shown as check boxes.
struct TableShape {
    std::vector<int> widths;
    int rowHeight = 0;
    int rowNumbers = 0;
    std::vector<bool> checks;

    // The columns from firstColumn on: those before it hold no values of the rows.
    static TableShape of(const QTableView &view, int firstColumn = 0)
    {
        // The rows' own height, which the view may have set apart from its default.
        const int rowHeight = view.model()->rowCount() > 0 ? view.rowHeight(0) : view.verticalHeader()->defaultSectionSize();
        TableShape shape{{}, rowHeight, view.verticalHeader()->isVisible() ? view.verticalHeader()->width() : 0, {}};
        for (int c = firstColumn; c < view.model()->columnCount(); ++c) {
            shape.widths.push_back(view.isColumnHidden(c) ? 0 : view.columnWidth(c));
            shape.checks.push_back(view.model()->rowCount() > 0 &&
                                   view.model()->index(0, c).data(Qt::CheckStateRole).isValid());
        }
        return shape;
    }

    void applyTo(QTableView &table) const
    {
        for (int c = 0; c < table.model()->columnCount() && c < int(widths.size()); ++c)
            table.setColumnWidth(c, widths[size_t(c)]);
        table.verticalHeader()->setMinimumSectionSize(1);
        table.verticalHeader()->setDefaultSectionSize(rowHeight);
        table.verticalHeader()->setFixedWidth(rowNumbers);
    }
};

}  // namespace bench

// The baseline of a window showing a page of rows: the rows of one prepared select, as texts,
// in a plain QTableWidget that is then shown and paints them. It takes the look of the window's
// grid it stands against (its rows' height, its columns' widths and its cells' font), so that
// both paint the same cells with the same texts.
#pragma once

#include <QAbstractItemModel>
#include <QFont>
#include <QHeaderView>
#include <QTableView>
#include <QTableWidget>
#include <QWidget>

#include <sqlite3.h>

#include <memory>
#include <vector>

namespace bench {

struct TableLook {
    int rowHeight = 0;
    std::vector<int> columnWidths;  // 0: hidden
    QFont font;
};

// The look of the grid's view, its cells' font taken from its first cell when it holds rows.
inline TableLook lookOf(const QTableView &view)
{
    TableLook look;
    look.rowHeight = view.verticalHeader()->defaultSectionSize();
    const QAbstractItemModel &model = *view.model();
    for (int c = 0; c < model.columnCount(); ++c)
        look.columnWidths.push_back(view.isColumnHidden(c) ? 0 : view.columnWidth(c));
    const QVariant font = model.rowCount() > 0 ? model.index(0, 0).data(Qt::FontRole) : QVariant();
    look.font = font.isValid() ? font.value<QFont>().resolve(view.font()) : view.font();
    return look;
}

// Makes window (900 by 600) with a table of pageRows rows in the look given, filled from
// statement, which is reset for the next opening, and shows it; gives the widget that paints
// the rows.
inline QWidget *showPlainTable(std::unique_ptr<QWidget> &window, sqlite3_stmt *statement, int pageRows,
                               const TableLook &look)
{
    const int columns = sqlite3_column_count(statement);
    window = std::make_unique<QWidget>();
    window->resize(900, 600);
    auto *table = new QTableWidget(pageRows, columns, window.get());
    table->resize(900, 600);
    table->setFont(look.font);
    table->verticalHeader()->setMinimumSectionSize(1);
    table->verticalHeader()->setDefaultSectionSize(look.rowHeight);
    for (int c = 0; c < columns && c < int(look.columnWidths.size()); ++c) {
        if (look.columnWidths[size_t(c)] == 0)
            table->setColumnHidden(c, true);
        else
            table->setColumnWidth(c, look.columnWidths[size_t(c)]);
    }
    for (int row = 0; sqlite3_step(statement) == SQLITE_ROW; ++row) {
        for (int c = 0; c < columns; ++c)
            table->setItem(row, c,
                           new QTableWidgetItem(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, c)),
                                                                  sqlite3_column_bytes(statement, c))));
    }
    sqlite3_reset(statement);
    window->show();
    return table->viewport();
}

}  // namespace bench

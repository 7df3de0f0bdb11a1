// The baseline of a window showing a page of rows: the rows of one prepared select, as texts,
// in a plain QTableWidget that is then shown and paints them, its rows as high as the window's
// it stands against, so that both paint the same rows.
#pragma once

#include <QHeaderView>
#include <QTableWidget>
#include <QWidget>

#include <sqlite3.h>

#include <memory>

namespace bench {

// Makes window (900 by 600) with a table of pageRows rows of rowHeight pixels filled from
// statement, which is reset for the next opening, and shows it; gives the widget that paints
// the rows.
inline QWidget *showPlainTable(std::unique_ptr<QWidget> &window, sqlite3_stmt *statement, int pageRows, int rowHeight)
{
    const int columns = sqlite3_column_count(statement);
    window = std::make_unique<QWidget>();
    window->resize(900, 600);
    auto *table = new QTableWidget(pageRows, columns, window.get());
    table->resize(900, 600);
    table->verticalHeader()->setMinimumSectionSize(1);
    table->verticalHeader()->setDefaultSectionSize(rowHeight);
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

// The baseline of a window showing a page of rows: the rows of one prepared select in a plain
// QTableView over a model that only holds them (PlainRows.h), then shown and painted by Qt's own
// delegate. It takes the shape of the window's grid it stands against (its columns' widths, its
// rows' height, its row numbers' width and its cells' font), so that both paint the same cells
// with the same texts alike.
#pragma once

#include "tests/benchmarks/PlainRows.h"
#include "tests/benchmarks/RawSqlite.h"
#include "tests/benchmarks/WindowTiming.h"

#include <QTableView>
#include <QWidget>

#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

namespace bench {

// Makes window (900 by 600) with a table in the shape given of the rows of statement, which is
// reset for the next opening, and shows it; gives the widget that paints the rows.
inline QWidget *showPlainTable(std::unique_ptr<QWidget> &window, sqlite3_stmt *statement, const TableShape &shape)
{
    std::vector<core::Variant> values;
    readAll(statement, values);
    window = std::make_unique<QWidget>();
    window->resize(900, 600);
    auto *table = new QTableView(window.get());
    table->resize(900, 600);
    table->setModel(new PlainRowsModel(std::move(values), sqlite3_column_count(statement), table));
    shape.applyTo(*table);
    window->show();
    return table->viewport();
}

// Qt's first paint of a table in the process (its fonts and style loaded), once before the runs:
// in the program the main window has paid it before a list or a table opens, and in a benchmark
// it would fall on whichever side ran first, as one event of 20 to 50 ms.
inline void paintFirstTable(sqlite3 *connection, const std::string &select, const TableShape &shape)
{
    sqlite3_stmt *statement = rawPrepare(connection, select);
    std::unique_ptr<QWidget> window;
    timeWindow([&] { return showPlainTable(window, statement, shape); }, [] { return true; });
    sqlite3_finalize(statement);
}

}  // namespace bench

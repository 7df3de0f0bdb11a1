// libxlsxwriter, with the libraries it brings, lives in a module of its own loaded with the first
// workbook: every start of the program would load it otherwise. These are the module's types.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace output::outside {

struct WorkbookCell {
    enum class Kind { Empty, Number, Date, Time, Percent, Text };
    Kind kind = Kind::Empty;
    double number = 0;
    QByteArray text;  // UTF-8
};

// The cell at column `col` and row `row`, both from 1.
using CellAt = std::function<WorkbookCell(int col, int row)>;

// Writes the rows and columns of cells into a new .xlsx file; false with the reason.
using WriteWorkbook = bool(const QString &file, int cols, int rows, const CellAt &cellAt, QString &error);

}  // namespace output::outside

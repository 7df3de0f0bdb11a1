// The spreadsheet export: the grid's data area as an .xlsx workbook of one sheet, each cell
// typed by the grid's cell type (numbers and percentages as numbers, dates and times as date
// values with their format, check boxes as numbers, everything else as text).
#pragma once

#include <QString>

namespace platform::spread {
class SpreadGrid;
}

namespace output {

// Rows 1 .. rows and columns 1 .. cols; false with the reason when the file could not be written.
bool writeWorkbook(const platform::spread::SpreadGrid &grid, int cols, int rows, const QString &path,
                   QString *error = nullptr);

}  // namespace output

// The spreadsheet export: the grid's data area as an .xlsx workbook of one sheet, each cell
// typed by the grid's cell type (numbers and percentages as numbers, dates and times as date
// values with their format, check boxes as numbers, everything else as text). The workbook is
// made in a folder of its own and handed over as bytes.
#pragma once

#include <QByteArray>
#include <QString>

namespace platform::spread {
class SpreadGrid;
}

namespace output {

struct Workbook {
    QByteArray bytes; // the .xlsx file; empty when it could not be made
    QString error;    // why it was not made
    int cutCells = 0; // texts longer than a cell holds, cut to its length
};

// The most a workbook cell holds, in characters.
inline constexpr int kWorkbookCellLength = 32767;

// Rows 1 .. rows and columns 1 .. cols. A grid larger than a worksheet is refused.
Workbook makeWorkbook(const platform::spread::SpreadGrid &grid, int cols, int rows);

}  // namespace output

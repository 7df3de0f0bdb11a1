// The text formats of the grid export, built as the bytes of the file (CP932): CSV with a
// header line of row 1 and the kind of each column taken from row 2, and XML with one
// element per data row named after the header texts. Fields and names come out as spreadsheet
// programs and XML readers need them: CSV fields go through csvField (CsvField.h); XML escapes
// its markup characters and makes every name valid.
#pragma once

#include <QByteArray>
#include <QString>

namespace platform::spread {
class GridCells;
}

namespace output {

struct ExportBytes {
    QByteArray bytes;
    // A character the code page lacks was replaced ("〓" in CSV, a character reference in XML).
    bool lacked = false;
};

// Rows 1 .. last, columns 1 .. last of the grid's data area; the grid's display texts.
ExportBytes csvBytes(const platform::spread::GridCells &grid, int cols, int rows);
ExportBytes xmlBytes(const platform::spread::GridCells &grid, int cols, int rows, const QString &job);

// The element name made of a header text: "(", ")" and line feeds removed, widened to full
// width, every character that cannot stand in a name "＿"; an empty result "列" and the
// column number.
QString xmlElementName(const QString &header, int col);

}  // namespace output

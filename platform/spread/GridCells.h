// What the program reads of a spreadsheet grid beyond its content, to write the grid as a page
// and to recolour it: the header rows and columns, sizes, spans, and the look of each cell.
// Header rows and columns are addressed as -1000, -999, ...; data cells from 1, as in
// GridAccess. The grid control implements it; tests use a fake grid.
#pragma once

#include "platform/spread/GridAccess.h"

#include <QString>

#include <cstdint>

namespace platform::spread {

class GridCells : public GridAccess {
public:
    // A colour as the grid keeps it: 0x00BBGGRR, or a system colour 0x800000nn.
    using Color = std::uint32_t;

    // The grid's type codes; a percent cell shares its code with currency.
    enum CellType { Date = 0, Edit = 1, Pattern = 4, StaticText = 5, Time = 6, Button = 7, CheckBox = 10, Number = 13,
                    Currency = 14, Percent = 14 };
    enum HAlign { Left = 0, Right = 1, Center = 2 };
    enum VAlign { Top = 0, Bottom = 1, Middle = 2 };

    struct Span {
        int anchorCol = 0;
        int anchorRow = 0;
        int cols = 1;
        int rows = 1;
    };

    virtual int rowHeaderCols() const = 0;
    virtual int colHeaderRows() const = 0;
    // Index 0 stands for the first header column (or row), as -1000 does.
    virtual double colWidth(int col) const = 0;
    virtual double rowHeight(int row) const = 0;
    virtual bool colHidden(int col) const = 0;

    // True when the cell is covered by another cell's span; otherwise span receives the cell's
    // own span (1 by 1 for a cell without one).
    virtual bool isCovered(int col, int row, Span &span) const = 0;
    // The text of a header cell.
    virtual QString headerText(int col, int row) const = 0;

    virtual int cellType(int col, int row) const = 0;
    virtual int hAlign(int col, int row) const = 0;
    virtual int vAlign(int col, int row) const = 0;
    virtual QString fontName(int col, int row) const = 0;
    virtual double fontSize(int col, int row) const = 0;
    virtual Color foreColor(int col, int row) const = 0;
    virtual Color backColor(int col, int row) const = 0;
    virtual bool locked(int col, int row) const = 0;
    virtual QString text(int col, int row) const = 0;
    // The numeric value of a number or currency cell, as text.
    virtual QString value(int col, int row) const = 0;
    // The grid shows negative numbers in red.
    virtual bool negativeRed() const = 0;

    virtual void setForeColor(int col, int row, Color color) = 0;
    virtual void setBackColor(int col, int row, Color color) = 0;
    // The face and text colours of a button cell.
    virtual void setButtonColors(int col, int row, Color face, Color text) = 0;
};

}  // namespace platform::spread

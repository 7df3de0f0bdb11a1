// Pages of a spreadsheet grid for printing and for the print preview: the grid cut into bands
// of columns and rows that fit the paper inside its margins, caption rows and row headers
// repeated on every page, a page header and footer, pages ordered down-then-across or
// across-then-down, and a print range. Any page can be painted on any QPainter whose unit is
// the point, so the preview paints the same pages the printer gets. A column prints at its own
// width, never the narrower one a fit to the window shows, and no wider than its caption and
// values need (the screen's widths fill a window, not a sheet); a row prints as high as its
// values need, so that a value with a line break prints whole.
#pragma once

#include "platform/win/Printers.h"

#include <QPageSize>
#include <QSizeF>
#include <QString>

#include <vector>

class QPainter;
class QPrinter;

namespace platform::spread {

class SpreadGrid;

struct PrintOptions {
    enum class PageOrder { Auto = 0, DownThenAcross = 1, AcrossThenDown = 2 };

    QString jobName;
    QString header;  // printed at the top of every page when not empty
    QString footer;
    // Margins in twips, as the print settings store them.
    int marginTop = 500;
    int marginBottom = 200;
    int marginLeft = 500;
    int marginRight = 200;
    PageOrder order = PageOrder::Auto;
    bool colHeaders = true;
    bool rowHeaders = true;
    bool gridLines = true;
    bool border = true;
    bool colors = true;
    // Pages first..last (1-based); 0 for last prints to the end.
    int firstPage = 1;
    int lastPage = 0;
    QSizeF paper = QPageSize(QPageSize::A4).size(QPageSize::Point);  // portrait, points
};

class GridPrinter {
public:
    GridPrinter(const SpreadGrid &grid, PrintOptions options);

    int pageCount() const { return int(m_pages.size()); }
    // The painter's unit is the point, (0, 0) the paper's top-left corner.
    void paintPage(QPainter &painter, int page) const;
    // Prints the pages of the print range; a PDF is checked whole and put in place (PrintRun).
    platform::win::PrintTarget print(QPrinter &printer) const;

private:
    struct Band {
        int first = 0;
        int last = 0;
    };
    struct Page {
        Band cols;
        Band rows;
        int number = 0;
    };
    void measure();
    void paginate();
    // The text a cell prints: a check box as its mark and caption, a button as its caption.
    QString printedText(int col, int row, const struct CellStyle &look) const;
    double gridColPoints(int col) const;
    double colPoints(int col) const;
    double rowPoints(int row) const;
    double captionPoints() const;
    QRectF contentRect() const;

    const SpreadGrid &m_grid;
    PrintOptions m_options;
    std::vector<Page> m_pages;
    std::vector<double> m_colPoints;  // printed widths of columns 1.. (index 0 unused)
    std::vector<double> m_rowPoints;  // printed heights of rows 1.. (index 0 unused)
};

}  // namespace platform::spread

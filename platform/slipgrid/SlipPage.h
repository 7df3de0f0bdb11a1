// A slip as printed pages, for the slip print preview: the printed-only cells, then the
// record area, or the title band and as many rows as fit, page after page. One template
// pixel is 1/96 inch on paper; a slip wider than the page is scaled down to fit.
//
// Header mode: 0 prints the printed-only cells and the title band on the first page only,
// 1 the title band on every page, 2 both on every page. Footer mode: 0 nothing, 1 the page
// number, 2 "page / pages".
#pragma once

#include "platform/win/Printers.h"

#include <QRectF>

class QPagedPaintDevice;
class QPainter;

namespace platform::slipgrid {

class SlipGrid;

class SlipPage {
public:
    SlipPage(const SlipGrid &grid, int headerMode, int footerMode);

    // pageRect and the painter are in device units of a device with dotsPerInch.
    int pageCount(const QRectF &pageRect, double dotsPerInch) const;
    void render(QPainter &painter, const QRectF &pageRect, double dotsPerInch, int page) const;
    // Every page on the device; a PDF is checked whole and put in place (PrintRun).
    platform::win::PrintTarget print(QPagedPaintDevice &device) const;

private:
    double scaleFor(const QRectF &pageRect, double dotsPerInch) const;
    int rowsPerPage(const QRectF &pageRect, double scale, int page) const;
    bool repeatsTitle() const { return m_headerMode >= 1; }
    bool repeatsPrintCells() const { return m_headerMode >= 2; }

    const SlipGrid &m_grid;
    int m_headerMode;
    int m_footerMode;
};

}  // namespace platform::slipgrid

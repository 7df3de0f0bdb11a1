/*
 * Lays a slip grid out on pages and paints them. print opens the run, counts the pages and calls
 * render for each one. pageCount and render take their scale from scaleFor and their row capacity
 * from rowsPerPage, so the page total and the rows painted on each page stay in step only while
 * both use these two. Nothing is remembered between pages: render works out its first row afresh
 * from the page index.
 */
#include "platform/slipgrid/SlipPage.h"
#include "platform/win/PrintRun.h"

#include "platform/slipgrid/CellPainter.h"
#include "platform/slipgrid/SlipGrid.h"

#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace platform::slipgrid {

using namespace Qt::StringLiterals;

namespace {

// In template pixels: rowsPerPage subtracts it as it is, while render multiplies it by the scale.
constexpr double kFooterPixels = 24;

}  // namespace

// The grid is kept by reference and must outlive this object.
SlipPage::SlipPage(const SlipGrid &grid, int headerMode, int footerMode)
    : m_grid(grid), m_headerMode(headerMode), m_footerMode(footerMode)
{
}

double SlipPage::scaleFor(const QRectF &pageRect, double dotsPerInch) const
{
    const double natural = dotsPerInch / 96.0;
    // The widest band sets the scale for all of them, so their columns stay aligned. The 1 keeps
    // the division below from dividing by zero when every band is empty.
    const int width = std::max({m_grid.Cells().Width(), m_grid.TitleCells().Width(), m_grid.PrintCells().Width(), 1});
    return std::min(natural, pageRect.width() / width);
}

int SlipPage::rowsPerPage(const QRectF &pageRect, double scale, int page) const
{
    // Counted in template pixels, which is why the page height is divided by the scale before this
    // is taken off.
    double used = m_footerMode > 0 ? kFooterPixels : 0;
    if (page == 0 || repeatsPrintCells())
        used += m_grid.PrintCells().Height();
    if (page == 0 || repeatsTitle())
        used += m_grid.TitleCells().Height();
    const double room = pageRect.height() / scale - used;
    // At least one row, even when the bands leave no room; otherwise pageCount would loop forever.
    // With 936 pixels of room and rows 30 high, 31 rows fit.
    return std::max(1, static_cast<int>(room / std::max(1, m_grid.Cells().Height())));
}

int SlipPage::pageCount(const QRectF &pageRect, double dotsPerInch) const
{
    if (!m_grid.isRowsLayout())
        return 1;
    const double scale = scaleFor(pageRect, dotsPerInch);
    int pages = 0;
    // The test on pages gives a grid without rows one page. With 70 rows, 31 fitting on the first
    // page and 33 on later ones, done runs 31, 64, 97 and the count is 3.
    for (int done = 0; done < m_grid.RowCount() || pages == 0; ++pages)
        done += rowsPerPage(pageRect, scale, pages);
    return pages;
}

void SlipPage::render(QPainter &painter, const QRectF &pageRect, double dotsPerInch, int page) const
{
    const double scale = scaleFor(pageRect, dotsPerInch);
    painter.save();
    // A 9 point font at a natural scale of 6.25 shrunk to 5 becomes 7.2 points.
    QFont font = m_grid.font();
    // Points are physical already; only a slip shrunk to fit the page needs smaller letters.
    font.setPointSizeF(font.pointSizeF() * scale / (dotsPerInch / 96.0));
    // Shaping Latin text with the CJK gothic swaps digits for glyphs that the PDF's text layer
    // cannot map back: "No 4711" would copy and search as "No ". Latin and Japanese need none.
    font.setStyleStrategy(QFont::PreferNoShaping);
    painter.setFont(font);
    double top = pageRect.top();
    // Paints one band at top and then moves top below it, so the order of the calls is the order
    // on paper. Body bands ask the grid for the row's value; the others show the value held in the
    // cell itself.
    const auto paintBand = [&](const SlipCells &band, int row, bool body) {
        for (int i = 0; i < band.Count(); ++i) {
            const SlipCell &cell = *band.Item(i);
            if (!cell.visible || cell.rect.isEmpty())
                continue;
            const QRectF rect(pageRect.left() + cell.rect.x() * scale, top + cell.rect.y() * scale, cell.rect.width() * scale,
                              cell.rect.height() * scale);
            // Paper is white: the screen's input and caption backgrounds are not printed.
            CellLook look;
            look.fore = cell.ForeColor;
            look.fitText = true;
            paintCell(painter, rect, cell, body ? m_grid.CellValue(i, row) : cell.Value, look, scale);
        }
        top += band.Height() * scale;
    };
    if (page == 0 || repeatsPrintCells())
        paintBand(m_grid.PrintCells(), -1, false);
    if (!m_grid.isRowsLayout()) {
        paintBand(m_grid.Cells(), m_grid.RowCount() > 0 ? 0 : -1, true);
    } else {
        if (page == 0 || repeatsTitle())
            paintBand(m_grid.TitleCells(), -1, false);
        // Summed page by page, because the first page can hold fewer rows than those that do not
        // repeat its bands.
        int first = 0;
        for (int p = 0; p < page; ++p)
            first += rowsPerPage(pageRect, scale, p);
        const int last = std::min(m_grid.RowCount(), first + rowsPerPage(pageRect, scale, page));
        for (int row = first; row < last; ++row)
            paintBand(m_grid.Cells(), row, true);
    }
    if (m_footerMode > 0) {
        const int pages = pageCount(pageRect, dotsPerInch);
        const QString text = m_footerMode == 1 ? QString::number(page + 1) : u"%1 / %2"_s.arg(page + 1).arg(pages);
        painter.setPen(Qt::black);
        // Uses the strip at the foot of the page that rowsPerPage left free.
        painter.drawText(QRectF(pageRect.left(), pageRect.bottom() - kFooterPixels * scale, pageRect.width(), kFooterPixels * scale),
                         Qt::AlignHCenter | Qt::AlignBottom, text);
    }
    painter.restore();
}

platform::win::PrintTarget SlipPage::print(QPagedPaintDevice &device) const
{
    platform::win::PrintRun run(device);
    QPainter painter;
    if (!run.begin(painter))
        return run.outcome();
    const QRectF pageRect(0, 0, device.width(), device.height());
    const double dpi = device.logicalDpiX();
    const int pages = pageCount(pageRect, dpi);
    for (int page = 0; page < pages; ++page) {
        // The device starts with its first page open, so a new one is asked for only before the
        // later pages.
        if (page > 0)
            device.newPage();
        render(painter, pageRect, dpi, page);
    }
    return run.end(painter);
}

}  // namespace platform::slipgrid

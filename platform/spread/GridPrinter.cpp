/*
 * Lays a grid out on paper and prints it, with all sizes in points. The constructor first fits
 * columns and rows to their text, then cuts them into bands that fit the page; each pairing of a
 * column band with a row band is one page. paintPage draws one such page with its repeated
 * headers, and print scales the printer's painter to points and calls it for the pages asked for.
 * Measuring and painting share printedText, styleFont and the padding, so a change to one of these
 * moves both the layout and the drawing.
 */
#include "platform/spread/GridPrinter.h"
#include "platform/win/PrintRun.h"

#include "platform/spread/GlyphGraphFont.h"
#include "platform/spread/SpreadGrid.h"
#include "platform/spread/SpreadHeader.h"

#include <QDate>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPrinter>

#include <map>

namespace platform::spread {

namespace {

// Margins come in twips, 1440 to the inch: 1440 / 20 = 72 points.
constexpr double kTwipsPerPoint = 20;
constexpr double kLinePoints = 14;  // the header and footer line

// Cuts 1..count into bands whose sizes fit the room; an item larger than the room gets a band
// of its own. Items of size 0 (hidden) go with the band they fall in.
template <class Size>
std::vector<std::pair<int, int>> bands(int count, double room, Size size)
{
    std::vector<std::pair<int, int>> result;
    int first = 1;
    double used = 0;
    for (int i = 1; i <= count; ++i) {
        const double s = size(i);
        // With room for 100, sizes 40, 40, 40 give the bands 1 to 2 and 3 to 3. The test of used
        // keeps hidden items at the start of a band from being cut off as a band of their own: 0
        // and 150 stay together.
        if (used + s > room && i > first && used > 0) {
            result.emplace_back(first, i - 1);
            first = i;
            used = 0;
        }
        used += s;
    }
    // With a count of 0 the result stays empty, and the grid then has no pages.
    if (count >= first)
        result.emplace_back(first, count);
    return result;
}

// The room between a cell's edges and its text, in points.
constexpr QSizeF kPadding(1.5, 0.5);

QFont styleFont(const CellStyle &look, double pointSize)
{
    QFont font(*look.fontName);
    font.setPointSizeF(pointSize);
    // Shaped runs of the CJK faces reach a PDF as glyphs without their characters, which no
    // reader can search or copy.
    font.setStyleStrategy(QFont::PreferNoShaping);
    font.setBold(*look.bold);
    return font;
}

// Text measured in points, on a device of 72 dots per inch, with the metrics of each face kept.
class TextMeasure {
public:
    TextMeasure() : m_device(1, 1, QImage::Format_ARGB32)
    {
        // 72 dots to the inch make one pixel one point, so the metrics need no conversion.
        m_device.setDotsPerMeterX(qRound(72 / 0.0254));
        m_device.setDotsPerMeterY(qRound(72 / 0.0254));
    }
    // The widest line of the text.
    double width(const CellStyle &look, const QString &text)
    {
        double widest = 0;
        for (const QStringView line : QStringView(text).split(u'\n'))
            widest = std::max(widest, metrics(look).horizontalAdvance(line.toString()));
        return widest;
    }
    // The height of the text wrapped to the width.
    double height(const CellStyle &look, const QString &text, double width)
    {
        // An empty cell asks for no height, so it leaves the row as the grid has it.
        if (text.isEmpty())
            return 0;
        // The rectangle is tall enough not to limit the wrapped text. The width is kept at 1 or
        // more because a narrow column less its padding can fall below zero.
        return metrics(look).boundingRect(QRectF(0, 0, std::max(width, 1.0), 1e6), Qt::TextWordWrap, text).height();
    }

private:
    const QFontMetricsF &metrics(const CellStyle &look)
    {
        // The key holds what styleFont takes from the look: name, size and weight. A further font
        // property used there must go in here too, or looks that differ in it would share one set
        // of metrics.
        const QString key = *look.fontName + u'|' + QString::number(*look.fontSize) + (*look.bold ? QStringLiteral("|b") : QStringLiteral("|"));
        auto found = m_metrics.find(key);
        if (found == m_metrics.end())
            found = m_metrics.emplace(key, QFontMetricsF(styleFont(look, *look.fontSize), &m_device)).first;
        return found->second;
    }

    QImage m_device;
    std::map<QString, QFontMetricsF> m_metrics;
};

// The painter's unit is the point, but a font's point size is resolved against the device's
// resolution: the size is divided by it so that the text comes out at its size in points.
QFont cellFont(const CellStyle &look, const QPainter &painter)
{
    // At 1200 dots per inch a size of 10 becomes 0.6 points, which the device resolves to 0.6 *
    // 1200 / 72 = 10 units, and the painter's unit is the point.
    const int dpi = painter.device() ? painter.device()->logicalDpiY() : 72;
    return styleFont(look, *look.fontSize * 72.0 / dpi);
}

Qt::Alignment alignment(const CellStyle &look)
{
    // Indexed by the look's alignment codes, so the entries must keep the order of the codes.
    static constexpr Qt::Alignment horizontal[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter};
    static constexpr Qt::Alignment vertical[] = {Qt::AlignTop, Qt::AlignBottom, Qt::AlignVCenter};
    return horizontal[int(*look.hAlign)] | vertical[int(*look.vAlign)];
}

}  // namespace

// The order is fixed: paginate cuts the bands by the sizes that measure leaves. Both run once
// here, so the pages show the grid's size as it was at this moment.
GridPrinter::GridPrinter(const SpreadGrid &grid, PrintOptions options) : m_grid(grid), m_options(std::move(options))
{
    measure();
    paginate();
}

// The text a cell shows on paper. A check box becomes a sign for its state, with its caption after
// a space; a state other than 1 or 2, an empty one included, prints as an unticked box. A button
// without text shows its caption.
QString GridPrinter::printedText(int col, int row, const CellStyle &look) const
{
    if (*look.type == CellType::CheckBox) {
        const QString state = m_grid.value(col, row);
        return (state == u"1" ? QStringLiteral("☑") : state == u"2" ? QStringLiteral("▣") : QStringLiteral("☐"))
               + (look.caption->isEmpty() ? QString() : u' ' + *look.caption);
    }
    const QString text = m_grid.text(col, row);
    return *look.type == CellType::Button && text.isEmpty() ? *look.caption : text;
}

// Columns are only ever narrowed from their grid width and rows only heightened from their grid
// height. Columns go first, because the height of wrapped text depends on the final column width.
void GridPrinter::measure()
{
    const int cols = m_grid.maxCols();
    const int rows = m_grid.maxRows();
    TextMeasure measure;
    // Index 0 stays unused, so that columns count from 1 as in the grid.
    m_colPoints.assign(size_t(cols) + 1, 0);
    for (int c = 1; c <= cols; ++c) {
        m_colPoints[size_t(c)] = gridColPoints(c);
        if (m_grid.colHidden(c))
            continue;
        double needed = 0;
        const auto fit = [&](const CellStyle &look, const QString &text) { needed = std::max(needed, measure.width(look, text)); };
        // Captions count only when they are printed. A caption in a span is left out, since it has
        // the room of several columns.
        for (int k = kHeader; m_options.colHeaders && k < kHeader + m_grid.colHeaderRows(); ++k) {
            if (!m_grid.model().spanAt(c, k))
                fit(m_grid.style(c, k), m_grid.headerText(c, k));
        }
        // Stops as soon as the text needs the full grid width, since the column cannot become
        // wider than that. This saves reading the rest of a long column.
        for (int r = 1; r <= rows && needed < m_colPoints[size_t(c)]; ++r) {
            if (m_grid.rowHidden(r) || m_grid.model().spanAt(c, r))
                continue;
            const CellStyle look = m_grid.style(c, r);
            // A glyph graph is drawn to the cell's width: it keeps the grid's.
            needed = isGlyphGraphFont(*look.fontName) ? m_colPoints[size_t(c)] : std::max(needed, measure.width(look, printedText(c, r, look)));
        }
        // The text with padding on both sides and one point to spare: a column of 100 whose widest
        // text is 40 shrinks to 40 + 3 + 1 = 44, while text of 98 leaves it at 100.
        m_colPoints[size_t(c)] = std::min(m_colPoints[size_t(c)], needed + 2 * kPadding.width() + 1);
    }
    m_rowPoints.assign(size_t(rows) + 1, 0);
    for (int r = 1; r <= rows; ++r) {
        if (m_grid.rowHidden(r))
            continue;
        double height = m_grid.rowHeight(r);
        for (int c = 1; c <= cols; ++c) {
            // Cells in hidden columns, which have no width, and cells in spans do not heighten the
            // row.
            if (m_colPoints[size_t(c)] <= 0 || m_grid.model().spanAt(c, r))
                continue;
            const CellStyle look = m_grid.style(c, r);
            // A glyph graph is scaled to the cell, so its letters must not be measured as wrapped
            // text.
            if (!isGlyphGraphFont(*look.fontName))
                height = std::max(height, measure.height(look, printedText(c, r, look), m_colPoints[size_t(c)] - 2 * kPadding.width())
                                              + 2 * kPadding.height());
        }
        m_rowPoints[size_t(r)] = height;
    }
}

double GridPrinter::gridColPoints(int col) const
{
    if (col >= 1 && m_grid.colHidden(col))
        return 0;
    // The column's own width: a fit to the window is the screen's, the paper has its own room.
    return widthToPixels(m_grid.ownColWidth(col), nullptr) * 72.0 / 96.0;
}

// The fitted width for data columns. Header columns, numbered 0 and below, are not measured and
// keep their grid width.
double GridPrinter::colPoints(int col) const
{
    return col >= 1 && size_t(col) < m_colPoints.size() ? m_colPoints[size_t(col)] : gridColPoints(col);
}

// Like colPoints: the fitted height for data rows, the grid's own height for caption rows.
double GridPrinter::rowPoints(int row) const
{
    if (row >= 1 && size_t(row) < m_rowPoints.size())
        return m_rowPoints[size_t(row)];
    return row >= 1 && m_grid.rowHidden(row) ? 0 : m_grid.rowHeight(row);
}

// The height of the caption rows repeated on each page, 0 when they are not printed.
double GridPrinter::captionPoints() const
{
    double height = 0;
    if (m_options.colHeaders) {
        for (int k = 0; k < m_grid.colHeaderRows(); ++k)
            height += rowPoints(kHeader + k);
    }
    return height;
}

// The paper less its margins, and less one line each for a header and a footer that have text.
// With a top margin of 720 twips the content starts at 36 points, or at 50 below a header.
QRectF GridPrinter::contentRect() const
{
    const double left = m_options.marginLeft / kTwipsPerPoint;
    const double top = m_options.marginTop / kTwipsPerPoint + (m_options.header.isEmpty() ? 0 : kLinePoints);
    const double right = m_options.paper.width() - m_options.marginRight / kTwipsPerPoint;
    const double bottom =
        m_options.paper.height() - m_options.marginBottom / kTwipsPerPoint - (m_options.footer.isEmpty() ? 0 : kLinePoints);
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

void GridPrinter::paginate()
{
    const QRectF content = contentRect();
    // Row headers and captions are repeated on each page, so their room is taken off before the
    // cutting.
    const double headerWidth = m_options.rowHeaders && m_grid.rowHeaderCols() > 0 ? colPoints(0) : 0;
    const auto colBands = bands(m_grid.maxCols(), content.width() - headerWidth, [this](int c) { return colPoints(c); });
    const auto rowBands = bands(m_grid.maxRows(), content.height() - captionPoints(), [this](int r) { return rowPoints(r); });
    // Each order but AcrossThenDown goes down first. With 2 column bands and 3 row bands, pages 1
    // to 3 then show the first columns and pages 4 to 6 the second; across first, pages 1 and 2
    // show the first rows.
    const bool downFirst = m_options.order != PrintOptions::PageOrder::AcrossThenDown;
    const size_t outer = downFirst ? colBands.size() : rowBands.size();
    const size_t inner = downFirst ? rowBands.size() : colBands.size();
    for (size_t o = 0; o < outer; ++o) {
        for (size_t i = 0; i < inner; ++i) {
            const auto &cols = colBands[downFirst ? o : i];
            const auto &rows = rowBands[downFirst ? i : o];
            // The page number is taken before the page is added, so numbers start at 1.
            m_pages.push_back({{cols.first, cols.second}, {rows.first, rows.second}, int(m_pages.size()) + 1});
        }
    }
}

// Draws one page, counted from 1, on a painter whose unit is the point and whose origin is the
// corner of the paper. A number outside the pages draws nothing.
void GridPrinter::paintPage(QPainter &painter, int page) const
{
    if (page < 1 || page > pageCount())
        return;
    const Page &p = m_pages[size_t(page - 1)];
    const QRectF content = contentRect();
    painter.save();
    painter.setFont(cellFont(m_grid.style(1, 0), painter));
    if (!m_options.header.isEmpty())
        painter.drawText(QRectF(content.left(), content.top() - kLinePoints, content.width(), kLinePoints),
                         Qt::AlignCenter, m_options.header);
    if (!m_options.footer.isEmpty())
        painter.drawText(QRectF(content.left(), content.bottom(), content.width(), kLinePoints), Qt::AlignCenter,
                         m_options.footer);

    const bool rowHeaders = m_options.rowHeaders && m_grid.rowHeaderCols() > 0;
    // The x of each column of the band and the y of each row, after the repeated headers.
    std::vector<double> xs{content.left() + (rowHeaders ? colPoints(0) : 0)};
    // One edge more than there are columns: for columns 4 to 6 there are four, the last being the
    // right edge of column 6. The row edges work the same way.
    for (int c = p.cols.first; c <= p.cols.last; ++c)
        xs.push_back(xs.back() + colPoints(c));
    std::vector<double> ys{content.top() + captionPoints()};
    for (int r = p.rows.first; r <= p.rows.last; ++r)
        ys.push_back(ys.back() + rowPoints(r));
    // A column beyond the band is clamped to its outer edge, which is why the right side of a cell
    // can be asked for as the column after its last one.
    const auto x = [&](int col) { return xs[size_t(std::clamp(col, p.cols.first, p.cols.last + 1) - p.cols.first)]; };
    const auto y = [&](int row) { return ys[size_t(std::clamp(row, p.rows.first, p.rows.last + 1) - p.rows.first)]; };
    const QPen gridPen(QColor(192, 192, 192), 0.5);

    const auto drawCell = [&](const QRectF &rect, const QString &text, const CellStyle &look, bool caption) {
        // Hidden columns and rows have no size and end here.
        if (rect.width() <= 0 || rect.height() <= 0)
            return;
        // Captions get their grey ground and frame even when colours and grid lines are switched
        // off.
        if (m_options.colors || caption)
            painter.fillRect(rect, caption ? QColor(240, 240, 240) : spreadColor(*look.back));
        if (m_options.gridLines || caption) {
            painter.setPen(gridPen);
            painter.drawRect(rect);
        }
        const QColor ink = m_options.colors ? spreadColor(*look.fore) : QColor(Qt::black);
        const QRectF inside = rect.adjusted(kPadding.width(), kPadding.height(), -kPadding.width(), -kPadding.height());
        if (!caption && isGlyphGraphFont(*look.fontName)) {
            // The last argument is the width of one grid character in points, found from the width
            // of ten. The graph must use the same unit as the column widths, or a bar made to fill
            // its column would not fit it.
            paintGlyphGraph(painter, inside, text, ink, alignment(look),
                            widthToPixels(10, nullptr) * 72.0 / 96.0 / 10.0);
            return;
        }
        painter.setFont(cellFont(look, painter));
        painter.setPen(ink);
        // A caption stands centred in its height, beside the side its look sets, as on screen.
        const Qt::Alignment align = caption ? (alignment(look) & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter : alignment(look);
        painter.drawText(inside, align | Qt::TextWordWrap, text);
    };

    // Spans are cut to the page: the part on this page is drawn from its first cell here.
    if (m_options.colHeaders) {
        double top = content.top();
        const int lastCaption = kHeader + m_grid.colHeaderRows() - 1;
        for (int k = kHeader; k <= lastCaption; ++k) {
            for (int c = p.cols.first; c <= p.cols.last; ++c) {
                int textCol = c, lastCol = c, lastRow = k;
                if (const spread::Span *s = m_grid.model().spanAt(c, k)) {
                    // Of a span only its first column on this page is drawn, in the span's first
                    // row; its other cells are already covered by that one rectangle.
                    if (c != std::max(s->col, p.cols.first) || s->row < k)
                        continue;
                    // The text comes from the anchor even when that is on an earlier page, so a
                    // caption across a page break is repeated on each page it reaches.
                    textCol = s->col;
                    lastCol = std::min(p.cols.last, s->col + s->cols - 1);
                    lastRow = std::min(lastCaption, s->row + s->rows - 1);
                }
                double height = 0;
                for (int j = k; j <= lastRow; ++j)
                    height += rowPoints(j);
                drawCell(QRectF(x(c), top, x(lastCol + 1) - x(c), height), m_grid.headerText(textCol, k),
                         m_grid.style(textCol, k), true);
                // Goes on after the span; the loop adds the one.
                c = lastCol;
            }
            top += rowPoints(k);
        }
        // The corner where the captions and the row headers meet, without text.
        if (rowHeaders)
            drawCell(QRectF(content.left(), content.top(), colPoints(0), captionPoints()), QString(),
                     m_grid.style(0, 0), true);
    }
    for (int r = p.rows.first; r <= p.rows.last; ++r) {
        if (rowHeaders)
            drawCell(QRectF(content.left(), y(r), colPoints(0), rowPoints(r)), m_grid.headerText(0, r),
                     m_grid.style(0, r), true);
        for (int c = p.cols.first; c <= p.cols.last; ++c) {
            int col = c, row = r, lastCol = c, lastRow = r;
            if (const spread::Span *s = m_grid.model().spanAt(c, r)) {
                // A span from column 2 to 5 on a page that starts at column 4 is drawn once, from
                // 4 to 5, with the text and look of column 2. Rows are cut in the same way.
                if (c != std::max(s->col, p.cols.first) || r != std::max(s->row, p.rows.first))
                    continue;
                col = s->col;
                row = s->row;
                lastCol = std::min(p.cols.last, s->col + s->cols - 1);
                lastRow = std::min(p.rows.last, s->row + s->rows - 1);
            }
            const CellStyle look = m_grid.style(col, row);
            const QString text = printedText(col, row, look);
            drawCell(QRectF(x(c), y(r), x(lastCol + 1) - x(c), y(lastRow + 1) - y(r)), text, look, false);
        }
    }
    // Drawn last, so that no cell's ground paints over it. It frames the cells printed on this
    // page, not the whole content area.
    if (m_options.border) {
        painter.setPen(QPen(Qt::black, 0.75));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(QPointF(content.left(), content.top()), QPointF(xs.back(), ys.back())));
    }
    painter.restore();
}

// Prints the chosen range of pages and returns the outcome of the run, also when the run could not
// begin.
platform::win::PrintTarget GridPrinter::print(QPrinter &printer) const
{
    if (!m_options.jobName.isEmpty())
        printer.setDocName(m_options.jobName);
    platform::win::PrintRun run(printer);
    QPainter painter;
    if (!run.begin(painter))
        return run.outcome();
    // Points on the whole paper: the printer's own margins are ours to set.
    const QRectF paper = printer.pageLayout().fullRectPixels(printer.resolution());
    const QRectF printable = printer.pageLayout().paintRectPixels(printer.resolution());
    // The painter starts at the corner of the printable area, so a printable area 50 pixels in
    // needs a shift of -50. The shift is in device pixels and must come before the scale to
    // points.
    painter.translate(paper.topLeft() - printable.topLeft());
    painter.scale(printer.resolution() / 72.0, printer.resolution() / 72.0);
    const int first = std::max(1, m_options.firstPage);
    // A last page of 0 or less means up to the end, and one beyond the end is cut to it.
    const int last = m_options.lastPage > 0 ? std::min(m_options.lastPage, pageCount()) : pageCount();
    for (int page = first; page <= last; ++page) {
        // The first page is already there when the run begins, so a new one is asked for only
        // between pages.
        if (page > first)
            printer.newPage();
        paintPage(painter, page);
    }
    return run.end(painter);
}

}  // namespace platform::spread

#include "platform/spread/GridPrinter.h"
#include "platform/win/PdfText.h"

#include "platform/spread/GlyphGraphFont.h"
#include "platform/spread/SpreadGrid.h"
#include "platform/spread/SpreadHeader.h"

#include <QDate>
#include <QPainter>
#include <QPrinter>

namespace platform::spread {

namespace {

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
        if (used + s > room && i > first && used > 0) {
            result.emplace_back(first, i - 1);
            first = i;
            used = 0;
        }
        used += s;
    }
    if (count >= first)
        result.emplace_back(first, count);
    return result;
}

// The painter's unit is the point, but a font's point size is resolved against the device's
// resolution: the size is divided by it so that the text comes out at its size in points.
QFont cellFont(const CellStyle &look, const QPainter &painter)
{
    QFont font(*look.fontName);
    const int dpi = painter.device() ? painter.device()->logicalDpiY() : 72;
    font.setPointSizeF(*look.fontSize * 72.0 / dpi);
    // Shaped runs of the CJK faces reach a PDF as glyphs without their characters, which no
    // reader can search or copy.
    font.setStyleStrategy(QFont::PreferNoShaping);
    font.setBold(*look.bold);
    return font;
}

Qt::Alignment alignment(const CellStyle &look)
{
    static constexpr Qt::Alignment horizontal[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter};
    static constexpr Qt::Alignment vertical[] = {Qt::AlignTop, Qt::AlignBottom, Qt::AlignVCenter};
    return horizontal[int(*look.hAlign)] | vertical[int(*look.vAlign)];
}

}  // namespace

GridPrinter::GridPrinter(const SpreadGrid &grid, PrintOptions options) : m_grid(grid), m_options(std::move(options))
{
    paginate();
}

double GridPrinter::colPoints(int col) const
{
    if (col >= 1 && m_grid.colHidden(col))
        return 0;
    return widthToPixels(m_grid.colWidth(col), nullptr) * 72.0 / 96.0;
}

double GridPrinter::rowPoints(int row) const
{
    return row >= 1 && m_grid.rowHidden(row) ? 0 : m_grid.rowHeight(row);
}

double GridPrinter::captionPoints() const
{
    double height = 0;
    if (m_options.colHeaders) {
        for (int k = 0; k < m_grid.colHeaderRows(); ++k)
            height += rowPoints(kHeader + k);
    }
    return height;
}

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
    const double headerWidth = m_options.rowHeaders && m_grid.rowHeaderCols() > 0 ? colPoints(0) : 0;
    const auto colBands = bands(m_grid.maxCols(), content.width() - headerWidth, [this](int c) { return colPoints(c); });
    const auto rowBands = bands(m_grid.maxRows(), content.height() - captionPoints(), [this](int r) { return rowPoints(r); });
    const bool downFirst = m_options.order != PrintOptions::PageOrder::AcrossThenDown;
    const size_t outer = downFirst ? colBands.size() : rowBands.size();
    const size_t inner = downFirst ? rowBands.size() : colBands.size();
    for (size_t o = 0; o < outer; ++o) {
        for (size_t i = 0; i < inner; ++i) {
            const auto &cols = colBands[downFirst ? o : i];
            const auto &rows = rowBands[downFirst ? i : o];
            m_pages.push_back({{cols.first, cols.second}, {rows.first, rows.second}, int(m_pages.size()) + 1});
        }
    }
}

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
    for (int c = p.cols.first; c <= p.cols.last; ++c)
        xs.push_back(xs.back() + colPoints(c));
    std::vector<double> ys{content.top() + captionPoints()};
    for (int r = p.rows.first; r <= p.rows.last; ++r)
        ys.push_back(ys.back() + rowPoints(r));
    const auto x = [&](int col) { return xs[size_t(std::clamp(col, p.cols.first, p.cols.last + 1) - p.cols.first)]; };
    const auto y = [&](int row) { return ys[size_t(std::clamp(row, p.rows.first, p.rows.last + 1) - p.rows.first)]; };
    const QPen gridPen(QColor(192, 192, 192), 0.5);

    const auto drawCell = [&](const QRectF &rect, const QString &text, const CellStyle &look, bool caption) {
        if (rect.width() <= 0 || rect.height() <= 0)
            return;
        if (m_options.colors || caption)
            painter.fillRect(rect, caption ? QColor(240, 240, 240) : spreadColor(*look.back));
        if (m_options.gridLines || caption) {
            painter.setPen(gridPen);
            painter.drawRect(rect);
        }
        const QColor ink = m_options.colors ? spreadColor(*look.fore) : QColor(Qt::black);
        if (!caption && isGlyphGraphFont(*look.fontName)) {
            paintGlyphGraph(painter, rect.adjusted(1.5, 0.5, -1.5, -0.5), text, ink, alignment(look),
                            widthToPixels(10, nullptr) * 72.0 / 96.0 / 10.0);
            return;
        }
        painter.setFont(cellFont(look, painter));
        painter.setPen(ink);
        painter.drawText(rect.adjusted(1.5, 0.5, -1.5, -0.5), (caption ? Qt::AlignCenter : alignment(look)) | Qt::TextWordWrap,
                         text);
    };

    // Spans are cut to the page: the part on this page is drawn from its first cell here.
    if (m_options.colHeaders) {
        double top = content.top();
        const int lastCaption = kHeader + m_grid.colHeaderRows() - 1;
        for (int k = kHeader; k <= lastCaption; ++k) {
            for (int c = p.cols.first; c <= p.cols.last; ++c) {
                int textCol = c, lastCol = c, lastRow = k;
                if (const spread::Span *s = m_grid.model().spanAt(c, k)) {
                    if (c != std::max(s->col, p.cols.first) || s->row < k)
                        continue;
                    textCol = s->col;
                    lastCol = std::min(p.cols.last, s->col + s->cols - 1);
                    lastRow = std::min(lastCaption, s->row + s->rows - 1);
                }
                double height = 0;
                for (int j = k; j <= lastRow; ++j)
                    height += rowPoints(j);
                drawCell(QRectF(x(c), top, x(lastCol + 1) - x(c), height), m_grid.headerText(textCol, k),
                         m_grid.style(textCol, k), true);
                c = lastCol;
            }
            top += rowPoints(k);
        }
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
                if (c != std::max(s->col, p.cols.first) || r != std::max(s->row, p.rows.first))
                    continue;
                col = s->col;
                row = s->row;
                lastCol = std::min(p.cols.last, s->col + s->cols - 1);
                lastRow = std::min(p.rows.last, s->row + s->rows - 1);
            }
            const CellStyle look = m_grid.style(col, row);
            QString text = m_grid.text(col, row);
            if (*look.type == CellType::CheckBox) {
                const QString state = m_grid.value(col, row);
                text = (state == u"1" ? QStringLiteral("☑") : state == u"2" ? QStringLiteral("▣") : QStringLiteral("☐"))
                       + (look.caption->isEmpty() ? QString() : u' ' + *look.caption);
            } else if (*look.type == CellType::Button && text.isEmpty()) {
                text = *look.caption;
            }
            drawCell(QRectF(x(c), y(r), x(lastCol + 1) - x(c), y(lastRow + 1) - y(r)), text, look, false);
        }
    }
    if (m_options.border) {
        painter.setPen(QPen(Qt::black, 0.75));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(QPointF(content.left(), content.top()), QPointF(xs.back(), ys.back())));
    }
    painter.restore();
}

bool GridPrinter::print(QPrinter &printer) const
{
    if (!m_options.jobName.isEmpty())
        printer.setDocName(m_options.jobName);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // Points on the whole paper: the printer's own margins are ours to set.
    const QRectF paper = printer.pageLayout().fullRectPixels(printer.resolution());
    const QRectF printable = printer.pageLayout().paintRectPixels(printer.resolution());
    painter.translate(paper.topLeft() - printable.topLeft());
    painter.scale(printer.resolution() / 72.0, printer.resolution() / 72.0);
    const int first = std::max(1, m_options.firstPage);
    const int last = m_options.lastPage > 0 ? std::min(m_options.lastPage, pageCount()) : pageCount();
    for (int page = first; page <= last; ++page) {
        if (page > first)
            printer.newPage();
        paintPage(painter, page);
    }
    const bool printed = painter.end();
    if (printed)
        platform::win::PdfText::mendPrinted(printer);
    return printed;
}

}  // namespace platform::spread

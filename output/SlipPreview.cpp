/*
 * Shows the pages of a slip grid on a scrollable canvas and prints them through the same drawing
 * method. Setters for paper, margins, zoom and page counts store a value and end in relayout,
 * which works out the zoom, sizes the canvas, brings the current page into range and asks for a
 * repaint. The canvas then draws pages through renderPage, while printing sets up a printer from
 * the same members and sends the pages there. The grid can disappear while the preview lives, so
 * its pointer is tested before drawing or counting.
 */
#include "output/SlipPreview.h"

#include "output/PaperList.h"
#include "platform/win/Printers.h"
#include "platform/win/PrintRun.h"

#include "platform/slipgrid/SlipGrid.h"
#include "platform/slipgrid/SlipPage.h"

#include "core/Messages.h"

#include <QImage>
#include <QKeyEvent>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>
#include <cmath>

namespace output {

using platform::win::printerList;
using platform::win::currentPrinter;

namespace {

// An inch has 72 points and 254 tenths of a millimetre, so the initial margin of 100 tenths gives
// about 28.3 points.
constexpr double kPointsPerTenthMm = 72.0 / 254.0;
constexpr int kGap = 8;

}  // namespace

// The widget inside the scroll area. It holds no state of its own and reads the preview's members
// on each paint, so a change shows once relayout or setCurrentPage has called update.
class SlipPreview::Canvas : public QWidget {
public:
    explicit Canvas(SlipPreview &preview) : QWidget(&preview), m_preview(preview) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().dark());
        if (!m_preview.m_grid)
            return;
        // Zoom is applied as a resolution: 96 dpi at 50 percent gives 48, and an A4 width of 595
        // points becomes 595 * 48 / 72, cut to 396 pixels.
        const double dpi = logicalDpiX() * m_preview.m_zoom / 100.0;
        const QSizeF paper = m_preview.paperPoints() * dpi / 72.0;
        const QSize pixels(std::max(1, int(paper.width())), std::max(1, int(paper.height())));
        const QRectF content = m_preview.contentPoints();
        const QRectF contentPixels(content.topLeft() * dpi / 72.0, content.size() * dpi / 72.0);
        const int across = m_preview.m_multiPage ? m_preview.m_across : 1;
        const int down = m_preview.m_multiPage ? m_preview.m_down : 1;
        for (int i = 0; i < across * down; ++i) {
            // The current page takes the top left place and the following ones fill the rows;
            // places after the last page stay empty.
            const int page = m_preview.m_page + i;
            if (page > m_preview.pageCount())
                break;
            // Drawn on an image of the zoomed resolution, so that letters scale with the cells.
            QImage image(pixels, QImage::Format_RGB32);
            image.setDotsPerMeterX(int(dpi / 0.0254));
            image.setDotsPerMeterY(int(dpi / 0.0254));
            image.fill(Qt::white);
            {
                // The inner block ends this painter before the finished image is drawn on the
                // canvas.
                QPainter pagePainter(&image);
                pagePainter.setRenderHint(QPainter::TextAntialiasing);
                m_preview.renderPage(pagePainter, contentPixels, dpi, page);
            }
            // Row by row: with 3 pages across, i = 4 lands in column 1 of row 1, both counted from
            // 0. The gaps must agree with the canvas size set in relayout.
            painter.drawImage(QPoint(kGap + (i % across) * (pixels.width() + kGap), kGap + (i / across) * (pixels.height() + kGap)),
                              image);
        }
    }

private:
    SlipPreview &m_preview;
};

SlipPreview::SlipPreview(QWidget *parent) : QScrollArea(parent)
{
    m_canvas = new Canvas(*this);
    setWidget(m_canvas);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setFocusPolicy(Qt::StrongFocus);
    // Taken once, so a later change of the program's current printer does not reach this preview.
    m_printer = currentPrinter();
}

SlipPreview::~SlipPreview() = default;

void SlipPreview::setGrid(platform::slipgrid::SlipGrid *grid)
{
    m_grid = grid;
    // Set directly, so pageChanged is not emitted for a new grid.
    m_page = 1;
    relayout();
}

void SlipPreview::selectPrinter(const QString &name)
{
    if (printerList().names().contains(name))
        m_printer = name;
}

void SlipPreview::printerSetup()
{
    QPrinter printer(QPrinter::HighResolution);
    // The dialog opens with the preview's own printer, paper, orientation and margins.
    preparePrinter(printer);
    const bool accepted = m_askPageSetup ? m_askPageSetup(printer, this)
                                         : QPageSetupDialog(&printer, this).exec() == QDialog::Accepted;
    if (!accepted)
        return;
    const QPageLayout layout = printer.pageLayout();
    // Papers are compared by their size id, and the search comes before the first assignment, so a
    // refusal leaves the members as they were.
    const auto listed = std::find_if(paperList().begin(), paperList().end(),
                                     [&layout](const PaperEntry &entry) { return entry.size == layout.pageSize().id(); });
    if (listed == paperList().end()) {
        Sys::syMsgBox(QStringLiteral("注意:用紙 ") + layout.pageSize().name() + QStringLiteral(" はこの画面では使えません\r用紙は ")
                      + paper() + QStringLiteral(" のままです"));
        return;
    }
    m_paper = int(listed - paperList().begin());
    // Paper and orientation must be stored before the margins, because setMargin takes its limits
    // from them.
    m_orientation = layout.orientation() == QPageLayout::Landscape ? PageOrientation::Landscape : PageOrientation::Portrait;
    const QMarginsF mm = layout.margins(QPageLayout::Millimeter);
    // In the side order of m_margins, where bottom comes before right.
    const double sides[4] = {mm.left(), mm.top(), mm.bottom(), mm.right()};
    for (int i = 0; i < 4; ++i)
        setMargin(i, std::int16_t(std::lround(sides[i] * 10)));
    relayout();
}

QString SlipPreview::paper() const
{
    return paperList()[size_t(m_paper)].text;
}

void SlipPreview::setPaper(const QString &text)
{
    if (const int index = paperIndex(text); index >= 0) {
        m_paper = index;
        relayout();
    }
}

void SlipPreview::setOrientation(int value)
{
    m_orientation = orientationFromPrinter(value);
    relayout();
}

void SlipPreview::refit()
{
    // setAutoFit only stores its flag; the new page count and the repaint come from this call.
    relayout();
}

void SlipPreview::setHeaderMode(int mode)
{
    m_headerMode = mode;
    relayout();
}

void SlipPreview::setFooterMode(int mode)
{
    m_footerMode = mode;
    relayout();
}

void SlipPreview::setMargin(int side, std::int16_t tenths)
{
    if (side < 0 || side > 3)
        return;
    QSizeF paper = pageSizeOf(m_paper).size(QPageSize::Millimeter) * 10;
    if (m_orientation == PageOrientation::Landscape)
        paper.transpose();
    // Left and right are limited by the width, top and bottom by the height, both as turned for
    // the orientation. On portrait A4 that is 2100 / 3 = 700 tenths at the sides and 2970 / 3 =
    // 990 at top and bottom.
    const double limit = std::floor((side == 0 || side == 3 ? paper.width() : paper.height()) / 3);
    m_margins[size_t(side)] = std::int16_t(std::clamp<double>(tenths, 0, limit));
    relayout();
}

void SlipPreview::setZoomMode(int mode)
{
    m_zoomMode = std::clamp(mode, 1, 3);
    relayout();
}

void SlipPreview::setZoom(int percent)
{
    // Lasts only in Percent mode; in the fitted modes relayout replaces it at once.
    m_zoom = std::clamp(percent, 10, 500);
    relayout();
}

void SlipPreview::setMultiPage(bool on)
{
    m_multiPage = on;
    relayout();
}

void SlipPreview::setPagesAcross(int count)
{
    m_across = std::clamp(count, 1, 9);
    relayout();
}

void SlipPreview::setPagesDown(int count)
{
    m_down = std::clamp(count, 1, 9);
    relayout();
}

QSizeF SlipPreview::paperPoints() const
{
    return output::paperPoints(m_paper, m_orientation);
}

// The paper without its margins, in points from the paper's top left corner. As each margin is at
// most a third of its side when set, a third is left between two opposite ones.
QRectF SlipPreview::contentPoints() const
{
    const QSizeF paper = paperPoints();
    const double left = m_margins[0] * kPointsPerTenthMm, top = m_margins[1] * kPointsPerTenthMm;
    const double bottom = m_margins[2] * kPointsPerTenthMm, right = m_margins[3] * kPointsPerTenthMm;
    return QRectF(left, top, paper.width() - left - right, paper.height() - top - bottom);
}

// Without automatic fitting the slip keeps its natural size: the page is made as wide as the
// slip for the layout and the painter clipped to the real page.
QRectF SlipPreview::layoutArea(const QRectF &content, double dotsPerInch) const
{
    QRectF area = content;
    if (!m_autoFit) {
        // Needs a grid, which both callers have tested. The widest of the three cell areas counts,
        // at 96 units to the inch: a slip 960 wide needs 720 points at 72 dpi, so a content width
        // of 538 points grows to 720.
        const int slipWidth = std::max({m_grid->Cells().Width(), m_grid->TitleCells().Width(), m_grid->PrintCells().Width()});
        area.setWidth(std::max(content.width(), slipWidth * dotsPerInch / 96.0));
    }
    return area;
}

void SlipPreview::renderPage(QPainter &painter, const QRectF &content, double dotsPerInch, int page) const
{
    if (!m_grid)
        return;
    const platform::slipgrid::SlipPage pages(*m_grid, m_headerMode, m_footerMode);
    painter.save();
    // The clip uses the real content and not the widened layout area, which is what cuts a wide
    // slip at the margin. Save and restore keep it from reaching the caller's painter.
    painter.setClipRect(content);
    // Pages count from 1 in this class and from 0 in the call to render.
    pages.render(painter, layoutArea(content, dotsPerInch), dotsPerInch, page - 1);
    painter.restore();
}

int SlipPreview::pageCount() const
{
    if (!m_grid)
        return 0;
    const platform::slipgrid::SlipPage pages(*m_grid, m_headerMode, m_footerMode);
    // Counted in points at 72 dpi, so the zoom has no influence on the number of pages.
    return pages.pageCount(layoutArea(contentPoints(), 72), 72);
}

void SlipPreview::setCurrentPage(int page)
{
    const int before = m_page;
    // Without a grid the count is 0; the upper bound is held at 1 because std::clamp needs a range
    // that is not reversed.
    m_page = std::clamp(page, 1, std::max(1, pageCount()));
    m_canvas->update();
    if (m_page != before)
        emit pageChanged(m_page);
}

void SlipPreview::nextPage()
{
    setCurrentPage(m_page + 1);
}

void SlipPreview::previousPage()
{
    setCurrentPage(m_page - 1);
}

// Has to follow every change to paper, margins, zoom or page arrangement, because the canvas size
// and the page range depend on them.
void SlipPreview::relayout()
{
    const QSizeF paper = paperPoints();
    const QSize room(std::max(1, viewport()->width() - 2 * kGap), std::max(1, viewport()->height() - 2 * kGap));
    const int across = m_multiPage ? m_across : 1;
    const int down = m_multiPage ? m_down : 1;
    const double inchesWide = paper.width() / 72.0 * across, inchesHigh = paper.height() / 72.0 * down;
    const double dpi = logicalDpiX();
    // Fitting divides the free room by the width at 100 percent. With 800 pixels of room at 96
    // dpi, one A4 page of 595 points is 793 wide, which gives 100 percent after the cut to an
    // integer. WholePage takes the smaller ratio of width and height, and Percent leaves m_zoom
    // alone.
    if (m_zoomMode == PageWidth)
        m_zoom = std::clamp(int(room.width() / (inchesWide * dpi) * 100), 10, 500);
    else if (m_zoomMode == WholePage)
        m_zoom = std::clamp(int(std::min(room.width() / (inchesWide * dpi), room.height() / (inchesHigh * dpi)) * 100), 10, 500);
    const double scale = dpi * m_zoom / 100.0 / 72.0;
    // One gap before each page and one after the last: two pages of 400 pixels need 2 * 408 + 8 =
    // 824.
    m_canvas->resize(int(across * (paper.width() * scale + kGap) + kGap), int(down * (paper.height() * scale + kGap) + kGap));
    // Fewer pages may remain after the change, so the current page is pulled back to the last one.
    m_page = std::clamp(m_page, 1, std::max(1, pageCount()));
    m_canvas->update();
}

bool SlipPreview::preparePrinter(QPrinter &printer) const
{
    const bool selected = printerList().select(printer, m_printer);
    // QMarginsF takes left, top, right, bottom, hence index 3 before index 2; tenths become
    // millimetres.
    const QMarginsF mm(m_margins[0] / 10.0, m_margins[1] / 10.0, m_margins[3] / 10.0, m_margins[2] / 10.0);
    printer.setPageLayout(QPageLayout(pageSizeOf(m_paper), layoutOrientation(m_orientation), mm, QPageLayout::Millimeter));
    return selected;
}

platform::win::PrintTarget SlipPreview::paintPages(QPagedPaintDevice &device) const
{
    platform::win::PrintRun run(device);
    QPainter painter;
    if (!run.begin(painter))
        return run.outcome();
    // The device's origin already lies inside its margins, so the content starts at 0, 0 and
    // contentPoints is not used for the position.
    const QRectF content(0, 0, device.width(), device.height());
    const double dpi = device.logicalDpiX();
    const int pages = pageCount();
    for (int page = 1; page <= pages; ++page) {
        // The painter starts on the first page, so a new one is needed only from page 2 on.
        if (page > 1)
            device.newPage();
        renderPage(painter, content, dpi, page);
    }
    return run.end(painter);
}

// Each step can end the job before anything is painted: no grid, an unknown printer, a cancelled
// dialog, or an output file that was not settled. Only the state Ready leads to paintPages;
// another outcome goes back to the caller unchanged.
platform::win::PrintTarget SlipPreview::print(bool withDialog, const QString &jobName)
{
    using platform::win::PrintTarget;
    if (!m_grid)
        return {PrintTarget::Failed, QStringLiteral("印刷する伝票がありません"), QString()};
    QPrinter printer(QPrinter::HighResolution);
    if (!preparePrinter(printer))
        return {PrintTarget::Failed, QStringLiteral("ﾌﾟﾘﾝﾀ \"%1\" がありません").arg(m_printer), QString()};
    if (withDialog) {
        QPrintDialog dialog(&printer, this);
        if (dialog.exec() != QDialog::Accepted)
            return {PrintTarget::Cancelled, QString(), QString()};
    }
    const PrintTarget target = platform::win::chooseOutputFile(printer, jobName, this);
    return target.state == PrintTarget::Ready ? paintPages(printer) : target;
}

void SlipPreview::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    // The fitted zoom modes depend on the viewport, so a new size means a new percentage.
    relayout();
}

void SlipPreview::keyPressEvent(QKeyEvent *event)
{
    // These two keys turn pages; the others keep their usual effect in the scroll area.
    if (event->key() == Qt::Key_PageDown)
        nextPage();
    else if (event->key() == Qt::Key_PageUp)
        previousPage();
    else
        QScrollArea::keyPressEvent(event);
}

}  // namespace output

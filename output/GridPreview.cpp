/*
 * Shows the pages of a GridPrinter on a canvas inside a scroll area. The setters store the state,
 * relayout sizes the canvas from it, and the canvas reads the same fields back when it paints.
 * scale() alone works out the pixels per point, so the canvas size and the painting agree. Turning
 * a page only repaints, because the size does not depend on the page number.
 */
#include "output/GridPreview.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace output {

class GridPreview::Canvas : public QWidget {
public:
    explicit Canvas(GridPreview &preview) : QWidget(&preview), m_preview(preview) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().dark());
        const platform::spread::GridPrinter *pages = m_preview.pages();
        if (!pages || pages->pageCount() == 0)
            return;
        const double scale = m_preview.scale();
        const QSizeF paper = m_preview.m_paper * scale;
        const bool several = m_preview.m_view == MultiplePages;
        const int across = several ? m_preview.m_across : 1;
        const int down = several ? m_preview.m_down : 1;
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        for (int i = 0; i < across * down; ++i) {
            // The tiles start at the current page: page 4 of 5 in a 2 by 2 view paints 4 and 5 and
            // stops at 6, leaving the rest dark.
            const int page = m_preview.m_page + i;
            if (page > pages->pageCount())
                break;
            const QPointF corner(kGap + (i % across) * (paper.width() + kGap), kGap + (i / across) * (paper.height() + kGap));
            painter.fillRect(QRectF(corner, paper), Qt::white);
            // Without save and restore the shift, the scale and the clip of one page would carry
            // over to the next.
            painter.save();
            painter.translate(corner);
            painter.scale(scale, scale);
            painter.setClipRect(QRectF(QPointF(0, 0), m_preview.m_paper));
            pages->paintPage(painter, page);
            painter.restore();
        }
    }

public:
    static constexpr double kGap = 8;

private:
    GridPreview &m_preview;
};

GridPreview::GridPreview(QWidget *parent) : QScrollArea(parent)
{
    m_canvas = new Canvas(*this);
    setWidget(m_canvas);
    // relayout sets the canvas size; a resizable widget would be stretched by the scroll area
    // instead.
    setWidgetResizable(false);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setFocusPolicy(Qt::StrongFocus);
}

GridPreview::~GridPreview() = default;

void GridPreview::setPages(std::unique_ptr<platform::spread::GridPrinter> pages, const QSizeF &paperPoints)
{
    m_pages = std::move(pages);
    m_paper = paperPoints;
    // The inner max keeps the upper bound from falling below 1, which std::clamp does not allow.
    // Page 7 of a new set of 3 becomes 3; with no pages it is 1.
    m_page = std::clamp(m_page, 1, std::max(1, pageCount()));
    relayout();
}

void GridPreview::setPage(int page)
{
    m_page = std::clamp(page, 1, std::max(1, pageCount()));
    m_canvas->update();
}

void GridPreview::setView(int view)
{
    m_view = view;
    relayout();
}

void GridPreview::setPagesAcross(int count)
{
    // At least 1, since scale() divides by it and paintEvent takes a remainder by it.
    m_across = std::max(1, count);
    relayout();
}

void GridPreview::setPagesDown(int count)
{
    m_down = std::max(1, count);
    relayout();
}

double GridPreview::scale() const
{
    if (m_paper.isEmpty())
        return 1;
    const double gap = 2 * Canvas::kGap;
    const QSizeF room(std::max(1.0, viewport()->width() - gap), std::max(1.0, viewport()->height() - gap));
    // A point is 1/72 inch, so 96 dpi gives 1.33 pixels per point.
    const double normal = logicalDpiX() / 72.0;
    switch (m_view) {
    case NormalSize:
        return normal;
    case PageWidth:
        return room.width() / m_paper.width();
    case PageHeight:
        return room.height() / m_paper.height();
    case MultiplePages:
        // The tighter direction wins. With room for 1000 pixels, two pages of 600 points across
        // allow (1000 - 8) / 1200, about 0.83.
        return std::min((room.width() - (m_across - 1) * Canvas::kGap) / (m_across * m_paper.width()),
                        (room.height() - (m_down - 1) * Canvas::kGap) / (m_down * m_paper.height()));
    default:
        return std::min(room.width() / m_paper.width(), room.height() / m_paper.height());
    }
}

void GridPreview::relayout()
{
    const double s = scale();
    const int across = m_view == MultiplePages ? m_across : 1;
    const int down = m_view == MultiplePages ? m_down : 1;
    const double gap = Canvas::kGap;
    // One gap more than pages, matching the corners in paintEvent: two pages of 300 pixels need 2
    // * 308 + 8 = 624.
    m_canvas->resize(int(across * (m_paper.width() * s + gap) + gap), int(down * (m_paper.height() * s + gap) + gap));
    m_canvas->update();
}

void GridPreview::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    relayout();
}

void GridPreview::keyPressEvent(QKeyEvent *event)
{
    const int step = event->key() == Qt::Key_PageDown ? 1 : event->key() == Qt::Key_PageUp ? -1 : 0;
    if (step == 0) {
        QScrollArea::keyPressEvent(event);
        return;
    }
    const int before = m_page;
    setPage(m_page + step);
    // setPage clamps, so a key at either end reports nothing. setPage itself does not signal, so a
    // receiver may call it without a loop.
    if (m_page != before)
        emit pageChanged(m_page);
}

}  // namespace output

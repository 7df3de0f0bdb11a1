#include "platform/spread/SpreadHeader.h"

#include "platform/spread/SpreadModel.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPaintEvent>
#include <QStyleOptionHeader>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <vector>

namespace platform::spread {

namespace {

QFont gridFont()
{
    QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
    font.setPointSizeF(9);
    return font;
}

double characterPixels()
{
    // The width of a digit, as the grid's width unit counts characters.
    static const double pixels = std::max(1, QFontMetrics(gridFont()).horizontalAdvance(u'0'));
    return pixels;
}

// A caption centred in its cell unless its look sets it to a side. Lines that do not fit the
// cell's height at the font's own line spacing are set closer, so that every line shows whole: a
// caption row sized for the narrower line spacing of other fonts would otherwise cut them at
// both ends.
void drawCaption(QPainter &painter, const QRect &rect, const QString &text, HAlign align)
{
    const Qt::Alignment side = align == HAlign::Left ? Qt::AlignLeft : align == HAlign::Right ? Qt::AlignRight : Qt::AlignHCenter;
    const int flags = int(side | Qt::AlignVCenter) | Qt::TextWordWrap;
    const QFontMetricsF metrics(painter.font());
    if (painter.boundingRect(rect, flags, text).height() <= rect.height()) {
        painter.drawText(rect, flags, text);
        return;
    }
    QTextOption wrapping;
    wrapping.setWrapMode(QTextOption::WordWrap);
    std::vector<std::unique_ptr<QTextLayout>> paragraphs;
    int lines = 0;
    for (const QString &paragraph : text.split(u'\n')) {
        auto &layout = paragraphs.emplace_back(std::make_unique<QTextLayout>(paragraph, painter.font()));
        layout->setTextOption(wrapping);
        layout->beginLayout();
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine())
            line.setLineWidth(rect.width());
        layout->endLayout();
        lines += layout->lineCount();
    }
    const qreal pitch = std::min(metrics.lineSpacing(), qreal(rect.height()) / lines);
    // Each line's glyphs stand centred on its share of the height.
    qreal top = rect.top() + (rect.height() - pitch * lines) / 2 + (pitch - metrics.height()) / 2;
    painter.save();
    painter.setClipRect(rect);
    for (const auto &layout : paragraphs) {
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const qreal room = rect.width() - line.naturalTextWidth();
            const qreal left = rect.left() + (side == Qt::AlignLeft ? 0 : side == Qt::AlignRight ? room : room / 2) - line.x();
            line.draw(&painter, QPointF(left, top - line.y()));
            top += pitch;
        }
    }
    painter.restore();
}

}  // namespace

int widthToPixels(double width, const QWidget *)
{
    return width <= 0 ? 0 : int(std::lround(width * characterPixels() + 4));
}

double pixelsToWidth(int pixels, const QWidget *)
{
    return pixels <= 4 ? 0 : (pixels - 4) / characterPixels();
}

int heightToPixels(double height, const QWidget *widget)
{
    return heightToPixels(height, widget ? widget->logicalDpiY() : 96);
}

int heightToPixels(double height, int dpi)
{
    return height <= 0 ? 0 : int(std::lround(height * dpi / 72.0));
}

double pixelsToHeight(int pixels, const QWidget *widget)
{
    const int dpi = widget ? widget->logicalDpiY() : 96;
    return pixels * 72.0 / dpi;
}

SpreadHeader::SpreadHeader(SpreadModel &model, QWidget *parent) : QHeaderView(Qt::Horizontal, parent), m_model(model)
{
    setSectionsClickable(true);
    setHighlightSections(false);
    connect(&model, &SpreadModel::headerChanged, this, [this] {
        updateGeometry();
        viewport()->update();
    });
    connect(&model, &SpreadModel::spansChanged, viewport(), qOverload<>(&QWidget::update));
}

int SpreadHeader::captionRowHeight(int index) const
{
    return heightToPixels(m_model.rowHeight(kHeader + index), this);
}

int SpreadHeader::captionRowTop(int index) const
{
    int top = 0;
    for (int k = 0; k < index; ++k)
        top += captionRowHeight(k);
    return top;
}

int SpreadHeader::captionRowAt(int y) const
{
    for (int k = 0; k < m_model.headerRows(); ++k) {
        if (y < captionRowTop(k + 1))
            return k;
    }
    return -1;
}

// A caption over a column cut by the view's edge stands in the part on screen while that part has
// room for it: placed over the whole of a wide column, it would stand off the screen.
QRect SpreadHeader::captionRect(const QRect &cell, const QFontMetrics &metrics, const QString &text) const
{
    const QRect shown = cell.intersected(QRect(0, cell.top(), viewport()->width(), cell.height()));
    int widest = 0;
    for (const QString &line : text.split(u'\n'))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return shown.width() < cell.width() && widest + 4 <= shown.width() ? shown : cell;
}

// The view reads only the height and gives the header its own width; Qt's hint would lay out
// the captions' text on every change of the columns for a width nobody uses.
QSize SpreadHeader::sizeHint() const
{
    return QSize(length(), captionRowTop(m_model.headerRows()));
}

void SpreadHeader::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    painter.fillRect(event->rect(), palette().button());
    const int first = std::max(0, visualIndexAt(event->rect().left()));
    int last = visualIndexAt(event->rect().right());
    if (last < 0)
        last = count() - 1;
    for (int k = 0; k < m_model.headerRows(); ++k) {
        std::set<std::pair<int, int>> painted;
        for (int visual = first; visual <= last; ++visual) {
            const int logical = logicalIndex(visual);
            if (logical < 0 || isSectionHidden(logical))
                continue;
            int col = logical + 1;
            int cols = 1, rows = 1, row = k;
            if (const Span *span = m_model.spanAt(col, kHeader + k)) {
                if (!painted.insert({span->col, span->row}).second)
                    continue;
                if (span->row < kHeader + k)  // painted from its anchor row
                    continue;
                col = span->col;
                cols = span->cols;
                rows = std::min(span->rows, m_model.headerRows() - k);
            }
            int width = 0;
            for (int c = col; c < col + cols && c <= count(); ++c)
                width += isSectionHidden(c - 1) ? 0 : sectionSize(c - 1);
            int height = 0;
            for (int r = row; r < row + rows; ++r)
                height += captionRowHeight(r);
            const QRect rect(sectionViewportPosition(col - 1), captionRowTop(row), width, height);
            if (width <= 0 || height <= 0)
                continue;
            const CellStyle look = m_model.headerStyle(col, kHeader + k);
            QStyleOptionHeader option;
            initStyleOption(&option);
            option.rect = rect;
            option.section = col - 1;
            option.text = m_model.headerText(col, kHeader + k);
            option.textAlignment = Qt::AlignCenter;
            option.position = QStyleOptionHeader::Middle;
            painter.save();
            painter.fillRect(rect, spreadColor(*look.back));
            painter.setPen(palette().mid().color());
            painter.drawRect(rect.adjusted(0, 0, -1, -1));
            QFont font(*look.fontName);
            font.setPointSizeF(*look.fontSize);
            font.setBold(*look.bold);
            painter.setFont(font);
            painter.setPen(spreadColor(*look.fore));
            drawCaption(painter, captionRect(rect, painter.fontMetrics(), option.text).adjusted(2, 1, -2, -1), option.text,
                        look.hAlign.value_or(HAlign::Center));
            painter.restore();
            if (isSortIndicatorShown() && sortIndicatorSection() == col - 1 && k == m_model.headerRows() - 1) {
                QStyleOptionHeader arrow = option;
                arrow.sortIndicator = sortIndicatorOrder() == Qt::AscendingOrder ? QStyleOptionHeader::SortDown
                                                                                 : QStyleOptionHeader::SortUp;
                arrow.rect = QRect(rect.right() - 12, rect.top(), 12, rect.height());
                style()->drawPrimitive(QStyle::PE_IndicatorHeaderArrow, &arrow, &painter, this);
            }
        }
    }
}

}  // namespace platform::spread

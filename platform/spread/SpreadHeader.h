// The caption rows above the columns of a spreadsheet grid: up to three rows (kHeader, kHeader
// + 1, ...), each cell with its own text and look, and spans across columns and rows. Qt's
// header has one row and no spans, so this one paints the rows itself over the sections.
#pragma once

#include <QHeaderView>

namespace platform::spread {

class SpreadModel;

class SpreadHeader : public QHeaderView {
    Q_OBJECT
public:
    SpreadHeader(SpreadModel &model, QWidget *parent);

    QSize sizeHint() const override;
    // The caption row index (0..) and column under a point of the header.
    int captionRowAt(int y) const;
    int captionRowTop(int index) const;
    int captionRowHeight(int index) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRect captionRect(const QRect &cell, const QFontMetrics &metrics, const QString &text) const;

    SpreadModel &m_model;
};

// Grid units to pixels: widths count characters of the grid font, heights points.
int widthToPixels(double width, const QWidget *widget);
int heightToPixels(double height, const QWidget *widget);
// The same at a resolution read once, for many rows: asking a widget for it costs.
int heightToPixels(double height, int dpi);
double pixelsToWidth(int pixels, const QWidget *widget);
double pixelsToHeight(int pixels, const QWidget *widget);

}  // namespace platform::spread

/*
 * Paints a framed box with the picture, if there is one, stretched inside it.
 */
#include "keybar/pages/FkPicturePreview.h"

#include "platform/com/OleColor.h"

#include <QPainter>

namespace keybar {

FkPicturePreview::FkPicturePreview(QWidget *parent) : QWidget(parent) {}

void FkPicturePreview::setPicture(const QImage &image)
{
    m_image = image;
    update();
}

void FkPicturePreview::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgb(com::translateColor(com::systemButtonFace).value_or(qRgb(192, 192, 192))));
    painter.setPen(Qt::black);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    // The image fills the box inside the frame without keeping its proportions: 58 x 61 of a 60 x
    // 63 widget.
    if (!m_image.isNull())
        painter.drawImage(rect().adjusted(1, 1, -1, -1), m_image);
}

}  // namespace keybar

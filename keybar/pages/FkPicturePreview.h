// The picture preview of the KeySet page: the shown key's picture stretched over the box.
#pragma once

#include <QImage>
#include <QWidget>

namespace keybar {

class FkPicturePreview final : public QWidget {
    Q_OBJECT

public:
    explicit FkPicturePreview(QWidget *parent);

    // A null image shows the empty box.
    void setPicture(const QImage &image);
    const QImage &picture() const { return m_image; }

    QSize sizeHint() const override { return {60, 63}; }

protected:
    // `DrawPicturePreview`
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_image;
};

}  // namespace keybar

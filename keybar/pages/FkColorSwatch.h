// The colour buttons of the StyleSet and KeySet pages: a swatch of the colour in a button's
// frame, which sinks while pressed.
#pragma once

#include "platform/com/Types.h"

#include <QAbstractButton>

namespace keybar {

// `DrawColorSwatch`: system colours show their current value.
void DrawColorSwatch(QPainter &painter, const QRect &item, com::OleColor color, bool pressed, bool focused);

class FkColorSwatch final : public QAbstractButton {
    Q_OBJECT

public:
    explicit FkColorSwatch(QWidget *parent);

    com::OleColor color() const { return m_color; }
    void setColor(com::OleColor color);

    QSize sizeHint() const override { return {60, 22}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    com::OleColor m_color = 0;
};

}  // namespace keybar

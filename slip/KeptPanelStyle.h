// The style of a line edit whose panel is drawn from a picture kept per look: the box's frame
// and background do not change with its text, and drawing the frame's antialiased outline and
// shadow costs far more than the text. Everything else is the application's style.
#pragma once

#include <QImage>
#include <QProxyStyle>

#include <vector>

namespace slip {

class KeptPanelStyle : public QProxyStyle {
public:
    KeptPanelStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override;

private:
    // What a panel's pixels depend on. The picture starts from the colour the parent fills the
    // box's place with, so that its antialiased edges blend over the same pixels as drawn anew.
    struct Look {
        QSize size;
        qint64 palette;
        QRgb under;
        int state;
        int lineWidth;
        int midLineWidth;
        int features;
        int direction;
        qreal ratio;

        bool operator==(const Look &) const = default;
    };
    struct Picture {
        Look look;
        QImage image;
    };

    mutable std::vector<Picture> m_pictures;
};

}  // namespace slip

// A ruler beside the control: centimetres across the text width (or down the page), the page
// margins shaded, and the caret paragraph's indents marked on the horizontal one.
#pragma once

#include <QPointer>
#include <QWidget>

namespace platform::richtext {

class TxControl;

class TxRuler : public QWidget {
    Q_OBJECT
public:
    explicit TxRuler(QWidget *parent = nullptr);

    void attach(TxControl *control, Qt::Orientation orientation);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<TxControl> m_control;
    Qt::Orientation m_orientation = Qt::Horizontal;
};

}  // namespace platform::richtext

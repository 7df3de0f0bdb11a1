// The union of the areas a widget was asked to paint since the recorder was made: tests of
// what a change repaints read it.
#pragma once

#include <QEvent>
#include <QObject>
#include <QPaintEvent>
#include <QRegion>

namespace testing_support {

class PaintedArea : public QObject {
public:
    explicit PaintedArea(QObject *widget) { widget->installEventFilter(this); }
    QRegion area;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            area += static_cast<QPaintEvent *>(event)->region();
        return false;
    }
};

}  // namespace testing_support

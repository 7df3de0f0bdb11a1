// Keeps the user's input out while a write transaction is open. Views and status texts let
// queued window messages run so that the screen repaints; while an InputHold lives, the keys,
// clicks, wheel turns and close requests among them are dropped, so that nothing the user does
// runs between the begin and the commit. Painting and timers go on, and a message box shown
// meanwhile takes its answer.
#pragma once

#include <QObject>

namespace windows {

class InputHold : public QObject {
public:
    InputHold();
    ~InputHold() override;
    InputHold(const InputHold &) = delete;
    InputHold &operator=(const InputHold &) = delete;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

}  // namespace windows

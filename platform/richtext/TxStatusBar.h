// The status bar the control fills once attached: page, line and column of the caret, the
// edited story, and the zoom.
#pragma once

#include <QLabel>
#include <QPointer>
#include <QTimer>

namespace platform::richtext {

class TxControl;

class TxStatusBar : public QLabel {
    Q_OBJECT
public:
    explicit TxStatusBar(QWidget *parent = nullptr);

    void attach(TxControl *control);
    void refresh();
    // True once the bar shows the caret's place as it is now: no refresh or page layout waits.
    bool settled() const { return !m_pending.isActive() && !m_waitingForPages; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QPointer<TxControl> m_control;
    QTimer m_pending;
    bool m_waitingForPages = false;
};

}  // namespace platform::richtext

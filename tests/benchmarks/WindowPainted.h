// When a shown main window is on the screen, for the start-up benchmark's two programs: whenPainted()
// runs its action in the first turn of the message loop after the window (any widget in it) has
// painted, or after the call when it already has. It watches the whole application from its
// making on, so that the window may be made, and even painted, before the loop first runs.
#pragma once

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <utility>

namespace bench {

class WindowPainted : public QObject {
public:
    // window() gives the window watched for, null while there is none.
    explicit WindowPainted(std::function<QWidget *()> window) : m_window(std::move(window))
    {
        qApp->installEventFilter(this);
    }

    void whenPainted(std::function<void()> action)
    {
        m_action = std::move(action);
        if (m_painted)
            QTimer::singleShot(0, this, m_action);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (m_painted || event->type() != QEvent::Paint || !watched->isWidgetType())
            return false;
        const QWidget *window = m_window();
        if (window && static_cast<QWidget *>(watched)->window() == window) {
            m_painted = true;
            qApp->removeEventFilter(this);
            if (m_action)
                QTimer::singleShot(0, this, m_action);
        }
        return false;
    }

private:
    std::function<QWidget *()> m_window;
    std::function<void()> m_action;
    bool m_painted = false;
};

}  // namespace bench

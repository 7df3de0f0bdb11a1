#include "search/KeyPreview.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace search {

// Watching the application rather than the window's widgets one by one, because the grid makes
// its editors as the user types.
KeyPreview::KeyPreview(QWidget &window, std::function<bool(QKeyEvent &)> handler)
    : QObject(&window), m_window(window), m_handler(std::move(handler))
{
    qApp->installEventFilter(this);
}

bool KeyPreview::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType() ||
        static_cast<QWidget *>(watched)->window() != &m_window)
        return false;
    return m_handler(static_cast<QKeyEvent &>(*event));
}

}  // namespace search

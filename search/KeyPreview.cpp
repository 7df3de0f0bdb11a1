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

bool KeyPreview::answerKey(const QKeyEvent &key, const std::function<void(bool)> &answer)
{
    switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        answer(true);
        return true;
    case Qt::Key_Escape:
        answer(false);
        return true;
    default:
        return false;
    }
}

}  // namespace search

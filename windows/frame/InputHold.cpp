#include "windows/frame/InputHold.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace windows {
namespace {

bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::InputMethod:
    case QEvent::Drop:
    case QEvent::Close:
        return true;
    default:
        return false;
    }
}

}  // namespace

InputHold::InputHold()
{
    qApp->installEventFilter(this);
}

InputHold::~InputHold()
{
    qApp->removeEventFilter(this);
}

// Input reaches a widget through its window, so the widget is where it is stopped. A message box
// that a step shows meanwhile still takes its answer.
bool InputHold::eventFilter(QObject *watched, QEvent *event)
{
    const auto *widget = qobject_cast<const QWidget *>(watched);
    if (!widget || !isUserInput(event->type()))
        return QObject::eventFilter(watched, event);
    const QWidget *modal = QApplication::activeModalWidget();
    return !modal || (modal != widget && !modal->isAncestorOf(widget));
}

}  // namespace windows

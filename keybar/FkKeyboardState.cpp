#include "keybar/FkKeyboardState.h"

#include <QApplicationStateChangeEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>

namespace keybar {

void FkKeyboardState::observe(QObject *receiver, const QEvent *event)
{
    switch (event->type()) {
    // Qt asks about shortcuts before it delivers a press, and the hook judges the key there.
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
        m_down.insert(static_cast<const QKeyEvent *>(event)->key());
        break;
    case QEvent::KeyRelease:
        // The platform may mark a repeat with a release and a press; the key stays down.
        if (const auto *key = static_cast<const QKeyEvent *>(event); !key->isAutoRepeat())
            m_down.erase(key->key());
        break;
    // Qt drops the key events of a window that a modal dialog blocks, key-ups included.
    case QEvent::WindowBlocked:
        m_down.clear();
        break;
    case QEvent::ApplicationStateChange:
        if (static_cast<const QApplicationStateChangeEvent *>(event)->applicationState() != Qt::ApplicationActive)
            m_down.clear();
        break;
    case QEvent::InputMethod:
        if (!static_cast<const QInputMethodEvent *>(event)->preeditString().isEmpty())
            m_composer = receiver;
        else if (m_composer == receiver)
            m_composer.clear();
        break;
    default:
        break;
    }
}

}  // namespace keybar

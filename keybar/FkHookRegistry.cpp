#include "keybar/FkHookRegistry.h"

#include "keybar/Fkey.h"
#include "platform/com/UiThread.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include <algorithm>

namespace keybar {


FkHookRegistry::~FkHookRegistry()
{
    if (m_installed && QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

bool FkHookRegistry::RegisterHookClient(Fkey *control)
{
    com::requireUiThread("Pellor10");
    if (!m_installed) {
        QCoreApplication *app = QCoreApplication::instance();
        if (!app)
            return false;
        app->installEventFilter(this);
        m_installed = true;
    }
    m_clients.push_back(control);
    return true;
}

void FkHookRegistry::UnregisterHookClient(Fkey *control)
{
    auto it = std::find(m_clients.begin(), m_clients.end(), control);
    if (it == m_clients.end())
        return;
    m_clients.erase(it);
    if (m_clients.empty() && m_installed) {
        if (QCoreApplication::instance())
            QCoreApplication::instance()->removeEventFilter(this);
        m_installed = false;
    }
}

bool FkHookRegistry::FilterHookKey(const FkKeyMessage &key)
{
    if (!key.isHookKey())
        return false;
    // A sink may make or destroy controls while it handles the key.
    const std::vector<Fkey *> asked = m_clients;
    for (auto it = asked.rbegin(); it != asked.rend(); ++it) {
        if (std::find(m_clients.begin(), m_clients.end(), *it) == m_clients.end())
            continue;
        const com::ComPtr<Fkey> control(*it);
        if (control->HandleBarKey(key))
            return true;
    }
    return false;
}

// A key event reaches the window before its focus widget, and a widget that ignores it hands it
// on to its parents. Each key is judged once, at the first widget Qt delivers it to.
bool FkHookRegistry::isFirstDelivery(QObject *receiver, const QKeyEvent *event)
{
    if (!receiver->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(receiver);
    const bool passedOn = event == m_lastDelivery.event && event->type() == m_lastDelivery.type
        && event->timestamp() == m_lastDelivery.timestamp && m_lastDelivery.receiver
        && widget != m_lastDelivery.receiver && widget->isAncestorOf(m_lastDelivery.receiver);
    if (!passedOn)
        m_lastDelivery = {event, event->type(), event->timestamp(), widget};
    return !passedOn;
}

bool FkHookRegistry::eventFilter(QObject *receiver, QEvent *event)
{
    m_keyboard.observe(receiver, event);
    const QEvent::Type type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return false;
    const auto *keyEvent = static_cast<QKeyEvent *>(event);
    if (!isFirstDelivery(receiver, keyEvent))
        return false;
    // A repeat that the platform marks with a release and a press is one more press.
    if (type == QEvent::KeyRelease && keyEvent->isAutoRepeat())
        return false;
    const FkKeyMessage key{keyEvent->key(), type == QEvent::KeyRelease, keyEvent->isAutoRepeat(), keyEvent->modifiers()};
    // Key-ups leave the judged press waiting for its delivery.
    if (type == QEvent::KeyRelease) {
        if (m_judgedPress && m_judgedPress->key == key.key)
            m_judgedPress->released = true;
        return FilterHookKey(key);
    }

    std::optional<JudgedPress> judged;
    std::swap(judged, m_judgedPress);
    switch (type) {
    case QEvent::ShortcutOverride: {
        const bool taken = FilterHookKey(key);
        m_judgedPress = JudgedPress{key.key, key.autoRepeat, taken};
        if (taken)
            event->accept();
        return taken;
    }
    default:
        if (judged && judged->key == key.key && judged->autoRepeat == key.autoRepeat) {
            if (judged->released)
                m_keyboard.release(key.key);
            return judged->taken;
        }
        return FilterHookKey(key);
    }
}

}  // namespace keybar

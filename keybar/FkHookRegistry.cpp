#include "keybar/FkHookRegistry.h"

#include "platform/com/UiThread.h"

#include <QCoreApplication>

#include <algorithm>

namespace keybar {

FkHookRegistry::~FkHookRegistry()
{
    if (m_installed && QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

bool FkHookRegistry::RegisterHookClient(Fkey *control)
{
    Q_ASSERT_X(com::onUiThread(), "Pellor10", "function-key controls live on the user-interface thread only");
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

}  // namespace keybar

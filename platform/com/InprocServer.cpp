/*
 * Keeps one server for each library file in a table and passes calls on to the functions the
 * library exports. The forwarding methods call their pointers unchecked, so they rely on the
 * instance having come from load, which hands out a server only after resolve found all four
 * functions.
 */
#include "platform/com/InprocServer.h"

#include <QDir>
#include <QFileInfo>

#include <map>
#include <memory>

namespace com {

InprocServer::InprocServer(const QString &filePath) : m_library(filePath) {}

bool InprocServer::resolve()
{
    if (!m_library.load())
        return false;
    m_getClassObject = reinterpret_cast<DllGetClassObjectFunction>(m_library.resolve("DllGetClassObject"));
    m_canUnloadNow = reinterpret_cast<DllPlainFunction>(m_library.resolve("DllCanUnloadNow"));
    m_registerServer = reinterpret_cast<DllPlainFunction>(m_library.resolve("DllRegisterServer"));
    m_unregisterServer = reinterpret_cast<DllPlainFunction>(m_library.resolve("DllUnregisterServer"));
    return m_getClassObject && m_canUnloadNow && m_registerServer && m_unregisterServer;
}

InprocServer *InprocServer::load(const QString &filePath, HRESULT *error)
{
    // The table owns the servers and no entry is erased, so callers borrow the returned pointer
    // and must not delete it.
    static std::map<QString, std::unique_ptr<InprocServer>> loaded;
    auto fail = [error](HRESULT hr) -> InprocServer * {
        if (error)
            *error = hr;
        return nullptr;
    };
    // A relative name would be looked up along the library search path.
    if (!QDir::isAbsolutePath(filePath) || !QFileInfo::exists(filePath))
        return fail(CO_E_DLLNOTFOUND);
    // Different spellings of one file share a key: /a/../b/x.so and /b/x.so give the same server.
    const QString key = QFileInfo(filePath).canonicalFilePath();
    auto it = loaded.find(key);
    if (it == loaded.end()) {
        auto server = std::make_unique<InprocServer>(key);
        // A server that fails here is destroyed without entering the table, so the next call for
        // that file tries again.
        if (!server->resolve())
            return fail(CO_E_ERRORINDLL);
        it = loaded.emplace(key, std::move(server)).first;
    }
    if (error)
        *error = S_OK;
    return it->second.get();
}

HRESULT InprocServer::getClassObject(const Guid &classId, const Guid &interfaceId, void **object) const
{
    return m_getClassObject(&classId, &interfaceId, object);
}

HRESULT InprocServer::canUnloadNow() const
{
    return m_canUnloadNow();
}

HRESULT InprocServer::registerServer() const
{
    return m_registerServer();
}

HRESULT InprocServer::unregisterServer() const
{
    return m_unregisterServer();
}

}  // namespace com

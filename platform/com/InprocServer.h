// A component library loaded into the process, reached through its four exported functions:
// DllGetClassObject, DllCanUnloadNow, DllRegisterServer and DllUnregisterServer. A library stays
// loaded for the rest of the process once loaded.
#pragma once

#include "platform/com/Guid.h"
#include "platform/com/HResult.h"

#include <QLibrary>
#include <QString>

namespace com {

using DllGetClassObjectFunction = HRESULT (*)(const Guid *classId, const Guid *interfaceId, void **object);
using DllPlainFunction = HRESULT (*)();

class InprocServer {
public:
    // The library at that absolute path, loaded on first use. Null when it cannot be loaded or
    // lacks an entry point; `error` then says why.
    static InprocServer *load(const QString &filePath, HRESULT *error = nullptr);

    HRESULT getClassObject(const Guid &classId, const Guid &interfaceId, void **object) const;
    HRESULT canUnloadNow() const;
    HRESULT registerServer() const;
    HRESULT unregisterServer() const;

    explicit InprocServer(const QString &filePath);

private:
    bool resolve();

    QLibrary m_library;
    DllGetClassObjectFunction m_getClassObject = nullptr;
    DllPlainFunction m_canUnloadNow = nullptr;
    DllPlainFunction m_registerServer = nullptr;
    DllPlainFunction m_unregisterServer = nullptr;
};

}  // namespace com

// Finding and making registered classes: a ProgID names a class identifier, and the class key
// names the library ("InprocServer32") that makes its objects. Both are read from the per-user
// registry.
#pragma once

#include "platform/com/ComPtr.h"

#include <QString>

namespace com {

class ClassRegistry {
public:
    static HRESULT classIdFromProgId(const QString &progId, Guid *classId);
    // The versioned ProgID written under the class key.
    static HRESULT progIdFromClassId(const Guid &classId, QString *progId);

    static HRESULT getClassObject(const Guid &classId, const Guid &interfaceId, void **object);
    static HRESULT createInstance(const Guid &classId, IUnknown *outer, const Guid &interfaceId, void **object);
    static HRESULT createInstance(const QString &progId, const Guid &interfaceId, void **object);

    template <class T>
    static ComPtr<T> create(const QString &progId, HRESULT *error = nullptr)
    {
        ComPtr<T> object;
        const HRESULT hr = createInstance(progId, T::iid, reinterpret_cast<void **>(object.put()));
        if (error)
            *error = hr;
        return object;
    }

    // Loads the library and lets it write or remove its own registry entries.
    static HRESULT registerServer(const QString &libraryPath);
    static HRESULT unregisterServer(const QString &libraryPath);
};

}  // namespace com

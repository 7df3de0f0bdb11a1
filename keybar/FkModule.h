// The library as a module: its lock count, its object map with the class objects made on
// demand, the keyboard-hook record shared by all controls, and its registration.
#pragma once

#include "keybar/FkHookRegistry.h"
#include "platform/com/IClassFactory.h"
#include "platform/com/ModuleLock.h"
#include "platform/com/ComPtr.h"

#include <QString>

#include <vector>

namespace keybar {

class FkModule {
public:
    // The product version of the library.
    static constexpr char16_t version[] = u"1.0.0.3";

    static FkModule &instance();

    com::ModuleLock &lock() { return m_lock; }
    FkHookRegistry &hookRegistry() { return m_hookRegistry; }

    // The class object of a class of the object map, made on the first request and kept.
    com::HRESULT getClassObject(const com::Guid &classId, const com::Guid &interfaceId, void **object);
    com::HRESULT canUnloadNow() const;
    com::HRESULT registerServer() const;
    com::HRESULT unregisterServer() const;

    // The full path of the library file.
    static QString filePath();

private:
    FkModule();

    struct Entry {
        com::Guid classId;
        com::ComPtr<com::IClassFactory> (*makeClassObject)(com::ModuleLock &);
        com::ComPtr<com::IClassFactory> classObject;
    };

    com::ModuleLock m_lock;
    FkHookRegistry m_hookRegistry;
    std::vector<Entry> m_objectMap;
};

}  // namespace keybar

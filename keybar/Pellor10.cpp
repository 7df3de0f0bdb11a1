// The four functions the library exports: how a host reaches its classes and registers it.
#include "keybar/FkModule.h"

#define PELLOR10_EXPORT extern "C" __attribute__((visibility("default")))

using namespace com;

PELLOR10_EXPORT HRESULT DllGetClassObject(const Guid *classId, const Guid *interfaceId, void **object)
{
    if (!classId || !interfaceId)
        return E_POINTER;
    return keybar::FkModule::instance().getClassObject(*classId, *interfaceId, object);
}

PELLOR10_EXPORT HRESULT DllCanUnloadNow()
{
    return keybar::FkModule::instance().canUnloadNow();
}

PELLOR10_EXPORT HRESULT DllRegisterServer()
{
    return keybar::FkModule::instance().registerServer();
}

PELLOR10_EXPORT HRESULT DllUnregisterServer()
{
    return keybar::FkModule::instance().unregisterServer();
}

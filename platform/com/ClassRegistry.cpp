/*
 * Resolves ProgIDs and class identifiers through the registry and creates objects from the library
 * registered for a class. The public methods build a Registry per call and pass it to the helpers:
 * classIdIn turns a ProgID into a Guid, classObjectIn loads the library and asks it for the class
 * object, and instanceIn uses that class object as a factory. Errors are handed back unchanged
 * from the step that failed.
 */
#include "platform/com/ClassRegistry.h"

#include "platform/com/IClassFactory.h"
#include "platform/com/InprocServer.h"

#include "platform/registry/Registry.h"

namespace com {

using namespace Qt::StringLiterals;
using platform::registry::Registry;

namespace {

QString classKey(const Guid &classId)
{
    return u"HKEY_CLASSES_ROOT\\CLSID\\"_s + classId.toString();
}

// Writes the output only on success, so a failed look-up leaves the caller's Guid as it was.
HRESULT classIdIn(const Registry &registry, const QString &progId, Guid *classId)
{
    if (!classId)
        return E_POINTER;
    const std::optional<QString> text = registry.value(u"HKEY_CLASSES_ROOT\\"_s + progId + u"\\CLSID"_s);
    const std::optional<Guid> id = text ? Guid::fromString(*text) : std::nullopt;
    // A backslash would make the ProgID a path into deeper keys, and an empty one would address no
    // class key, so both count as unregistered whatever the look-up found.
    if (progId.isEmpty() || progId.contains(u'\\') || !id)
        return REGDB_E_CLASSNOTREG;
    *classId = *id;
    return S_OK;
}

// Clears the output before the look-up, so the error returns for an unregistered class or a failed
// load leave it null.
HRESULT classObjectIn(const Registry &registry, const Guid &classId, const Guid &interfaceId, void **object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    const std::optional<QString> path = registry.value(classKey(classId) + u"\\InprocServer32"_s);
    if (!path)
        return REGDB_E_CLASSNOTREG;
    // load reports its reason through hr, which is returned when there is no server.
    HRESULT hr = S_OK;
    const InprocServer *server = InprocServer::load(*path, &hr);
    if (!server)
        return hr;
    return server->getClassObject(classId, interfaceId, object);
}

// The factory reference is held only for this call and released on return; the caller receives the
// reference to the created object.
HRESULT instanceIn(const Registry &registry, const Guid &classId, IUnknown *outer, const Guid &interfaceId,
                   void **object)
{
    ComPtr<IClassFactory> factory;
    if (const HRESULT hr = classObjectIn(registry, classId, IClassFactory::iid, reinterpret_cast<void **>(factory.put()));
        failed(hr))
        return hr;
    return factory->CreateInstance(outer, interfaceId, object);
}

}  // namespace

HRESULT ClassRegistry::classIdFromProgId(const QString &progId, Guid *classId)
{
    return classIdIn(Registry(), progId, classId);
}

HRESULT ClassRegistry::progIdFromClassId(const Guid &classId, QString *progId)
{
    if (!progId)
        return E_POINTER;
    const std::optional<QString> text = Registry().value(classKey(classId) + u"\\ProgID"_s);
    if (!text)
        return REGDB_E_CLASSNOTREG;
    *progId = *text;
    return S_OK;
}

HRESULT ClassRegistry::getClassObject(const Guid &classId, const Guid &interfaceId, void **object)
{
    return classObjectIn(Registry(), classId, interfaceId, object);
}

HRESULT ClassRegistry::createInstance(const Guid &classId, IUnknown *outer, const Guid &interfaceId, void **object)
{
    return instanceIn(Registry(), classId, outer, interfaceId, object);
}

// The registry file is read once for both look-ups.
HRESULT ClassRegistry::createInstance(const QString &progId, const Guid &interfaceId, void **object)
{
    // Shared by both steps, so the class identifier and its library path come from the same
    // reading.
    const Registry registry;
    Guid classId;
    if (const HRESULT hr = classIdIn(registry, progId, &classId); failed(hr))
        return hr;
    return instanceIn(registry, classId, nullptr, interfaceId, object);
}

// Loads the library even though it may not be registered yet: the path comes from the caller, not
// from a class key.
HRESULT ClassRegistry::registerServer(const QString &libraryPath)
{
    HRESULT hr = S_OK;
    const InprocServer *server = InprocServer::load(libraryPath, &hr);
    return server ? server->registerServer() : hr;
}

HRESULT ClassRegistry::unregisterServer(const QString &libraryPath)
{
    HRESULT hr = S_OK;
    const InprocServer *server = InprocServer::load(libraryPath, &hr);
    return server ? server->unregisterServer() : hr;
}

}  // namespace com

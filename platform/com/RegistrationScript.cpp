/*
 * Writes a tree of key descriptions into the registry and takes it out again. Both directions walk
 * the same list under m_root and recurse into subkeys, with the mode of a key deciding how much
 * existing content is touched. Either way the work ends with a save on the Registry object.
 */
#include "platform/com/RegistrationScript.h"

#include "platform/registry/Registry.h"

namespace com {

using platform::registry::Registry;

namespace {

// The path grows by one name per level: root R, key A and subkey B give R\A\B. The first failure
// stops the walk.
bool writeKey(Registry &registry, const QString &parent, const RegistryKeySpec &key)
{
    const QString path = parent + u'\\' + key.name;
    // Clears what an earlier registration left, so the key starts out empty.
    if (key.mode == KeyMode::ForceRemove)
        registry.removeTree(path);
    if (!registry.createKey(path))
        return false;
    if (key.defaultValue && !registry.setValue(path, {}, *key.defaultValue))
        return false;
    for (const auto &[name, value] : key.values)
        if (!registry.setValue(path, name, value))
            return false;
    for (const RegistryKeySpec &subkey : key.subkeys)
        if (!writeKey(registry, path, subkey))
            return false;
    return true;
}

void removeKey(Registry &registry, const QString &parent, const RegistryKeySpec &key)
{
    const QString path = parent + u'\\' + key.name;
    switch (key.mode) {
    case KeyMode::ForceRemove:
        registry.removeTree(path);
        return;
    case KeyMode::NoRemove:
        // The key itself and its values stay; only its subkeys are processed, each by its own
        // mode.
        for (const RegistryKeySpec &subkey : key.subkeys)
            removeKey(registry, path, subkey);
        return;
    case KeyMode::Normal:
        // Subkeys go first, since a key that still has some is not empty. A key that holds content
        // not described here survives the final step.
        for (const RegistryKeySpec &subkey : key.subkeys)
            removeKey(registry, path, subkey);
        if (key.defaultValue)
            registry.removeValue(path, {});
        for (const auto &value : key.values)
            registry.removeValue(path, value.first);
        registry.removeKeyIfEmpty(path);
        return;
    }
}

}  // namespace

RegistrationScript::RegistrationScript(QString root, std::vector<RegistryKeySpec> keys)
    : m_root(std::move(root)), m_keys(std::move(keys))
{
}

HRESULT RegistrationScript::registerKeys() const
{
    Registry registry;
    HRESULT hr = S_OK;
    for (const RegistryKeySpec &key : m_keys) {
        if (!writeKey(registry, m_root, key)) {
            // The save below still runs, and if it fails, its error replaces this one.
            hr = E_INVALIDARG;
            break;
        }
    }
    // Keys written before a failure stay written.
    if (!registry.save())
        return STG_E_WRITEFAULT;
    return hr;
}

HRESULT RegistrationScript::unregisterKeys() const
{
    Registry registry;
    for (const RegistryKeySpec &key : m_keys)
        removeKey(registry, m_root, key);
    // The result depends on the save alone; what the removals did is not reported.
    return registry.save() ? S_OK : STG_E_WRITEFAULT;
}

}  // namespace com

// The registry entries of a component library, written on registration and removed on
// unregistration. A key marked ForceRemove is deleted with everything below it before it is
// written, and deleted whole on unregistration; a NoRemove key is never deleted; any other key
// loses the values the script gives it on unregistration, and is deleted once it holds nothing.
#pragma once

#include "platform/com/HResult.h"

#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace com {

enum class KeyMode { Normal, ForceRemove, NoRemove };

struct RegistryKeySpec {
    QString name;
    KeyMode mode = KeyMode::Normal;
    std::optional<QString> defaultValue;
    std::vector<std::pair<QString, QString>> values;
    std::vector<RegistryKeySpec> subkeys;
};

class RegistrationScript {
public:
    // `root` is a root key path such as "HKEY_CLASSES_ROOT".
    RegistrationScript(QString root, std::vector<RegistryKeySpec> keys);

    // Writes the keys into the user's registry; stops at the first key that cannot be written.
    HRESULT registerKeys() const;
    // Removes what registration wrote; keys that cannot be removed are passed over. A registry
    // file that cannot be written fails.
    HRESULT unregisterKeys() const;

private:
    QString m_root;
    std::vector<RegistryKeySpec> m_keys;
};

}  // namespace com

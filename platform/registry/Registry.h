// The per-user registry: a tree of keys holding string values, kept in an INI-style file in the
// user's configuration folder. Registration of in-process servers, class look-ups and the
// companion-tool paths all go through it. Key paths use "\" as separator and begin with a root
// such as HKEY_CLASSES_ROOT; key and value names compare without regard to letter case and keep
// the case they were written with, as the platform's registry did.
#pragma once

#include "core/WholeFile.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace platform::registry {

class Registry {
public:
    // <configuration folder>/pcVeskar/registry.ini, read afresh on every call so that a changed
    // XDG_CONFIG_HOME takes effect.
    static QString userFilePath();

    // Reads the file; a missing or unreadable file is an empty registry.
    explicit Registry(QString filePath = userFilePath());
    ~Registry();
    Registry(const Registry &) = delete;
    Registry &operator=(const Registry &) = delete;

    // Writes the whole tree, whole or not at all; false with the failure when the file cannot be
    // written.
    bool save(core::WriteFailure *failure = nullptr) const;
    QString text() const;

    bool keyExists(const QString &keyPath) const;
    // Creates the key and its missing parents; false for an empty name or one with a control
    // character in it.
    bool createKey(const QString &keyPath);
    // A null or empty value name is the key's default value.
    std::optional<QString> value(const QString &keyPath, const QString &name = {}) const;
    bool setValue(const QString &keyPath, const QString &name, const QString &value);
    void removeValue(const QString &keyPath, const QString &name = {});
    QStringList subkeys(const QString &keyPath) const;
    QStringList valueNames(const QString &keyPath) const;

    // Removes the key with everything below it.
    void removeTree(const QString &keyPath);
    // Removes the key only when it holds neither subkeys nor values; true when it is gone.
    bool removeKeyIfEmpty(const QString &keyPath);

private:
    struct Key;
    Key *find(const QString &keyPath) const;
    // The key, made with the keys above it when missing; null for a path that names none.
    Key *made(const QString &keyPath);
    void parse(const QString &text);

    QString m_filePath;
    std::unique_ptr<Key> m_root;
};

}  // namespace platform::registry

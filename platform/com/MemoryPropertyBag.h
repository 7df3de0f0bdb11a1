// A property bag held in memory, in the order its entries were first written. Objects are kept
// as their persisted bytes, as a form file keeps them, and made anew on every read.
#pragma once

#include "platform/com/IPropertyBag.h"
#include "platform/com/Object.h"
#include "platform/com/Variant.h"

#include <QByteArray>
#include <QStringList>

#include <vector>

namespace com {

class MemoryPropertyBag final : public Object<IPropertyBag> {
public:
    HRESULT Read(const QString &name, Variant *value, IErrorLog *log) override;
    HRESULT Write(const QString &name, const Variant &value) override;

    QStringList names() const;
    // The stored value as written (objects made anew); Empty when missing.
    Variant value(const QString &name) const;

private:
    struct Entry {
        QString name;
        Variant value;           // for objects: the type only
        QByteArray objectBytes;  // class identifier and object data
    };
    const Entry *find(const QString &name) const;
    Variant stored(const Entry &entry) const;

    std::vector<Entry> m_entries;
};

}  // namespace com

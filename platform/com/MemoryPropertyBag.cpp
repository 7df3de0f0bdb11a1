/*
 * Stores values under names, turning objects into bytes on Write and back into objects whenever
 * they are read. Write and find both ignore case when comparing names, which keeps a single entry
 * for each name.
 */
#include "platform/com/MemoryPropertyBag.h"

#include "platform/com/MemoryStream.h"
#include "platform/com/ObjectStream.h"

namespace com {

const MemoryPropertyBag::Entry *MemoryPropertyBag::find(const QString &name) const
{
    for (const Entry &e : m_entries)
        if (e.name.compare(name, Qt::CaseInsensitive) == 0)
            return &e;
    return nullptr;
}

Variant MemoryPropertyBag::stored(const Entry &entry) const
{
    if (!entry.value.isObject())
        return entry.value;
    // A new stream starts at position 0, so every read decodes the entry from its first byte.
    ComPtr<MemoryStream> stream = make<MemoryStream>(entry.objectBytes);
    ComPtr<IUnknown> object;
    loadObject(*stream, object);
    return entry.value.type() == VT_DISPATCH ? Variant::object(object.get()) : Variant::unknown(object.get());
}

HRESULT MemoryPropertyBag::Read(const QString &name, Variant *value, IErrorLog *log)
{
    if (!value)
        return E_POINTER;
    const Entry *entry = find(name);
    if (!entry)
        return E_INVALIDARG;
    const Variant current = stored(*entry);
    if (value->type() == VT_EMPTY) {
        *value = current;
        return S_OK;
    }
    // The log hears of failed conversions only; a missing name has already returned without an
    // entry in it.
    const HRESULT hr = current.changeType(value->type(), *value);
    if (failed(hr) && log)
        log->AddError(name, hr);
    return hr;
}

HRESULT MemoryPropertyBag::Write(const QString &name, const Variant &value)
{
    Entry entry{name, value, {}};
    if (value.isObject()) {
        ComPtr<MemoryStream> stream = make<MemoryStream>();
        // The object is saved before the entries are touched, so a failed save leaves an earlier
        // value of that name as it was.
        if (const HRESULT hr = saveObject(value.unknownValue(), *stream); failed(hr))
            return hr;
        entry.objectBytes = stream->bytes();
        // A null pointer of the same type tells stored which kind of Variant to make, without
        // keeping the written object alive.
        entry.value = value.type() == VT_DISPATCH ? Variant::dispatch(nullptr) : Variant::unknown(nullptr);
    }
    // Writing "caption" after "Caption" replaces the value, and names() still lists "Caption".
    for (Entry &e : m_entries) {
        if (e.name.compare(name, Qt::CaseInsensitive) == 0) {
            entry.name = e.name;  // an entry keeps its place and first spelling
            e = std::move(entry);
            return S_OK;
        }
    }
    m_entries.push_back(std::move(entry));
    return S_OK;
}

QStringList MemoryPropertyBag::names() const
{
    QStringList list;
    for (const Entry &e : m_entries)
        list += e.name;
    return list;
}

Variant MemoryPropertyBag::value(const QString &name) const
{
    const Entry *entry = find(name);
    // Empty can also be a stored value, so this result alone does not show that the name is
    // missing.
    return entry ? stored(*entry) : Variant();
}

}  // namespace com

// The control's persistence: a binary stream, the same stream as "Contents" of a storage, and a
// property bag. Both formats hold the property table first, then the style sets, the key sets
// and the keys of the active sets.
#include "keybar/Fkey.h"

#include "keybar/FkPropertyTable.h"
#include "keybar/FkStream.h"

namespace keybar {

using namespace com;
using namespace Qt::StringLiterals;

namespace {

// Load and Save must open the stream under the same name. With a changed name, storages saved
// earlier would fail at OpenStream.
const QString contentsStream = u"Contents"_s;

// Takes null because a control need not have an active set; the test keeps key() from being called
// through a null pointer.
QString keyOf(const FkKeySet *set)
{
    return set ? set->key() : u""_s;
}

QString keyOf(const FkStyleSet *set)
{
    return set ? set->key() : u""_s;
}

}  // namespace

HRESULT Fkey::GetClassID(Guid *classId)
{
    if (!classId)
        return E_POINTER;
    *classId = CLSID_Fkey;
    return S_OK;
}

HRESULT Fkey::IsDirty()
{
    // Both results are success codes, so a caller has to compare with S_OK; succeeded() would be
    // true for an unmodified control too.
    return m_modified ? S_OK : S_FALSE;
}

// A new control keeps the state it was made with.
HRESULT Fkey::InitNew()
{
    return S_OK;
}

HRESULT Fkey::InitNew(IStorage *)
{
    // The storage is not kept. Load and Save work on the storage passed to them.
    return S_OK;
}

HRESULT Fkey::GetSizeMax(std::uint64_t *)
{
    // No upper bound is offered, and the caller's variable is left unwritten.
    return E_NOTIMPL;
}

// Objects go in by reference first, as loading made them; values by value.
HRESULT Fkey::putStoredValue(DispId id, const Variant &value)
{
    // A view of the caller's value, not a copy. It only has to last for the two Invoke calls
    // below.
    const std::span<const Variant> argument(&value, 1);
    if (value.isObject() && succeeded(Invoke(id, InvokeKind::PropertyPutRef, argument, nullptr)))
        return S_OK;
    // Reached by plain values and also by objects whose by-reference put was refused, so the
    // result the caller sees is that of the by-value attempt.
    return Invoke(id, InvokeKind::PropertyPut, argument, nullptr);
}

HRESULT Fkey::Load(IStream *stream)
{
    if (!stream)
        return E_POINTER;
    FkStream in(*stream);
    std::uint32_t version = 0;
    if (const HRESULT hr = in.read(version); failed(hr))
        return hr;
    // A stream with a higher version number is refused before any member is changed. Lower numbers
    // are accepted and read with the same layout.
    if (version > streamVersion)
        return E_FAIL;
    // Width first, then height, as Save writes them. They are read straight into the members and
    // are not part of the property loop.
    for (std::int32_t *extent : {&m_extentWidth, &m_extentHeight})
        if (const HRESULT hr = in.read(*extent); failed(hr))
            return hr;
    // Every value passes through its property's put: what the put refuses stops the load there.
    for (const FkPropertyTable::Entry &entry : FkPropertyTable::properties) {
        Variant value;
        // The stream carries no property ids, so a value is matched to its property by its
        // position in the table alone. Reordering, inserting or removing an entry makes existing
        // streams read into the wrong properties unless the version is used to tell them apart.
        if (const HRESULT hr = in.ReadStreamValue(value); failed(hr))
            return hr;
        if (failed(putStoredValue(entry.id, value)))
            return E_FAIL;
    }
    // Cleared after the property puts, so that they do not leave the freshly loaded control marked
    // as modified.
    m_modified = false;
    if (const HRESULT hr = m_styleSets->LoadFromStream(in); failed(hr))
        return hr;
    // Kept and returned at the end, so a success code other than S_OK also reaches the caller.
    const HRESULT result = m_keySets->LoadFromStream(in);
    if (failed(result))
        return result;
    // The active sets are stored by key and can be looked up only now that both collections are
    // filled. These two strings are optional: one that cannot be read, is empty or matches no set
    // leaves the active set as it is, and the load still succeeds.
    QString key;
    if (succeeded(in.ReadStreamString(key)) && !key.isEmpty())
        if (FkStyleSet *set = m_styleSets->FindElementByKey(key))
            SetActiveStyleSet(set);
    if (succeeded(in.ReadStreamString(key)) && !key.isEmpty())
        if (FkKeySet *set = m_keySets->FindElementByKey(key))
            SetActiveKeySet(set);
    return result;
}

HRESULT Fkey::Save(IStream *stream, bool)
{
    if (!stream)
        return E_POINTER;
    FkStream out(*stream);
    // From here on the order of writes is the format, and Load(IStream *) must read in exactly
    // this order: version, width, height, property table, style sets, key sets, active keys.
    HRESULT hr = out.write(streamVersion);
    if (succeeded(hr))
        hr = out.write(m_extentWidth);
    if (succeeded(hr))
        hr = out.write(m_extentHeight);
    if (failed(hr))
        return hr;
    for (const FkPropertyTable::Entry &entry : FkPropertyTable::properties) {
        Variant value;
        // Values are fetched by member number through Invoke, the counterpart of putStoredValue(),
        // so one table drives both directions.
        if (failed(Invoke(entry.id, InvokeKind::PropertyGet, {}, &value)))
            return E_FAIL;
        if (hr = out.WriteStreamValue(value); failed(hr))
            return hr;
    }
    if (hr = m_styleSets->SaveToStream(out); failed(hr))
        return hr;
    hr = m_keySets->SaveToStream(out);
    // Style set key first, then key set key, as Load reads them. The return value stays that of
    // the key sets, because Load can do without these two strings.
    out.WriteStreamString(keyOf(m_activeStyleSet.get()));
    out.WriteStreamString(keyOf(m_activeKeySet.get()));
    return hr;
}

HRESULT Fkey::Load(IStorage *storage)
{
    if (!storage)
        return E_POINTER;
    // Holds the reference that OpenStream returns and releases it on leaving, after Load has
    // finished with the stream.
    ComPtr<IStream> stream;
    if (const HRESULT hr = storage->OpenStream(contentsStream, stream.put()); failed(hr))
        return hr;
    return Load(stream.get());
}

HRESULT Fkey::Save(IStorage *storage, bool)
{
    if (!storage)
        return E_POINTER;
    ComPtr<IStream> stream;
    if (const HRESULT hr = storage->CreateStream(contentsStream, stream.put()); failed(hr))
        return hr;
    return Save(stream.get(), false);
}

HRESULT Fkey::SaveCompleted(IStorage *)
{
    return S_OK;
}

HRESULT Fkey::HandsOffStorage()
{
    // There is nothing to let go of, since no storage or stream is held between calls.
    return S_OK;
}

HRESULT Fkey::Load(IPropertyBag *bag, IErrorLog *log)
{
    if (!bag)
        return E_POINTER;
    for (auto [name, extent] : {std::pair{u"_cx"_s, &m_extentWidth}, std::pair{u"_cy"_s, &m_extentHeight}}) {
        // The variant goes in as an unsigned integer to tell the bag which type is wanted. If the
        // entry is missing, the extent keeps its current value.
        Variant value = Variant::ui4(0);
        if (succeeded(bag->Read(name, &value, log)))
            *extent = static_cast<std::int32_t>(value.integerValue());
    }
    // A missing entry, or one that does not convert to the property's type, keeps the value.
    for (const FkPropertyTable::Entry &entry : FkPropertyTable::properties) {
        Variant value;
        // Reading the current value first gives the variant the property's own type, which the bag
        // uses as the type to convert to.
        if (failed(Invoke(entry.id, InvokeKind::PropertyGet, {}, &value)))
            return E_FAIL;
        // Entries are found by name, so unlike in the stream the table order does not matter to
        // the format, but a renamed entry would no longer be found.
        if (failed(bag->Read(QString::fromUtf16(entry.name), &value, log)))
            continue;
        if (failed(putStoredValue(entry.id, value)))
            return E_FAIL;
    }
    m_modified = false;
    if (const HRESULT hr = m_styleSets->LoadFromBag(*bag, log); failed(hr))
        return hr;
    const HRESULT result = m_keySets->LoadFromBag(*bag, log);
    if (failed(result))
        return result;
    // An empty string variant asks the bag for text, just as the zero above asks for an integer.
    Variant key = Variant::string({});
    if (succeeded(bag->Read(u"ActiveStyleSet"_s, &key, log)) && !key.stringValue().isEmpty())
        if (FkStyleSet *set = m_styleSets->FindElementByKey(key.stringValue()))
            SetActiveStyleSet(set);
    key = Variant::string({});
    if (succeeded(bag->Read(u"ActiveKeySet"_s, &key, log)) && !key.stringValue().isEmpty())
        if (FkKeySet *set = m_keySets->FindElementByKey(key.stringValue()))
            SetActiveKeySet(set);
    return result;
}

HRESULT Fkey::Save(IPropertyBag *bag, bool, bool)
{
    if (!bag)
        return E_POINTER;
    // Stored unsigned and cast back on loading, so the bits survive: -1 is written as 4294967295
    // and read as -1 again.
    HRESULT hr = bag->Write(u"_cx"_s, Variant::ui4(static_cast<std::uint32_t>(m_extentWidth)));
    if (succeeded(hr))
        hr = bag->Write(u"_cy"_s, Variant::ui4(static_cast<std::uint32_t>(m_extentHeight)));
    if (failed(hr))
        return hr;
    for (const FkPropertyTable::Entry &entry : FkPropertyTable::properties) {
        Variant value;
        if (failed(Invoke(entry.id, InvokeKind::PropertyGet, {}, &value)))
            return E_FAIL;
        // A property whose object is null gets no entry. On loading it is then treated as missing
        // and keeps the value it has.
        if (value.isObject() && !value.unknownValue())
            continue;
        if (hr = bag->Write(QString::fromUtf16(entry.name), value); failed(hr))
            return hr;
    }
    if (hr = m_styleSets->SaveToBag(*bag); failed(hr))
        return hr;
    hr = m_keySets->SaveToBag(*bag);
    bag->Write(u"ActiveStyleSet"_s, Variant::string(keyOf(m_activeStyleSet.get())));
    bag->Write(u"ActiveKeySet"_s, Variant::string(keyOf(m_activeKeySet.get())));
    return hr;
}

}  // namespace keybar

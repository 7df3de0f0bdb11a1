// What the key-set and style-set collections share: an ordered list of sets by key, the
// collection members (Item, Count, _NewEnum, _okv, Add, Remove, Clear), the collection's own
// enumerator, and the persistence of the list. `Derived` supplies initElement (a new set),
// releaseElement (a set leaving the list) and bagPrefix.
//
// A collection that goes away removes its sets as Clear does; `Derived` calls Clear from its
// destructor, while its releaseElement can still run.
//
// A collection keeps a plain pointer back to its control, which the control clears when it goes
// away; sets a host still holds then keep working on their own.
#pragma once

#include "keybar/FkKeyMap.h"
#include "keybar/FkStream.h"
#include "platform/com/DispatchTable.h"
#include "platform/com/IEnumVARIANT.h"
#include "platform/com/IPropertyBag.h"
#include "platform/com/ModuleLock.h"
#include "platform/com/Object.h"

#include <vector>

namespace keybar {

class Fkey;

template <class Derived, class Interface, class Element, class ElementInterface>
class FkCollection : public com::Object<Interface, com::IEnumVARIANT> {
public:
    FkCollection(com::ModuleLock &lock, Fkey *control) : m_moduleLock(lock), m_control(control) {}

    com::HRESULT GetIDsOfNames(const QString &name, com::DispId *id) override
    {
        return dispatchTable().idOfName(name, id);
    }

    com::HRESULT Invoke(com::DispId id, com::InvokeKind kind, std::span<const com::Variant> arguments,
                        com::Variant *result) override
    {
        return dispatchTable().invoke(static_cast<Interface &>(*this), id, kind, arguments, result);
    }

    com::HRESULT get_Item(const com::Variant &Index, ElementInterface **set) override
    {
        if (!set)
            return com::E_POINTER;
        *set = nullptr;
        int position = -1;
        if (const com::HRESULT hr = resolve(Index, position); com::failed(hr))
            return hr;
        if (position < 0)
            return com::CTL_E_INVALIDPROPERTYARRAYINDEX;
        return com::copyTo<ElementInterface>(m_sets.at(position), set);
    }

    com::HRESULT get_Count(std::int32_t *value) override
    {
        if (!value)
            return com::E_POINTER;
        *value = m_sets.size();
        return com::S_OK;
    }

    com::HRESULT get_NewEnum(com::IUnknown **enumerator) override
    {
        if (!enumerator)
            return com::E_POINTER;
        m_cursor = 0;
        return com::copyTo<com::IUnknown>(static_cast<com::IEnumVARIANT *>(this), enumerator);
    }

    com::HRESULT okv(std::int32_t l, const QString &s) override
    {
        if (s.isEmpty())
            return com::CTL_E_INVALIDUSEOFNULL;
        if (l < 1 || l > m_sets.size())
            return com::CTL_E_INVALIDPROPERTYARRAYINDEX;
        m_sets.rename(l - 1, s);
        m_sets.at(l - 1)->setKey(s);
        return com::S_OK;
    }

    com::HRESULT Add(std::int32_t lIndex, const QString &Key, ElementInterface **set) override
    {
        if (!set)
            return com::E_POINTER;
        *set = nullptr;
        if (Key.isEmpty())
            return com::CTL_E_INVALIDUSEOFNULL;
        if (!FkStream::holds(Key))
            return com::CTL_E_INVALIDPROPERTYVALUE;
        com::ComPtr<Element> element = AddElement(Key, lIndex >= 1 ? lIndex - 1 : -1);
        return com::copyTo<ElementInterface>(element.get(), set);
    }

    com::HRESULT Remove(const com::Variant &Index) override
    {
        int position = -1;
        if (const com::HRESULT hr = resolve(Index, position); com::failed(hr))
            return hr;
        if (position < 0)
            return com::E_INVALIDARG;
        RemoveElementAt(position);
        return com::S_OK;
    }

    com::HRESULT Clear() override
    {
        removeAll();
        return com::S_OK;
    }

    com::HRESULT Next(std::uint32_t count, com::Variant *items, std::uint32_t *fetched) override
    {
        if (!fetched && count > 1)
            return com::E_INVALIDARG;
        if (!items && count > 0)
            return com::E_POINTER;
        std::uint32_t n = 0;
        for (; n < count && m_cursor < m_sets.size(); ++n, ++m_cursor)
            items[n] = com::Variant::dispatch(static_cast<ElementInterface *>(m_sets.at(m_cursor)));
        if (fetched)
            *fetched = n;
        return n == count ? com::S_OK : com::S_FALSE;
    }

    com::HRESULT Skip(std::uint32_t count) override
    {
        const std::int64_t target = static_cast<std::int64_t>(m_cursor) + count;
        m_cursor = static_cast<int>(std::min<std::int64_t>(target, m_sets.size()));
        return target <= m_sets.size() ? com::S_OK : com::S_FALSE;
    }

    com::HRESULT Reset() override
    {
        m_cursor = 0;
        return com::S_OK;
    }

    com::HRESULT Clone(com::IEnumVARIANT **) override { return com::E_NOTIMPL; }

    // Makes and initialises a set and puts it at the 0-based position (-1 or beyond the end:
    // appends).
    com::ComPtr<Element> AddElement(const QString &key, int position)
    {
        com::ComPtr<Element> element = makeElement(key);
        m_sets.insert(position, key, element);
        return element;
    }

    void RemoveElementAt(int position)
    {
        com::ComPtr<Element> element = m_sets.takeAt(position);
        static_cast<Derived *>(this)->releaseElement(*element);
    }

    Element *FindElementByKey(const QString &key) const
    {
        const int position = m_sets.indexOf(key);
        return position < 0 ? nullptr : m_sets.at(position);
    }

    // The set at a 1-based position; null outside the list.
    Element *elementAtPosition(std::int32_t position) const
    {
        return position >= 1 && position <= m_sets.size() ? m_sets.at(position - 1) : nullptr;
    }

    int positionOf(const Element *element) const { return m_sets.indexOf(element); }
    int size() const { return m_sets.size(); }
    Element *at(int position) const { return m_sets.at(position); }
    Fkey *control() const { return m_control; }
    void detachControl() { m_control = nullptr; }

    // Reads the stored sets. Nothing changes unless every record was read in full: a stream
    // that ends inside the sets, or holds more than FkStream::maxSets, leaves the collection as
    // it was and fails. A count that cannot be read, or one below zero, leaves it too; a count
    // of zero empties it, as a collection saved empty must load.
    com::HRESULT LoadFromStream(FkStream &stream)
    {
        std::int32_t count = 0;
        if (com::failed(stream.read(count)) || count < 0)
            return com::S_OK;
        if (count > FkStream::maxSets)
            return com::E_FAIL;
        std::vector<std::pair<QString, com::ComPtr<Element>>> loaded;
        for (std::int32_t i = 0; i < count; ++i) {
            QString key;
            if (const com::HRESULT hr = stream.ReadStreamString(key); com::failed(hr))
                return hr;
            com::ComPtr<Element> element = makeElement(key);
            if (const com::HRESULT hr = element->LoadFromStream(stream); com::failed(hr))
                return hr;
            loaded.emplace_back(key, std::move(element));
        }
        replaceAll(std::move(loaded));
        return com::S_OK;
    }

    com::HRESULT SaveToStream(FkStream &stream) const
    {
        if (const com::HRESULT hr = stream.write(static_cast<std::int32_t>(m_sets.size())); com::failed(hr))
            return hr;
        for (int i = 0; i < m_sets.size(); ++i) {
            stream.WriteStreamString(m_sets.at(i)->key());
            m_sets.at(i)->SaveToStream(stream);
        }
        return com::S_OK;
    }

    // Missing entries keep what there is; a count of zero empties the collection, as it was
    // saved; a count above FkStream::maxSets fails and changes nothing.
    com::HRESULT LoadFromBag(com::IPropertyBag &bag, com::IErrorLog *log)
    {
        const QString prefix = QString::fromUtf16(Derived::bagPrefix);
        com::Variant count = com::Variant::i4(0);
        if (com::failed(bag.Read(prefix + QStringLiteral("Count"), &count, log)) || count.integerValue() < 0)
            return com::S_OK;
        if (count.integerValue() > FkStream::maxSets)
            return com::E_FAIL;
        std::vector<std::pair<QString, com::ComPtr<Element>>> loaded;
        for (std::int64_t i = 0; i < count.integerValue(); ++i) {
            const QString setPrefix = prefix + QString::number(i);
            com::Variant key = com::Variant::string({});
            // A set without its key, or with one no stream could hold, is left out.
            if (com::failed(bag.Read(setPrefix + QStringLiteral(".Key"), &key, log)) || !FkStream::holds(key.stringValue()))
                continue;
            com::ComPtr<Element> element = makeElement(key.stringValue());
            element->LoadFromBag(bag, log, setPrefix);
            loaded.emplace_back(key.stringValue(), std::move(element));
        }
        replaceAll(std::move(loaded));
        return com::S_OK;
    }

    com::HRESULT SaveToBag(com::IPropertyBag &bag) const
    {
        const QString prefix = QString::fromUtf16(Derived::bagPrefix);
        if (const com::HRESULT hr = bag.Write(prefix + QStringLiteral("Count"), com::Variant::i4(m_sets.size())); com::failed(hr))
            return hr;
        for (int i = 0; i < m_sets.size(); ++i) {
            const QString setPrefix = prefix + QString::number(i);
            bag.Write(setPrefix + QStringLiteral(".Key"), com::Variant::string(m_sets.at(i)->key()));
            m_sets.at(i)->SaveToBag(bag, setPrefix);
        }
        return com::S_OK;
    }

private:
    // Both collections answer late binding with the same members and dispatch ids.
    static const com::DispatchTable<Interface> &dispatchTable()
    {
        using I = Interface;
        static const com::DispatchTable<I> table = com::DispatchTable<I>()
            .get(QStringLiteral("Item"), 0, &I::get_Item)
            .get(QStringLiteral("Count"), 1, &I::get_Count)
            .get(QStringLiteral("_NewEnum"), -4, &I::get_NewEnum)
            .method(QStringLiteral("_okv"), 5, &I::okv)
            .method(QStringLiteral("Add"), 6, &I::Add, {com::Variant::i4(-1)})
            .method(QStringLiteral("Remove"), 7, &I::Remove)
            .method(QStringLiteral("Clear"), 8, &I::Clear);
        return table;
    }

    com::ComPtr<Element> makeElement(const QString &key)
    {
        com::ComPtr<Element> element = com::make<Element>(key);
        static_cast<Derived *>(this)->initElement(*element);
        return element;
    }

    void removeAll()
    {
        while (m_sets.size() > 0)
            RemoveElementAt(0);
    }

    void replaceAll(std::vector<std::pair<QString, com::ComPtr<Element>>> sets)
    {
        removeAll();
        for (auto &[key, element] : sets)
            m_sets.insert(-1, key, std::move(element));
    }

    // A text finds the first set with that key, anything else is a 1-based position; -1 when
    // there is no such set.
    com::HRESULT resolve(const com::Variant &index, int &position) const
    {
        if (index.type() == com::VT_BSTR) {
            if (index.stringValue().isEmpty())
                return com::CTL_E_INVALIDUSEOFNULL;
            position = m_sets.indexOf(index.stringValue());
            return com::S_OK;
        }
        std::int32_t number = 0;
        if (const com::HRESULT hr = index.toInt32(number); com::failed(hr))
            return hr;
        position = number >= 1 && number <= m_sets.size() ? number - 1 : -1;
        return com::S_OK;
    }

    com::ModuleLock::Hold m_moduleLock;
    Fkey *m_control;
    FkKeyMap<Element> m_sets;
    // Shared by every enumeration of the collection: a new one restarts any under way.
    int m_cursor = 0;
};

}  // namespace keybar

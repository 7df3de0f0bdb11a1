// Base of every component object: reference counting, interface look-up through each
// interface's chain of bases, and aggregation. An aggregated object hands its outer object a
// private IUnknown of its own; every other interface forwards reference counting and look-ups to
// the outer object, so that the pair shows one identity.
//
// Objects are made through make() or a class factory and destroy themselves when the last
// reference goes.
#pragma once

#include "platform/com/ComPtr.h"

#include <type_traits>
#include <utility>

namespace com {

template <class... Interfaces>
class Object : public Interfaces... {
public:
    Object(const Object &) = delete;
    Object &operator=(const Object &) = delete;

    HRESULT QueryInterface(const Guid &interfaceId, void **object) override
    {
        return m_controlling->QueryInterface(interfaceId, object);
    }
    std::uint32_t AddRef() override { return m_controlling->AddRef(); }
    std::uint32_t Release() override { return m_controlling->Release(); }

    // The object's own IUnknown, which an outer object holds to reach it.
    IUnknown *innerUnknown() { return &m_inner; }

    // Runs once, after construction and before the object is handed out.
    virtual HRESULT FinalConstruct() { return S_OK; }

protected:
    explicit Object(IUnknown *outer = nullptr) : m_inner(*this), m_controlling(outer ? outer : &m_inner) {}
    virtual ~Object() = default;

    // The interface for an identifier, without a reference added; null when not implemented.
    // Objects that answer more than their interface list override it.
    virtual void *findInterface(const Guid &interfaceId)
    {
        void *found = nullptr;
        ((found = found ? found : match<Interfaces, Interfaces>(interfaceId)), ...);
        return found;
    }

private:
    template <class Interface, class Level>
    void *match(const Guid &interfaceId)
    {
        if constexpr (std::is_same_v<Level, IUnknown>) {
            return nullptr;
        } else {
            if (interfaceId == Level::iid)
                return static_cast<Level *>(static_cast<Interface *>(this));
            return match<Interface, typename Level::Base>(interfaceId);
        }
    }

    class InnerUnknown final : public IUnknown {
    public:
        explicit InnerUnknown(Object &owner) : m_owner(owner) {}
        HRESULT QueryInterface(const Guid &interfaceId, void **object) override
        {
            if (!object)
                return E_POINTER;
            if (interfaceId == IUnknown::iid) {
                *object = static_cast<IUnknown *>(this);
                AddRef();
                return S_OK;
            }
            *object = m_owner.findInterface(interfaceId);
            if (!*object)
                return E_NOINTERFACE;
            m_owner.m_controlling->AddRef();  // the interface counts for the outer object
            return S_OK;
        }
        std::uint32_t AddRef() override { return ++m_count; }
        std::uint32_t Release() override
        {
            const std::uint32_t count = --m_count;
            if (count == 0)
                delete &m_owner;
            return count;
        }

    private:
        Object &m_owner;
        std::uint32_t m_count = 0;
    };

    InnerUnknown m_inner;
    IUnknown *m_controlling;
};

// Makes an object held by one reference; the object must not be aggregated.
template <class T, class... Args>
ComPtr<T> make(Args &&...args)
{
    return ComPtr<T>(new T(std::forward<Args>(args)...));
}

}  // namespace com

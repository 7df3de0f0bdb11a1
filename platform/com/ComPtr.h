// Owning reference to a component interface: adds a reference when it takes a pointer and
// releases it when it lets go.
#pragma once

#include "platform/com/IUnknown.h"

#include <utility>

namespace com {

template <class T>
class ComPtr {
public:
    ComPtr() = default;
    ComPtr(std::nullptr_t) {}
    explicit ComPtr(T *object) : m_object(object)
    {
        if (m_object)
            m_object->AddRef();
    }
    ComPtr(const ComPtr &other) : ComPtr(other.m_object) {}
    ComPtr(ComPtr &&other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    template <class U>
    ComPtr(const ComPtr<U> &other) : ComPtr(static_cast<T *>(other.get()))
    {
    }
    ~ComPtr() { reset(); }

    ComPtr &operator=(ComPtr other) noexcept
    {
        std::swap(m_object, other.m_object);
        return *this;
    }

    // Takes over a reference that the caller already owns.
    static ComPtr adopt(T *object)
    {
        ComPtr ptr;
        ptr.m_object = object;
        return ptr;
    }

    T *get() const { return m_object; }
    T *operator->() const { return m_object; }
    T &operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }

    // For out-parameters: releases what is held and hands out the slot to fill.
    T **put()
    {
        reset();
        return &m_object;
    }

    // Gives the reference to the caller.
    T *detach() { return std::exchange(m_object, nullptr); }

    void reset()
    {
        if (T *object = std::exchange(m_object, nullptr))
            object->Release();
    }

    template <class U>
    HRESULT queryInterface(ComPtr<U> &out) const
    {
        if (!m_object)
            return E_POINTER;
        return m_object->QueryInterface(U::iid, reinterpret_cast<void **>(out.put()));
    }

    friend bool operator==(const ComPtr &a, const ComPtr &b) { return a.m_object == b.m_object; }

private:
    T *m_object = nullptr;
};

// Hands a new reference to an out-parameter.
template <class T>
HRESULT copyTo(T *object, T **out)
{
    if (!out)
        return E_POINTER;
    *out = object;
    if (object)
        object->AddRef();
    return S_OK;
}

// Asks any interface for another one.
template <class U>
ComPtr<U> queryInterface(IUnknown *object)
{
    ComPtr<U> out;
    if (object)
        object->QueryInterface(U::iid, reinterpret_cast<void **>(out.put()));
    return out;
}

// The identity of an object: its IUnknown pointer.
inline ComPtr<IUnknown> identity(IUnknown *object)
{
    return queryInterface<IUnknown>(object);
}

}  // namespace com

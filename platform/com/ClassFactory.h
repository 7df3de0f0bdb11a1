// Class object for a class T that is built as T(outer) and finished by T::FinalConstruct. A
// failing final construction destroys the half-made object and its result is returned.
#pragma once

#include "platform/com/IClassFactory.h"
#include "platform/com/ModuleLock.h"
#include "platform/com/Object.h"

namespace com {

template <class T>
class ClassFactory final : public Object<IClassFactory> {
public:
    explicit ClassFactory(ModuleLock &lock) : m_lock(lock) {}

    HRESULT CreateInstance(IUnknown *outer, const Guid &interfaceId, void **object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (outer && interfaceId != IUnknown::iid)
            return CLASS_E_NOAGGREGATION;
        // The private IUnknown owns the new object, also through its final construction.
        T *created = new T(outer);
        const ComPtr<IUnknown> inner(created->innerUnknown());
        if (const HRESULT hr = created->FinalConstruct(); failed(hr))
            return hr;
        return inner->QueryInterface(interfaceId, object);
    }

    HRESULT LockServer(bool lock) override
    {
        lock ? m_lock.lock() : m_lock.unlock();
        return S_OK;
    }

private:
    ModuleLock &m_lock;
};

}  // namespace com

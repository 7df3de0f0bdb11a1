// Small component objects for the tests of the component layer.
#pragma once

#include "platform/com/ClassFactory.h"
#include "platform/com/IDispatch.h"
#include "platform/com/ModuleLock.h"

#include <QString>

#include <vector>

namespace comtest {

using namespace com;

// An outgoing interface with one event.
class ITestSink : public IUnknown {
public:
    using Base = IUnknown;
    static constexpr Guid iid = Guid::literal("{F5A99DA4-B94E-4284-96F9-7F4E0D74387B}");
    virtual HRESULT Ping(int *count) = 0;

protected:
    ~ITestSink() = default;
};

// An interface with a property, a method with an optional argument and an interface result.
class ITestObject : public IDispatch {
public:
    using Base = IDispatch;
    static constexpr Guid iid = Guid::literal("{C9FEE4B4-62A4-463A-A646-8D268E6FA055}");
    virtual HRESULT get_Width(std::int16_t *value) = 0;
    virtual HRESULT put_Width(std::int16_t value) = 0;
    virtual HRESULT Join(std::int32_t count, const QString &text, QString *result) = 0;
    virtual HRESULT get_Self(ITestObject **value) = 0;

protected:
    ~ITestObject() = default;
};

// An inline function has one static across all source files that include it, so all test objects
// count on the same lock.
inline ModuleLock &testModuleLock()
{
    static ModuleLock lock;
    return lock;
}

// A minimal dispatch object that holds the module lock for as long as it lives, so tests can watch
// the lock follow the object's life.
class TestObject final : public Object<ITestObject> {
public:
    explicit TestObject(IUnknown *outer = nullptr) : Object(outer), m_hold(testModuleLock()) {}
    // With the flag set, construction fails after the C++ constructor has run, so m_hold has
    // already been taken and must be given back when the object is destroyed.
    HRESULT FinalConstruct() override { return failConstruction ? E_OUTOFMEMORY : S_OK; }

    HRESULT get_Width(std::int16_t *value) override
    {
        *value = width;
        return S_OK;
    }
    HRESULT put_Width(std::int16_t value) override
    {
        width = value;
        return S_OK;
    }
    // Repeats the text: 3 and "ab" give "ababab". A count below 1 gives an empty text.
    HRESULT Join(std::int32_t count, const QString &text, QString *result) override
    {
        *result = text.repeated(count);
        return S_OK;
    }
    HRESULT get_Self(ITestObject **value) override { return copyTo<ITestObject>(this, value); }
    HRESULT GetIDsOfNames(const QString &name, DispId *id) override;
    HRESULT Invoke(DispId id, InvokeKind kind, std::span<const Variant> arguments, Variant *result) override;

    // Shared by all objects of the class, so a test that sets it must reset it or later creations
    // fail as well.
    static inline bool failConstruction = false;
    std::int16_t width = 0;

private:
    ModuleLock::Hold m_hold;
};

}  // namespace comtest

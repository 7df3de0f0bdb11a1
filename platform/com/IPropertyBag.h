// Named values that a container keeps for an object (the text form of a saved form).
#pragma once

#include "platform/com/IUnknown.h"

#include <QString>

namespace com {

class Variant;

class IErrorLog : public IUnknown {
public:
    using Base = IUnknown;
    static constexpr Guid iid = Guid::literal("{D949D1CC-0B42-40AA-8E49-489A7E774611}");

    virtual HRESULT AddError(const QString &propertyName, HRESULT error) = 0;

protected:
    ~IErrorLog() = default;
};

class IPropertyBag : public IUnknown {
public:
    using Base = IUnknown;
    static constexpr Guid iid = Guid::literal("{2F98FF8B-2271-479A-9E05-6C6AE3B48152}");

    // The type of `value` on entry is the type wanted (VT_EMPTY: as stored). A missing entry
    // gives E_INVALIDARG; one that cannot be converted gives the conversion's error.
    virtual HRESULT Read(const QString &name, Variant *value, IErrorLog *log) = 0;
    virtual HRESULT Write(const QString &name, const Variant &value) = 0;

protected:
    ~IPropertyBag() = default;
};

}  // namespace com

// Late binding: members found by name and called by number with Variant arguments. Arguments
// are passed in declaration order; an optional argument left out is Variant::missing().
#pragma once

#include "platform/com/IUnknown.h"
#include "platform/com/Types.h"

#include <QString>

#include <span>

namespace com {

class Variant;

enum class InvokeKind { Method = 1, PropertyGet = 2, PropertyPut = 4, PropertyPutRef = 8 };

class IDispatch : public IUnknown {
public:
    using Base = IUnknown;
    static constexpr Guid iid = Guid::literal("{8D40CDC7-B2EB-45D3-A6B7-AEF9D5C7525E}");

    // Names compare without regard to letter case.
    virtual HRESULT GetIDsOfNames(const QString &name, DispId *id) = 0;
    virtual HRESULT Invoke(DispId id, InvokeKind kind, std::span<const Variant> arguments, Variant *result) = 0;

protected:
    ~IDispatch() = default;
};

}  // namespace com

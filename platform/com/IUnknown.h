// The root of every component interface: reference counting and asking an object for another of
// its interfaces. An object answers the same IUnknown pointer from every one of its interfaces,
// which is how identity is compared.
#pragma once

#include "platform/com/Guid.h"
#include "platform/com/HResult.h"

#include <cstdint>

namespace com {

class IUnknown {
public:
    static constexpr Guid iid = Guid::literal("{9E86CFE4-CB56-461D-916B-E97E24E8D7DF}");

    virtual HRESULT QueryInterface(const Guid &interfaceId, void **object) = 0;
    virtual std::uint32_t AddRef() = 0;
    virtual std::uint32_t Release() = 0;

protected:
    ~IUnknown() = default;
};

}  // namespace com

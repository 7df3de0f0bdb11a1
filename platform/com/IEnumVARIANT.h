// Walks a collection, handing out its elements as Variants.
#pragma once

#include "platform/com/IUnknown.h"

#include <cstdint>

namespace com {

class Variant;

class IEnumVARIANT : public IUnknown {
public:
    using Base = IUnknown;
    static constexpr Guid iid = Guid::literal("{55F0C3B6-AEE7-4586-9B64-2CE5A8040B03}");

    // S_OK when all that were wanted were returned, S_FALSE when fewer. `fetched` may be null
    // only when one element is wanted.
    virtual HRESULT Next(std::uint32_t count, Variant *items, std::uint32_t *fetched) = 0;
    virtual HRESULT Skip(std::uint32_t count) = 0;
    virtual HRESULT Reset() = 0;
    virtual HRESULT Clone(IEnumVARIANT **copy) = 0;

protected:
    ~IEnumVARIANT() = default;
};

}  // namespace com

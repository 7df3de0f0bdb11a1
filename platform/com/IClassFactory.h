// The class object of a creatable class: makes new objects of it.
#pragma once

#include "platform/com/IUnknown.h"

namespace com {

class IClassFactory : public IUnknown {
public:
    using Base = IUnknown;
    static constexpr Guid iid = Guid::literal("{15D60F99-1C33-44AD-A1D0-1EA2995FC5E3}");

    // With an outer object the new object is aggregated, and only its IUnknown may be asked for.
    virtual HRESULT CreateInstance(IUnknown *outer, const Guid &interfaceId, void **object) = 0;
    // Keeps the library loaded while true.
    virtual HRESULT LockServer(bool lock) = 0;

protected:
    ~IClassFactory() = default;
};

}  // namespace com

// Outgoing interfaces: an object that raises events offers a connection point per event
// interface, and a host connects its sink to it.
#pragma once

#include "platform/com/IUnknown.h"

#include <cstdint>

namespace com {

class IConnectionPoint : public IUnknown {
public:
    using Base = IUnknown;
    static constexpr Guid iid = Guid::literal("{33BCFD3C-674F-4152-9ABD-2ACD5A3A82A9}");

    virtual HRESULT GetConnectionInterface(Guid *interfaceId) = 0;
    // The sink must answer the connection point's interface; the cookie undoes the connection.
    virtual HRESULT Advise(IUnknown *sink, std::uint32_t *cookie) = 0;
    virtual HRESULT Unadvise(std::uint32_t cookie) = 0;

protected:
    ~IConnectionPoint() = default;
};

class IConnectionPointContainer : public IUnknown {
public:
    using Base = IUnknown;
    static constexpr Guid iid = Guid::literal("{24810EC3-F432-4E4C-BE10-04937BBEC4DF}");

    virtual HRESULT FindConnectionPoint(const Guid &interfaceId, IConnectionPoint **point) = 0;

protected:
    ~IConnectionPointContainer() = default;
};

}  // namespace com

// The connection point of one event interface: keeps the connected sinks in connection order and
// calls each of them in that order.
#pragma once

#include "platform/com/IConnectionPoint.h"
#include "platform/com/Object.h"

#include <algorithm>
#include <vector>

namespace com {

template <class Sink>
class ConnectionPoint final : public Object<IConnectionPoint> {
public:
    HRESULT GetConnectionInterface(Guid *interfaceId) override
    {
        if (!interfaceId)
            return E_POINTER;
        *interfaceId = Sink::iid;
        return S_OK;
    }

    HRESULT Advise(IUnknown *sink, std::uint32_t *cookie) override
    {
        if (!sink || !cookie)
            return E_POINTER;
        ComPtr<Sink> typed = queryInterface<Sink>(sink);
        if (!typed)
            return CONNECT_E_CANNOTCONNECT;
        *cookie = ++m_lastCookie;
        m_connections.push_back({*cookie, std::move(typed)});
        return S_OK;
    }

    HRESULT Unadvise(std::uint32_t cookie) override
    {
        auto it = std::find_if(m_connections.begin(), m_connections.end(),
                               [cookie](const Connection &c) { return c.cookie == cookie; });
        if (it == m_connections.end())
            return CONNECT_E_NOCONNECTION;
        m_connections.erase(it);
        return S_OK;
    }

    // Calls `call(sink)` for every sink connected when the call starts, in connection order. Each
    // sink is held for its call, so a sink that disconnects itself or others meanwhile is safe.
    template <class Call>
    void forEach(Call &&call) const
    {
        const std::vector<Connection> snapshot = m_connections;
        for (const Connection &c : snapshot)
            call(*c.sink);
    }

private:
    struct Connection {
        std::uint32_t cookie;
        ComPtr<Sink> sink;
    };

    std::vector<Connection> m_connections;
    std::uint32_t m_lastCookie = 0;
};

}  // namespace com

// One complete assignment of the twelve function keys.
#pragma once

#include "keybar/IFkKeyItem.h"
#include "platform/com/Variant.h"

namespace keybar {

class IFkKeySet : public com::IDispatch {
public:
    using Base = com::IDispatch;
    static constexpr com::Guid iid = com::Guid::literal("{3CA24814-65BF-11D3-A144-00A0C93C2B4C}");

    // By key ("F5"; letter case does not matter) or by 0-based position.
    virtual HRESULT get_FKeyItems(const com::Variant &Index, IFkKeyItem **item) = 0;
    virtual HRESULT get_Key(QString *value) = 0;
    virtual HRESULT get_Count(std::int16_t *value) = 0;

protected:
    ~IFkKeySet() = default;
};

}  // namespace keybar

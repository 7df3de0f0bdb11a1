// The style sets of a control, in order. Keys may repeat; a look-up by key finds the first.
#pragma once

#include "keybar/IFkStyleSet.h"

namespace keybar {

class IFkStyleSets : public com::IDispatch {
public:
    using Base = com::IDispatch;
    static constexpr com::Guid iid = com::Guid::literal("{3CA24812-65BF-11D3-A144-00A0C93C2B4C}");

    virtual HRESULT get_Item(const com::Variant &Index, IFkStyleSet **set) = 0;
    virtual HRESULT get_Count(std::int32_t *value) = 0;
    virtual HRESULT get_NewEnum(com::IUnknown **enumerator) = 0;
    virtual HRESULT okv(std::int32_t l, const QString &s) = 0;
    virtual HRESULT Add(std::int32_t lIndex, const QString &Key, IFkStyleSet **set) = 0;
    virtual HRESULT Remove(const com::Variant &Index) = 0;
    virtual HRESULT Clear() = 0;

protected:
    ~IFkStyleSets() = default;
};

}  // namespace keybar

// The key sets of a control, in order. Keys may repeat; a look-up by key finds the first.
#pragma once

#include "keybar/IFkKeySet.h"

namespace keybar {

class IFkKeySets : public com::IDispatch {
public:
    using Base = com::IDispatch;
    static constexpr com::Guid iid = com::Guid::literal("{3CA24815-65BF-11D3-A144-00A0C93C2B4C}");

    // By key (exact letter case) or by 1-based position.
    virtual HRESULT get_Item(const com::Variant &Index, IFkKeySet **set) = 0;
    virtual HRESULT get_Count(std::int32_t *value) = 0;
    virtual HRESULT get_NewEnum(com::IUnknown **enumerator) = 0;
    // Renames the set at 1-based position l.
    virtual HRESULT okv(std::int32_t l, const QString &s) = 0;
    // lIndex -1 or 0 appends; n inserts before the n-th set.
    virtual HRESULT Add(std::int32_t lIndex, const QString &Key, IFkKeySet **set) = 0;
    virtual HRESULT Remove(const com::Variant &Index) = 0;
    virtual HRESULT Clear() = 0;

protected:
    ~IFkKeySets() = default;
};

}  // namespace keybar

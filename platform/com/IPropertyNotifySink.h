// Told when a property of an object changed, and asked before some properties change.
#pragma once

#include "platform/com/IUnknown.h"
#include "platform/com/Types.h"

namespace com {

class IPropertyNotifySink : public IUnknown {
public:
    using Base = IUnknown;
    static constexpr Guid iid = Guid::literal("{542B5C29-D61D-4C93-B086-D0F9E04DBC2F}");

    virtual HRESULT OnChanged(DispId id) = 0;
    // S_FALSE refuses the change.
    virtual HRESULT OnRequestEdit(DispId id) = 0;

protected:
    ~IPropertyNotifySink() = default;
};

}  // namespace com

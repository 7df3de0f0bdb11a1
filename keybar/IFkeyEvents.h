// The events of the function-key control, received by a sink that a host connects to the
// control's connection point for this interface. Every connected sink hears each event, in the
// order of connection.
#pragma once

#include "keybar/FunctionKey.h"
#include "platform/com/IUnknown.h"
#include "platform/com/Types.h"

namespace keybar {


class IFkeyEvents : public com::IUnknown {
public:
    using Base = com::IUnknown;
    static constexpr com::Guid iid = com::Guid::literal("{814AB303-6594-11D3-A144-00A0C93C2B4C}");

    // KeyIndex 1 to 12. All sinks share one Handled flag: a sink sees what earlier ones set.
    virtual HRESULT FKeyPress(std::int16_t KeyIndex, fkShiftStateConst ShiftState, com::VariantBool *Handled) = 0;
    virtual HRESULT ShiftStateDown(fkShiftStateConst ShiftState) = 0;
    virtual HRESULT ShiftStateUp(fkShiftStateConst ShiftState) = 0;
    virtual HRESULT MouseUp(std::int16_t Button, std::int16_t Shift, std::int32_t X, std::int32_t Y) = 0;
    virtual HRESULT MouseDown(std::int16_t Button, std::int16_t Shift, std::int32_t X, std::int32_t Y) = 0;
    virtual HRESULT MouseMove(std::int16_t Button, std::int16_t Shift, std::int32_t X, std::int32_t Y) = 0;
    virtual HRESULT MouseEnter() = 0;
    virtual HRESULT MouseExit() = 0;

protected:
    ~IFkeyEvents() = default;
};

}  // namespace keybar

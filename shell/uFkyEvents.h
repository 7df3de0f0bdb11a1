// What the function-key bar view hears of its bar control: key presses and the Shift and Ctrl
// changes go on to the view; the mouse is of no interest to it.
#pragma once

#include "keybar/IFkeyEvents.h"
#include "platform/com/Object.h"

#include <QPointer>

namespace shell {

class uFky;

class uFkyEvents final : public com::Object<keybar::IFkeyEvents> {
public:
    explicit uFkyEvents(uFky *view) : m_view(view) {}

    com::HRESULT FKeyPress(std::int16_t KeyIndex, keybar::fkShiftStateConst ShiftState, com::VariantBool *Handled) override;
    com::HRESULT ShiftStateDown(keybar::fkShiftStateConst ShiftState) override;
    com::HRESULT ShiftStateUp(keybar::fkShiftStateConst ShiftState) override;
    com::HRESULT MouseUp(std::int16_t, std::int16_t, std::int32_t, std::int32_t) override { return com::S_OK; }
    com::HRESULT MouseDown(std::int16_t, std::int16_t, std::int32_t, std::int32_t) override { return com::S_OK; }
    com::HRESULT MouseMove(std::int16_t, std::int16_t, std::int32_t, std::int32_t) override { return com::S_OK; }
    com::HRESULT MouseEnter() override { return com::S_OK; }
    com::HRESULT MouseExit() override { return com::S_OK; }

private:
    // The control holds its sinks, and the view holds the control: the sink must not hold the
    // view, which may also go while one of its handlers runs.
    QPointer<uFky> m_view;
};

}  // namespace shell

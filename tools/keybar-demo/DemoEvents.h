// What the demonstration does with a bar's events, as the program's bar host does: a key press
// is reported and handled, Ctrl alone makes "C" the active key set, and any other change of
// Shift and Ctrl makes it "F" again.
#pragma once

#include "keybar/IFkey.h"
#include "keybar/IFkeyEvents.h"
#include "platform/com/Object.h"

#include <functional>

class DemoEvents final : public com::Object<keybar::IFkeyEvents> {
public:
    DemoEvents(keybar::IFkey &bar, std::function<void(const QString &)> report);

    com::HRESULT FKeyPress(std::int16_t KeyIndex, keybar::fkShiftStateConst ShiftState, com::VariantBool *Handled) override;
    com::HRESULT ShiftStateDown(keybar::fkShiftStateConst ShiftState) override;
    com::HRESULT ShiftStateUp(keybar::fkShiftStateConst ShiftState) override;
    com::HRESULT MouseUp(std::int16_t, std::int16_t, std::int32_t, std::int32_t) override { return com::S_OK; }
    com::HRESULT MouseDown(std::int16_t, std::int16_t, std::int32_t, std::int32_t) override { return com::S_OK; }
    com::HRESULT MouseMove(std::int16_t, std::int16_t, std::int32_t, std::int32_t) override { return com::S_OK; }
    com::HRESULT MouseEnter() override { return com::S_OK; }
    com::HRESULT MouseExit() override { return com::S_OK; }

private:
    void activate(const QString &keySet);

    // The bar holds its sinks, so a sink must not hold the bar.
    keybar::IFkey &m_bar;
    std::function<void(const QString &)> m_report;
};

// The designer as the bar's container: it runs the bar at design time, gives it the designer's
// font as the ambient font, and keeps the bar's "Align" as its extended control, so that a design
// keeps the alignment it was saved with.
#pragma once

#include "platform/com/IFont.h"
#include "platform/com/IOleObject.h"
#include "platform/com/Object.h"

class DesignSite final : public com::Object<com::IDispatch, com::IOleControlSite> {
public:
    explicit DesignSite(com::ComPtr<com::IFontDisp> font);

    com::HRESULT GetIDsOfNames(const QString &name, com::DispId *id) override;
    com::HRESULT Invoke(com::DispId id, com::InvokeKind kind, std::span<const com::Variant> arguments,
                        com::Variant *result) override;
    com::HRESULT GetExtendedControl(com::IDispatch **control) override;

private:
    class ExtendedControl;

    com::ComPtr<com::IFontDisp> m_font;
    com::ComPtr<ExtendedControl> m_extended;
};

// The demonstration window as the bars' container: it runs them in user mode and gives them its
// font as the ambient font.
#pragma once

#include "platform/com/IFont.h"
#include "platform/com/IOleObject.h"
#include "platform/com/Object.h"

class DemoSite final : public com::Object<com::IDispatch> {
public:
    explicit DemoSite(com::ComPtr<com::IFontDisp> font) : m_font(std::move(font)) {}

    com::HRESULT GetIDsOfNames(const QString &name, com::DispId *id) override;
    com::HRESULT Invoke(com::DispId id, com::InvokeKind kind, std::span<const com::Variant> arguments,
                        com::Variant *result) override;

private:
    com::ComPtr<com::IFontDisp> m_font;
};

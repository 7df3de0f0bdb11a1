// One function key of a key set: caption, tooltip, colours, picture, enabled state and the bar
// button that shows it.
#pragma once

#include "keybar/FunctionKey.h"
#include "platform/com/IPicture.h"

namespace keybar {


class IFkKeyItem : public com::IDispatch {
public:
    using Base = com::IDispatch;
    static constexpr com::Guid iid = com::Guid::literal("{3CA24813-65BF-11D3-A144-00A0C93C2B4C}");

    // -1: the colour of the active style set.
    virtual HRESULT get_BackColor(com::OleColor *value) = 0;
    virtual HRESULT put_BackColor(com::OleColor value) = 0;
    // 0-based bar button, row by row; -1: on no button.
    virtual HRESULT get_ButtonIndex(std::int32_t *value) = 0;
    virtual HRESULT put_ButtonIndex(std::int32_t value) = 0;
    virtual HRESULT get_Caption(QString *value) = 0;
    virtual HRESULT put_Caption(const QString &value) = 0;
    virtual HRESULT get_Enabled(com::VariantBool *value) = 0;
    virtual HRESULT put_Enabled(com::VariantBool value) = 0;
    virtual HRESULT get_ForeColor(com::OleColor *value) = 0;
    virtual HRESULT put_ForeColor(com::OleColor value) = 0;
    virtual HRESULT get_Key(QString *value) = 0;
    virtual HRESULT get_ToolTipText(QString *value) = 0;
    virtual HRESULT put_ToolTipText(const QString &value) = 0;
    virtual HRESULT putref_Picture(com::IPictureDisp *value) = 0;
    virtual HRESULT put_Picture(com::IPictureDisp *value) = 0;
    virtual HRESULT get_Picture(com::IPictureDisp **value) = 0;
    virtual HRESULT get_MaskColor(com::OleColor *value) = 0;
    virtual HRESULT put_MaskColor(com::OleColor value) = 0;

protected:
    ~IFkKeyItem() = default;
};

}  // namespace keybar

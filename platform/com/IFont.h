// A font object: the attributes a host edits and the font they make.
#pragma once

#include "platform/com/IDispatch.h"

#include <QFont>

namespace com {

class IFont : public IUnknown {
public:
    using Base = IUnknown;
    static constexpr Guid iid = Guid::literal("{5F862527-741B-4139-8C43-BDE658971317}");

    virtual HRESULT get_Name(QString *name) = 0;
    virtual HRESULT put_Name(const QString &name) = 0;
    // Points, with four decimals.
    virtual HRESULT get_Size(Currency *size) = 0;
    virtual HRESULT put_Size(Currency size) = 0;
    virtual HRESULT get_Bold(VariantBool *bold) = 0;
    virtual HRESULT put_Bold(VariantBool bold) = 0;
    virtual HRESULT get_Italic(VariantBool *italic) = 0;
    virtual HRESULT put_Italic(VariantBool italic) = 0;
    virtual HRESULT get_Underline(VariantBool *underline) = 0;
    virtual HRESULT put_Underline(VariantBool underline) = 0;
    virtual HRESULT get_Strikethrough(VariantBool *strikethrough) = 0;
    virtual HRESULT put_Strikethrough(VariantBool strikethrough) = 0;
    // 100 to 900; 400 is normal, 700 bold.
    virtual HRESULT get_Weight(std::int16_t *weight) = 0;
    virtual HRESULT put_Weight(std::int16_t weight) = 0;
    // Kept for the font's owner; the drawing does not depend on it.
    virtual HRESULT get_Charset(std::int16_t *charset) = 0;
    virtual HRESULT put_Charset(std::int16_t charset) = 0;
    // The font to draw with.
    virtual HRESULT get_hFont(QFont *font) = 0;
    virtual HRESULT Clone(IFont **copy) = 0;
    // S_OK when both describe the same font, S_FALSE otherwise.
    virtual HRESULT IsEqual(IFont *other) = 0;

protected:
    ~IFont() = default;
};

// The late-bound face of a font object.
class IFontDisp : public IDispatch {
public:
    using Base = IDispatch;
    static constexpr Guid iid = Guid::literal("{003184E6-E8E5-4C48-8F81-D77DB1732618}");

protected:
    ~IFontDisp() = default;
};

}  // namespace com

// A named group of visual settings for all buttons of the bar.
#pragma once

#include "keybar/FunctionKey.h"
#include "platform/com/IFont.h"
#include "platform/com/Variant.h"

namespace keybar {

// The order of the virtual functions is the binary layout that compiled callers rely on, so
// methods must not be moved, inserted or removed. Results come back through the pointer argument,
// while the return value tells only success or failure.
class IFkStyleSet : public com::IDispatch {
public:
    using Base = com::IDispatch;
    // Stands for exactly this set of methods in QueryInterface; a different layout needs a
    // different id.
    static constexpr com::Guid iid = com::Guid::literal("{3CA24811-65BF-11D3-A144-00A0C93C2B4C}");

    virtual HRESULT get_AlignHorizontal(fkAlignHConst *value) = 0;
    virtual HRESULT put_AlignHorizontal(fkAlignHConst value) = 0;
    virtual HRESULT get_AlignVertical(fkAlignVConst *value) = 0;
    virtual HRESULT put_AlignVertical(fkAlignVConst value) = 0;
    // There is no put here: a set receives its key in the collection's Add.
    virtual HRESULT get_Key(QString *value) = 0;
    // An OLE colour is either an RGB value or, with the top byte 0x80, the index of a system
    // colour. It has to be translated before drawing.
    virtual HRESULT get_BackColor(com::OleColor *value) = 0;
    virtual HRESULT put_BackColor(com::OleColor value) = 0;
    virtual HRESULT get_Bevel(std::int32_t *value) = 0;
    virtual HRESULT put_Bevel(std::int32_t value) = 0;
    // Signed, like the other two bevel values. When no style set is active the bar uses -1 for
    // Bevel, 25 for BevelLight and -35 for BevelShade.
    virtual HRESULT get_BevelLight(std::int32_t *value) = 0;
    virtual HRESULT put_BevelLight(std::int32_t value) = 0;
    virtual HRESULT get_BevelShade(std::int32_t *value) = 0;
    virtual HRESULT put_BevelShade(std::int32_t value) = 0;
    virtual HRESULT get_BorderColor(com::OleColor *value) = 0;
    virtual HRESULT put_BorderColor(com::OleColor value) = 0;
    virtual HRESULT get_BorderStyle(fkBorderStyleConst *value) = 0;
    virtual HRESULT put_BorderStyle(fkBorderStyleConst value) = 0;
    virtual HRESULT get_Font3D(fkFont3DConst *value) = 0;
    virtual HRESULT put_Font3D(fkFont3DConst value) = 0;
    virtual HRESULT get_ForeColor(com::OleColor *value) = 0;
    virtual HRESULT put_ForeColor(com::OleColor value) = 0;
    virtual HRESULT get_PicturePosition(fkPicturePosConst *value) = 0;
    virtual HRESULT put_PicturePosition(fkPicturePosConst value) = 0;
    // The style set whose settings were copied in, or Empty.
    virtual HRESULT get_Parent(com::Variant *value) = 0;
    // Passed as a Variant because the property can be Empty as well as an object.
    virtual HRESULT put_Parent(const com::Variant &value) = 0;
    virtual HRESULT get_PictureSpacing(std::int32_t *value) = 0;
    virtual HRESULT put_PictureSpacing(std::int32_t value) = 0;
    // The switch applies to the whole style, whereas the mask colour itself belongs to the single
    // key, in IFkKeyItem. As usual in COM, true is -1, so compare with zero and not with 1.
    virtual HRESULT get_UseMaskColor(com::VariantBool *value) = 0;
    virtual HRESULT put_UseMaskColor(com::VariantBool value) = 0;
    virtual HRESULT get_WordWrap(com::VariantBool *value) = 0;
    virtual HRESULT put_WordWrap(com::VariantBool value) = 0;
    // Separate from put_Font because late binding tells assignment by reference from assignment by
    // value and calls a different member for each.
    virtual HRESULT putref_Font(com::IFontDisp *value) = 0;
    virtual HRESULT put_Font(com::IFontDisp *value) = 0;
    // By COM rules the caller receives a reference of its own and must release it.
    virtual HRESULT get_Font(com::IFontDisp **value) = 0;
    virtual HRESULT get_FontBold(com::VariantBool *value) = 0;
    virtual HRESULT put_FontBold(com::VariantBool value) = 0;
    virtual HRESULT get_FontItalic(com::VariantBool *value) = 0;
    virtual HRESULT put_FontItalic(com::VariantBool value) = 0;
    virtual HRESULT get_FontName(QString *value) = 0;
    virtual HRESULT put_FontName(const QString &value) = 0;
    // Currency is a fixed-point number counting ten-thousandths, so a size of 8.25 is held as
    // 82500.
    virtual HRESULT get_FontSize(com::Currency *value) = 0;
    virtual HRESULT put_FontSize(com::Currency value) = 0;
    virtual HRESULT get_FontStrikethrough(com::VariantBool *value) = 0;
    virtual HRESULT put_FontStrikethrough(com::VariantBool value) = 0;
    virtual HRESULT get_FontUnderline(com::VariantBool *value) = 0;
    virtual HRESULT put_FontUnderline(com::VariantBool value) = 0;
    virtual HRESULT get_FontCharset(std::int16_t *value) = 0;
    virtual HRESULT put_FontCharset(std::int16_t value) = 0;

protected:
    // Protected and not virtual: an object is given up through Release, and deleting it through
    // this interface does not compile.
    ~IFkStyleSet() = default;
};

}  // namespace keybar

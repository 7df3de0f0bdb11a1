// The function-key control: a bar of buttons for F1 to F12 in groups and rows, showing the active
// key set in the look of the active style set.
#pragma once

#include "keybar/FunctionKey.h"
#include "keybar/IFkKeySets.h"
#include "keybar/IFkStyleSets.h"
#include "platform/com/IPicture.h"
#include "platform/com/Variant.h"

namespace keybar {

// Member numbers of the control, also used in change notifications.
enum FkeyDispId : com::DispId {
    // Number 0 is COM's default member, so late-bound code that names only the control reads or
    // sets Enabled.
    DISPID_Enabled = 0,
    DISPID_ActiveKeySet = 1,
    DISPID_ActiveStyleSet = 2,
    DISPID_aln = 3,
    DISPID_AllowButtonEffect = 4,
    DISPID_Appearance = 5,
    DISPID_BackColor = 6,
    DISPID_BorderStyle = 7,
    DISPID_ButtonHeight = 8,
    DISPID_ButtonStyle = 9,
    DISPID_ButtonWidth = 10,
    DISPID_ColGroups = 11,
    DISPID_ColSpacing = 12,
    // The numbering skips 13, and later 20. Late-bound callers and the persistence code address
    // members by number, so existing numbers must stay as they are even where gaps remain.
    DISPID_GroupSpacing = 14,
    DISPID_KeySets = 15,
    DISPID_MarginBottom = 16,
    DISPID_MarginLeft = 17,
    DISPID_MarginRight = 18,
    DISPID_MarginTop = 19,
    // Has a number of the control's own, while MouseIcon uses the standard one, so the two are not
    // neighbours.
    DISPID_MousePointer = 21,
    DISPID_PressColor = 22,
    DISPID_Redraw = 23,
    DISPID_Rows = 24,
    DISPID_RowSpacing = 25,
    DISPID_ShowTips = 26,
    DISPID_StyleSets = 27,
    DISPID_UsePressColor = 28,
    DISPID_Version = 29,
    DISPID_KeyRepeat = 30,
    DISPID_InteractiveMouse = 31,
    DISPID_assi = 32,
    DISPID_aksi = 33,
    // The methods start at 41, apart from the properties, which end at 33.
    DISPID_FKeyFromPoint = 41,
    DISPID_Refresh = 42,
    // Negative numbers are the ones COM reserves for standard members. Hosts look for the mouse
    // icon and the about box under these values, so they cannot be renumbered to fit the list.
    DISPID_MouseIcon = -522,
    DISPID_AboutBox = -552,
};

// Members whose names begin with an underscore (_aln, _assi, _aksi) keep the underscore in late
// binding and lose it in their C++ accessors.
class IFkey : public com::IDispatch {
public:
    using Base = com::IDispatch;
    // Names this exact order of methods. Compiled hosts call by position in the table, so a change
    // in the order below would make them call the wrong method.
    static constexpr com::Guid iid = com::Guid::literal("{814AB301-6594-11D3-A144-00A0C93C2B4C}");

    // The property has two setters, by reference and by value, which late binding reaches as
    // different kinds of call. Loading tries the by-reference form first for objects and falls
    // back to the other.
    virtual HRESULT putref_MouseIcon(com::IPictureDisp *value) = 0;
    virtual HRESULT put_MouseIcon(com::IPictureDisp *value) = 0;
    virtual HRESULT get_MouseIcon(com::IPictureDisp **value) = 0;
    // Loading restores the active set by its key, after the collections have been read, because
    // the key must be looked up among the loaded sets. The same applies to ActiveStyleSet.
    virtual HRESULT get_ActiveKeySet(com::Variant *value) = 0;
    virtual HRESULT put_ActiveKeySet(const com::Variant &value) = 0;
    virtual HRESULT putref_ActiveKeySet(const com::Variant &value) = 0;
    virtual HRESULT get_ActiveStyleSet(com::Variant *value) = 0;
    virtual HRESULT put_ActiveStyleSet(const com::Variant &value) = 0;
    virtual HRESULT putref_ActiveStyleSet(const com::Variant &value) = 0;
    // VariantBool follows COM, where true is -1 and false is 0. Test for non-zero instead of
    // comparing with 1.
    virtual HRESULT get_AllowButtonEffect(com::VariantBool *value) = 0;
    virtual HRESULT put_AllowButtonEffect(com::VariantBool value) = 0;
    // The colour of the bar itself. Buttons take theirs from the active style set or from their
    // key, so this value does not reach them through buttonBackColor().
    virtual HRESULT get_BackColor(com::OleColor *value) = 0;
    virtual HRESULT put_BackColor(com::OleColor value) = 0;
    virtual HRESULT get_ButtonHeight(std::int32_t *value) = 0;
    virtual HRESULT put_ButtonHeight(std::int32_t value) = 0;
    virtual HRESULT get_ButtonWidth(std::int32_t *value) = 0;
    virtual HRESULT put_ButtonWidth(std::int32_t value) = 0;
    // Text at this interface, whereas layout asks Fkey for numbers, through columnTotal() and
    // groupEnds().
    virtual HRESULT get_ColGroups(QString *value) = 0;
    virtual HRESULT put_ColGroups(const QString &value) = 0;
    virtual HRESULT get_ColSpacing(std::int32_t *value) = 0;
    virtual HRESULT put_ColSpacing(std::int32_t value) = 0;
    virtual HRESULT get_Enabled(com::VariantBool *value) = 0;
    virtual HRESULT put_Enabled(com::VariantBool value) = 0;
    virtual HRESULT get_GroupSpacing(std::int32_t *value) = 0;
    virtual HRESULT put_GroupSpacing(std::int32_t value) = 0;
    // There is only a getter: a host changes the contents through the returned collection and
    // cannot put another collection in its place. The returned reference is the caller's to
    // release. StyleSets works the same way.
    virtual HRESULT get_KeySets(IFkKeySets **value) = 0;
    virtual HRESULT get_MarginBottom(std::int32_t *value) = 0;
    virtual HRESULT put_MarginBottom(std::int32_t value) = 0;
    virtual HRESULT get_MarginLeft(std::int32_t *value) = 0;
    virtual HRESULT put_MarginLeft(std::int32_t value) = 0;
    virtual HRESULT get_MarginRight(std::int32_t *value) = 0;
    virtual HRESULT put_MarginRight(std::int32_t value) = 0;
    virtual HRESULT get_MarginTop(std::int32_t *value) = 0;
    virtual HRESULT put_MarginTop(std::int32_t value) = 0;
    // Works together with UsePressColor: the colour and the switch are separate values, so setting
    // one does not replace setting the other.
    virtual HRESULT get_PressColor(com::OleColor *value) = 0;
    virtual HRESULT put_PressColor(com::OleColor value) = 0;
    virtual HRESULT get_Redraw(com::VariantBool *value) = 0;
    virtual HRESULT put_Redraw(com::VariantBool value) = 0;
    // 16 bits wide here, while layout reads rows() as 32 bits. Widening loses nothing, but a value
    // going the other way must fit into 16 bits.
    virtual HRESULT get_Rows(std::int16_t *value) = 0;
    virtual HRESULT put_Rows(std::int16_t value) = 0;
    virtual HRESULT get_RowSpacing(std::int32_t *value) = 0;
    virtual HRESULT put_RowSpacing(std::int32_t value) = 0;
    virtual HRESULT get_ShowTips(com::VariantBool *value) = 0;
    virtual HRESULT put_ShowTips(com::VariantBool value) = 0;
    virtual HRESULT get_StyleSets(IFkStyleSets **value) = 0;
    virtual HRESULT get_UsePressColor(com::VariantBool *value) = 0;
    virtual HRESULT put_UsePressColor(com::VariantBool value) = 0;
    virtual HRESULT get_KeyRepeat(com::VariantBool *value) = 0;
    virtual HRESULT put_KeyRepeat(com::VariantBool value) = 0;
    virtual HRESULT get_InteractiveMouse(com::VariantBool *value) = 0;
    virtual HRESULT put_InteractiveMouse(com::VariantBool value) = 0;
    virtual HRESULT get_Version(QString *value) = 0;
    // Describes the bar as a whole. The border style below is likewise the bar's; the one for
    // buttons belongs to the style set and has the same name there.
    virtual HRESULT get_Appearance(fkAppearanceConst *value) = 0;
    virtual HRESULT put_Appearance(fkAppearanceConst value) = 0;
    virtual HRESULT get_BorderStyle(fkBorderStyleConst *value) = 0;
    virtual HRESULT put_BorderStyle(fkBorderStyleConst value) = 0;
    virtual HRESULT get_ButtonStyle(fkButtonStyleConst *value) = 0;
    virtual HRESULT put_ButtonStyle(fkButtonStyleConst value) = 0;
    virtual HRESULT get_MousePointer(fkMousePointerConst *value) = 0;
    virtual HRESULT put_MousePointer(fkMousePointerConst value) = 0;
    // Also 16 bits wide here and 32 bits in Fkey::containerAlignment().
    virtual HRESULT get_aln(std::int16_t *value) = 0;
    virtual HRESULT put_aln(std::int16_t value) = 0;
    // This member and the next can only be read; neither has a put.
    virtual HRESULT get_assi(std::int32_t *value) = 0;
    virtual HRESULT get_aksi(std::int32_t *value) = 0;
    // Shows the library's about box, modal over the active window.
    virtual HRESULT AboutBox() = 0;
    // The function key (1 to 12) shown at a point of the control's window, or 65535 for none.
    virtual HRESULT FKeyFromPoint(std::int16_t X, std::int16_t Y, fkFKeyConst *key) = 0;
    virtual HRESULT Refresh() = 0;

protected:
    // Hosts share the control by reference counting. Being protected, the destructor keeps them
    // from deleting it through this pointer instead of calling Release.
    ~IFkey() = default;
};

}  // namespace keybar

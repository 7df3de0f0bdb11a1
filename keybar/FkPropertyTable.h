// The control's property table: the property pages it names, and the properties that it saves
// and restores through its own late binding, in the fixed order of the persisted formats (which
// is not alphabetical). The extent comes before them.
#pragma once

#include "keybar/IFkey.h"
#include "platform/com/IPropertyPage.h"

#include <array>

namespace keybar {

struct FkPropertyTable {
    struct Entry {
        const char16_t *name;
        com::DispId id;
    };

    // The General, StyleSet and KeySet pages, then the stock pages for the picture and the colours.
    static constexpr std::array<com::Guid, 5> pages = {CLSID_GenPg, CLSID_StylePg, CLSID_KeyPg,
                                                       com::CLSID_StockPicturePage, com::CLSID_StockColorPage};

    static constexpr std::array<Entry, 25> properties = {{
        {u"_aln", DISPID_aln},
        {u"AllowButtonEffect", DISPID_AllowButtonEffect},
        {u"Appearance", DISPID_Appearance},
        {u"BackColor", DISPID_BackColor},
        {u"BorderStyle", DISPID_BorderStyle},
        {u"ButtonHeight", DISPID_ButtonHeight},
        {u"ButtonStyle", DISPID_ButtonStyle},
        {u"ButtonWidth", DISPID_ButtonWidth},
        {u"ColGroups", DISPID_ColGroups},
        {u"ColSpacing", DISPID_ColSpacing},
        {u"Enabled", DISPID_Enabled},
        {u"GroupSpacing", DISPID_GroupSpacing},
        {u"KeyRepeat", DISPID_KeyRepeat},
        {u"InteractiveMouse", DISPID_InteractiveMouse},
        {u"MarginBottom", DISPID_MarginBottom},
        {u"MarginLeft", DISPID_MarginLeft},
        {u"MarginRight", DISPID_MarginRight},
        {u"MarginTop", DISPID_MarginTop},
        {u"MousePointer", DISPID_MousePointer},
        {u"MouseIcon", DISPID_MouseIcon},
        {u"PressColor", DISPID_PressColor},
        {u"Rows", DISPID_Rows},
        {u"RowSpacing", DISPID_RowSpacing},
        {u"ShowTips", DISPID_ShowTips},
        {u"UsePressColor", DISPID_UsePressColor},
    }};
};

}  // namespace keybar

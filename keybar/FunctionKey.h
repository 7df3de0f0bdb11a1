// The identifiers and enumerations of the function-key control library: what a host needs to
// create the control and to speak to it.
#pragma once

#include "platform/com/Guid.h"
#include "platform/com/HResult.h"

#include <cstdint>

namespace keybar {

using com::HRESULT;

inline constexpr com::Guid LIBID_FunctionKey = com::Guid::literal("{814AB2F5-6594-11D3-A144-00A0C93C2B4C}");
// GetClassID returns this id, and a host keeps it with saved data to create the control again.
// Changing it would cut off documents that hold the old id.
inline constexpr com::Guid CLSID_Fkey = com::Guid::literal("{814AB302-6594-11D3-A144-00A0C93C2B4C}");
inline constexpr com::Guid CLSID_GenPg = com::Guid::literal("{2D9EE873-6EFC-11D3-A150-00A0C93C2B4C}");
inline constexpr com::Guid CLSID_StylePg = com::Guid::literal("{DAD0A7F3-708F-11D3-A152-00A0C93C2B4C}");
inline constexpr com::Guid CLSID_KeyPg = com::Guid::literal("{DAD0A7F4-708F-11D3-A152-00A0C93C2B4C}");
inline constexpr com::Guid CLSID_FkStyleSets = com::Guid::literal("{3CA2481A-65BF-11D3-A144-00A0C93C2B4C}");
// Class ids differ from interface ids, and here the two are easily confused: this one has 19 where
// the iid of IFkStyleSet has 11.
inline constexpr com::Guid CLSID_FkStyleSet = com::Guid::literal("{3CA24819-65BF-11D3-A144-00A0C93C2B4C}");
inline constexpr com::Guid CLSID_FkKeyItem = com::Guid::literal("{3CA24818-65BF-11D3-A144-00A0C93C2B4C}");
inline constexpr com::Guid CLSID_FkKeySets = com::Guid::literal("{3CA24817-65BF-11D3-A144-00A0C93C2B4C}");
inline constexpr com::Guid CLSID_FkKeySet = com::Guid::literal("{3CA24816-65BF-11D3-A144-00A0C93C2B4C}");

// The ProgIDs under which the control is registered.
inline constexpr char16_t ProgID_FunctionKey[] = u"Qel.FunctionKey";
inline constexpr char16_t ProgID_FunctionKeyVersioned[] = u"Qel.FunctionKey1.1";

// Bit values that can be added up: Shift with Alt is 1 + 4 = 5. Test single bits instead of
// comparing for equality.
enum fkShiftStateConst : std::int32_t { fkShift = 1, fkControl = 2, fkAlt = 4 };

// The numbers do not run from left to right: the centre is 2, after both edges.
enum fkAlignHConst : std::int32_t { fkAlignHLeft = 0, fkAlignHRight = 1, fkAlignHCenter = 2, fkAlignHJustify = 3 };

enum fkAlignVConst : std::int32_t { fkAlignVTop = 0, fkAlignVBottom = 1, fkAlignVCenter = 2 };

// The 32-bit base matters, here as in the other enumerations, because getters write through
// pointers to these types and caller and control must agree on the size.
enum fkAppearanceConst : std::int32_t { fkFlat = 0, fkRaised = 1, fkInset = 2, fkFrame = 3 };

enum fkBorderStyleConst : std::int32_t { fkNoBorder = 0, fkFixedSingle = 1 };

enum fkButtonStyleConst : std::int32_t { fkNormal = 0, fkSingleBorder = 1, fkFlatButton = 2, fkPanel = 3 };

enum fkFKeyConst : std::int32_t {
    // Counting up from 1 makes the value the key's number, so fkF5 is 5 and fkF12 is 12. Nothing
    // may be inserted in between.
    fkF1 = 1, fkF2, fkF3, fkF4, fkF5, fkF6, fkF7, fkF8, fkF9, fkF10, fkF11, fkF12,
    // Positive in the 32-bit base. Cut down to a signed 16-bit integer it would become -1 and no
    // longer compare equal.
    fkNoFKey = 65535,  // no function key at that point
};

enum fkFont3DConst : std::int32_t {
    fkFont3DNone = 0,
    fkFont3DInset = 1,
    fkFont3DRaised = 2,
    fkFont3DInsetLite = 3,
    fkFont3DRaisedLite = 4,
};

enum fkMousePointerConst : std::int32_t {
    fkDefault = 0,
    fkArrow = 1,
    fkCross = 2,
    fkIBeam = 3,
    fkIcon = 4,
    fkSize = 5,
    fkSizeNESW = 6,
    fkSizeNS = 7,
    fkSizeNWSE = 8,
    fkSizeEW = 9,
    fkUpArrow = 10,
    fkHourglass = 11,
    fkNoDrop = 12,
    fkArrowHourglass = 13,
    fkArrowQuestion = 14,
    fkSizeAll = 15,
    // Stands apart from the run 0 to 15, so a plain range check up to the last value would also
    // let 16 to 98 through.
    fkCustom = 99,
};

enum fkPicturePosConst : std::int32_t { fkLeftOfText = 0, fkRightOfText = 1, fkTopOfText = 2, fkBottomOfText = 3 };

}  // namespace keybar

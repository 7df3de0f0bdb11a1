// The fixed colours zSpr paints with beside the eight state colours of the settings, and the one
// look that only sets a background. System colours are written as the grid packs them.
#pragma once

#include "platform/spread/SpreadGrid.h"

namespace grids::looks {

using platform::spread::CellStyle;
using platform::spread::Color;

constexpr Color kWhite = 16777215;
constexpr Color kLineGrey = 12632256;
constexpr Color kHeaderLine = 8421504;
constexpr Color kStripe = 14213340;
constexpr Color kButtonFace = 0x8000000F;
constexpr Color kButtonShadow = 0x80000010;
constexpr Color kActiveTitle = 0x80000002;

inline CellStyle backLook(Color colour)
{
    CellStyle look;
    look.back = colour;
    return look;
}

}  // namespace grids::looks

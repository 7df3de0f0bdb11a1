// Small value types that cross component interfaces.
#pragma once

#include <cstdint>

namespace com {

// A flag as automation passes it: true is -1. Other values can arrive and are kept as they are,
// since some members treat only -1 as true.
enum VariantBool : std::int16_t { VariantFalse = 0, VariantTrue = -1 };

constexpr VariantBool toVariantBool(bool value)
{
    return value ? VariantTrue : VariantFalse;
}

// 0x00BBGGRR, or 0x800000nn for system colour nn.
using OleColor = std::uint32_t;

// Fixed-point number with four decimals, as font sizes travel.
struct Currency {
    std::int64_t value = 0;  // units of 1/10000
    friend constexpr bool operator==(Currency, Currency) = default;
};

using DispId = std::int32_t;

}  // namespace com

// Colours as Word 97-2003 files store them: a COLORREF (red, green, blue, then 0xFF for
// "automatic") or an index into Word's sixteen-colour palette, which older properties use.
#pragma once

#include <cstdint>
#include <optional>

namespace platform::wordfile::colors {

// By index; 0 is "automatic".
inline constexpr std::uint32_t Palette[17] = {0, 0x000000, 0x0000FF, 0x00FFFF, 0x00FF00, 0xFF00FF, 0xFF0000, 0xFFFF00, 0xFFFFFF,
                                              0x000080, 0x008080, 0x008000, 0x800080, 0x800000, 0x808000, 0x808080, 0xC0C0C0};

inline std::optional<std::uint32_t> fromPalette(int ico)
{
    if (ico <= 0 || ico > 16)
        return std::nullopt;
    return Palette[ico];
}

// The palette index nearest to 0xRRGGBB.
inline int nearestPaletteIndex(std::uint32_t rgb)
{
    int best = 1;
    long bestDistance = -1;
    for (int i = 1; i <= 16; ++i) {
        long distance = 0;
        for (int shift : {0, 8, 16}) {
            const long d = static_cast<long>((rgb >> shift) & 0xFF) - static_cast<long>((Palette[i] >> shift) & 0xFF);
            distance += d * d;
        }
        if (bestDistance < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

// A COLORREF as 0xRRGGBB; an automatic colour is unset.
inline std::optional<std::uint32_t> fromColorRef(std::uint32_t value)
{
    if ((value >> 24) == 0xFF)
        return std::nullopt;
    return ((value & 0xFF) << 16) | (value & 0xFF00) | ((value >> 16) & 0xFF);
}

// 0xRRGGBB as a COLORREF: red, green, blue and a zero byte.
inline std::uint32_t colorRef(std::uint32_t rgb)
{
    return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

}  // namespace platform::wordfile::colors

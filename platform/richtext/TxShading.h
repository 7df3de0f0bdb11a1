// Shading behind text or a cell as the document model stores it (0xRRGGBB) from a Qt brush:
// a brush that paints no colour (none, a picture, "transparent") is no shading, and a colour one
// can see through is stored as it shows over the white page.
#pragma once

#include <QBrush>

#include <cmath>
#include <cstdint>
#include <optional>

namespace platform::richtext {

inline std::optional<std::uint32_t> shadingOf(const QBrush &brush)
{
    const QColor color = brush.color();
    if (brush.style() != Qt::SolidPattern || color.alpha() == 0)
        return std::nullopt;
    const double alpha = color.alphaF();
    auto overWhite = [alpha](int channel) { return std::uint32_t(std::lround(channel * alpha + 255 * (1 - alpha))); };
    return overWhite(color.red()) << 16 | overWhite(color.green()) << 8 | overWhite(color.blue());
}

}  // namespace platform::richtext

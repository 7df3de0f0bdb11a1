#include "platform/slipgrid/SlipCell.h"

namespace platform::slipgrid {

namespace {

bool validSide(int side) { return side >= BorderAll && side <= BorderRight; }

}  // namespace

core::Variant SlipCell::Attribute(int n) const
{
    if (n < 0 || n >= kAttributeCount)
        return {};
    return attributes[static_cast<std::size_t>(n)];
}

void SlipCell::setAttribute(int n, const core::Variant &value)
{
    if (n >= 0 && n < kAttributeCount)
        attributes[static_cast<std::size_t>(n)] = value;
}

int SlipCell::BorderStyle(int side) const
{
    if (!validSide(side))
        return 0;
    return borderStyles[static_cast<std::size_t>(side == BorderAll ? BorderTop : side)];
}

void SlipCell::setBorderStyle(int side, int style)
{
    if (!validSide(side))
        return;
    if (side == BorderAll)
        borderStyles.fill(style);
    else
        borderStyles[static_cast<std::size_t>(side)] = style;
}

Color SlipCell::BorderColor(int side) const
{
    if (!validSide(side))
        return 0;
    return borderColors[static_cast<std::size_t>(side == BorderAll ? BorderTop : side)];
}

void SlipCell::setBorderColor(int side, Color color)
{
    if (!validSide(side))
        return;
    if (side == BorderAll)
        borderColors.fill(color);
    else
        borderColors[static_cast<std::size_t>(side)] = color;
}

}  // namespace platform::slipgrid

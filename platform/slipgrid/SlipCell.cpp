/*
 * Gives a cell its range-checked access to attributes and border settings. The border accessors go
 * through two templates, one reading and one writing, so that styles and colours keep the same
 * rules for sides.
 */
#include "platform/slipgrid/SlipCell.h"

namespace platform::slipgrid {

namespace {

bool validSide(int side) { return side >= BorderAll && side <= BorderRight; }

// Side 0 reads the top's value and writes all four.
template <typename T>
T sideValue(const std::array<T, 5> &values, int side)
{
    if (!validSide(side))
        return T();
    // Slot 0 is filled along with the others but not read here. With the default styles, setting
    // side 2 to 0 leaves side 0 reporting 1, the top's style.
    return values[static_cast<std::size_t>(side == BorderAll ? BorderTop : side)];
}

template <typename T>
void setSideValue(std::array<T, 5> &values, int side, T value)
{
    if (!validSide(side))
        return;
    if (side == BorderAll)
        values.fill(value);
    else
        values[static_cast<std::size_t>(side)] = value;
}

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

int SlipCell::BorderStyle(int side) const { return sideValue(borderStyles, side); }

void SlipCell::setBorderStyle(int side, int style) { setSideValue(borderStyles, side, style); }

Color SlipCell::BorderColor(int side) const { return sideValue(borderColors, side); }

void SlipCell::setBorderColor(int side, Color color) { setSideValue(borderColors, side, color); }

}  // namespace platform::slipgrid

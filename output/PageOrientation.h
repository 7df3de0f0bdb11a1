// The page orientation, one type for the three codings it travels in: the grid print settings
// store 0 portrait and 1 landscape, the printer and the slip preview speak 1 and 2. Each coding
// is converted where it enters or leaves the program.
#pragma once

#include <QPageLayout>

namespace output {

enum class PageOrientation { Portrait, Landscape };

// The grid print settings' column: 0 portrait, anything else landscape.
constexpr PageOrientation orientationFromStored(int value)
{
    return value == 0 ? PageOrientation::Portrait : PageOrientation::Landscape;
}
constexpr int storedOrientation(PageOrientation orientation)
{
    return orientation == PageOrientation::Portrait ? 0 : 1;
}

// The printer's and the slip preview's value: 2 landscape, anything else portrait.
constexpr PageOrientation orientationFromPrinter(int value)
{
    return value == 2 ? PageOrientation::Landscape : PageOrientation::Portrait;
}
constexpr int printerOrientation(PageOrientation orientation)
{
    return orientation == PageOrientation::Portrait ? 1 : 2;
}

inline QPageLayout::Orientation layoutOrientation(PageOrientation orientation)
{
    return orientation == PageOrientation::Portrait ? QPageLayout::Portrait : QPageLayout::Landscape;
}

}  // namespace output

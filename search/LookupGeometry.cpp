/*
 * Turns row counts and column widths into twips and back, and shares out the width between the
 * buttons.
 */
#include "search/LookupGeometry.h"

#include <cfenv>
#include <cmath>

namespace search::geometry {

int roundHalfEven(double value)
{
    // nearbyint follows the rounding mode in force, so it is set for the call and then restored:
    // 2.5 gives 2, 3.5 gives 4.
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(value);
    std::fesetround(saved);
    return int(rounded);
}

double gridHeight(int rows) { return (rows + 1) * kRowTwips + kGridFrame; }

// Undoes gridHeight: 10 rows give 11 * 282.256 + 220 = 3324.816, which reads back as 10.
int visibleRows(double height) { return roundHalfEven((height - kGridFrame) / kRowTwips - 1); }

int rowsFitting(double mainOuterHeight) { return roundHalfEven((mainOuterHeight - kMainChrome) / kRowTwips); }

double gridWidth(double widthUnits) { return widthUnits * kTwipsPerWidthUnit + kGridSideFrame; }

double widthFactor(double width, double mainInnerWidth)
{
    const double widest = kNarrowShare * mainInnerWidth;
    // With an inner width of 10000 the limit is 8000, so a grid of 10000 gives 1.25.
    if (widest > 0 && widest < width)
        return width / widest;
    // A width of 600 gives 0.5; zero is left out because callers divide by the factor.
    if (width < kMinGridWidth && width > 0)
        return width / kMinGridWidth;
    return 1;
}

ButtonRow buttonRow(double width, bool fourButtons)
{
    ButtonRow row;
    if (fourButtons) {
        // The 250 is five gaps of 50: both outer edges and the three between buttons.
        row.width = (width - 250) / 4;
        row.left[1] = kMargin;
        row.left[2] = row.width + 100;
        row.left[3] = 2 * row.width + 150;
        row.left[0] = 3 * row.width + 200;
    } else {
        row.width = (width - 150) / 2;
        row.left[1] = kMargin;
        row.left[0] = 100 + row.width;
    }
    return row;
}

}  // namespace search::geometry

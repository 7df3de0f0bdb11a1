/*
 * Rounds a setting in twips to an int: 851.5 gives 852, while NaN and the infinities give 0.
 */
#include "platform/wordfile/PageSetup.h"

#include <cmath>
#include <limits>

namespace platform::wordfile {

int PageSetup::wholeTwips(double twips)
{
    if (!std::isfinite(twips))
        return 0;
    const double rounded = std::nearbyint(twips);  // the default rounding mode is half to even
    // Limited before the cast, which is undefined for values outside int.
    if (rounded > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (rounded < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(rounded);
}

}  // namespace platform::wordfile

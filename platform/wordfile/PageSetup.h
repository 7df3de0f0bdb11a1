// The page of a section: size and margins in whole twips. The file formats store integers, so a
// fractional setting (the editor's default margin of 850.5) is rounded half to even on the way in.
#pragma once

namespace platform::wordfile {

struct PageSetup {
    int width = 12240;
    int height = 15840;
    int left = 850;
    int top = 850;
    int right = 567;
    int bottom = 567;
    bool landscape = false;

    bool operator==(const PageSetup &) const = default;

    // Whole twips from a setting that may carry a fraction: half to even (850.5 gives 850).
    static int wholeTwips(double twips);
};

}  // namespace platform::wordfile

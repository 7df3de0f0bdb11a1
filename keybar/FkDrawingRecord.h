// What painting needs of a key item's picture, derived from the picture whenever it is set.
#pragma once

#include <QImage>

#include <cstdint>

namespace keybar {

struct FkDrawingRecord {
    enum Kind : std::int32_t { None = -1, Bitmap = 0, Icon = 1, EnhancedMetafile = 4 };

    QImage image;  // null: nothing to draw
    std::int32_t width = 0;   // pixels
    std::int32_t height = 0;  // pixels
    Kind kind = None;
};

}  // namespace keybar

// The four pictures of the function-key bar's status panel, painted rather than shipped:
// 0 a teal push-pin (normal), 1 a red warning triangle, 2 a blue bell (information), 3 a red
// key.
#pragma once

#include <QPixmap>

namespace shell {

// Picture `index` (0 to 3) as a square of `side` pixels; a null pixmap for any other index.
QPixmap statusIcon(int index, int side);

}  // namespace shell

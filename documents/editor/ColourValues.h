// Colours as the editor's settings and the rich-text engine store them: one integer with red in
// the low byte, then green, then blue.
#pragma once

namespace documents {

constexpr int rgb(int r, int g, int b) { return r + 256 * g + 65536 * b; }

constexpr int kWhite = rgb(255, 255, 255);

}  // namespace documents

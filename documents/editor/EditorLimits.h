// What the editor's display and page settings accept, wherever a value comes in: the zoom the
// display frame and the zoom job set, and the page the page frame lets through.
#pragma once

namespace documents {

constexpr int kZoomMin = 10;
constexpr int kZoomMax = 400;
constexpr int kPageMaxWidth = 16840;   // twips: 29.70 cm
constexpr int kPageMaxHeight = 33680;  // twips: 59.40 cm

}  // namespace documents

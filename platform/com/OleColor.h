// Colours as components exchange them: 0x00BBGGRR, or a system colour 0x800000nn that is looked
// up in the application's palette when it is drawn.
#pragma once

#include "platform/com/Types.h"

#include <QRgb>

#include <optional>

namespace com {

constexpr OleColor systemColorFlag = 0x80000000u;
constexpr OleColor systemButtonFace = systemColorFlag | 15;
constexpr OleColor systemWindowFrame = systemColorFlag | 6;
constexpr OleColor systemWindowText = systemColorFlag | 8;
constexpr OleColor systemButtonShadow = systemColorFlag | 16;
constexpr OleColor systemButtonHighlight = systemColorFlag | 20;
constexpr OleColor system3DDarkShadow = systemColorFlag | 21;
constexpr OleColor system3DLight = systemColorFlag | 22;

// Null for a system colour number that does not exist.
std::optional<QRgb> translateColor(OleColor color);

// The 0x00BBGGRR form of a drawing colour.
OleColor toOleColor(QRgb rgb);

}  // namespace com

// Windows virtual-key codes and shift flags, as the slip grid's key events and the callers'
// settings name keys.
#pragma once

namespace platform::win::keys {

inline constexpr int kBackspace = 8, kTab = 9, kEnter = 13, kHome = 36, kLeft = 37, kUp = 38, kRight = 39,
                     kDown = 40, kF12 = 123;
// The shift argument of a key event.
inline constexpr int kShift = 1, kCtrl = 2;

}  // namespace platform::win::keys

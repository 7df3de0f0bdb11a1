// The Windows font names the program's grids, documents and exports ask for, mapped to the Noto
// CJK faces that the setup installs, so that a font set by name draws Japanese on Linux.
#pragma once

namespace platform::win {

// Registers the substitutions once per process; later calls do nothing.
void mapJapaneseFonts();

}  // namespace platform::win

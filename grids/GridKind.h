// What each kind of grid gets when a grid helper binds it: the settings of one grid kind, as a
// table, so that the kinds a view passes read as one line each.
#pragma once

#include "platform/spread/SpreadTypes.h"

#include <optional>

namespace grids {

enum class ScrollBars { None, Vertical, Both };

struct GridKind {
    int kind = 0;
    bool trackIme = false;
    ScrollBars scrollBars = ScrollBars::Both;
    bool enterLeftToGrid = false;  // otherwise Enter keeps the cell; the views move it themselves
    std::optional<platform::spread::OperationMode> mode;  // unset: the grid's own
    std::optional<bool> protect;                          // unset: the grid's own
    bool permanentEdit = true;
    bool valueColumnOnly = false;  // the two-column card borders only its value column
    bool sideBorders = true;
    bool textTips = true;
    bool plainArrows = false;  // arrow keys leave the editor and move on; the grid has no frame
};

// The settings of a kind; a kind outside the table is edited normally with every border and tip.
GridKind gridKind(int kind);

}  // namespace grids

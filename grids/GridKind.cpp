/*
 * Answers a grid kind with its row of settings, or with settings built by rule when the table has
 * no such row. Rows are filled by position, so their values must follow the member order of
 * GridKind, and a new row needs the array's size raised as well. The result is a copy, so changing
 * it leaves the table as it is.
 */
#include "GridKind.h"

#include <algorithm>
#include <array>

namespace grids {

namespace {

using platform::spread::OperationMode;
constexpr auto Normal = OperationMode::Normal;
constexpr auto ReadOnly = OperationMode::ReadOnly;

//                                 ime    scroll bars         Enter  mode                            protect  perm   card   sides  tips   arrows
const std::array<GridKind, 14> kinds{{
    {0,  false, ScrollBars::Both,     false, std::nullopt,                  std::nullopt, true,  false, false, false, false},
    {1,  true,  ScrollBars::Vertical, true,  Normal,                        true,         true,  false, false, false, false},
    {10, false, ScrollBars::Both,     false, OperationMode::SingleSelect,   false,        true,  false, true,  true,  false},
    {11, true,  ScrollBars::Both,     false, Normal,                        true,         true,  false, true,  true,  false},
    {12, true,  ScrollBars::Both,     false, Normal,                        true,         true,  false, true,  true,  false},
    {13, true,  ScrollBars::Both,     false, ReadOnly,                      true,         true,  false, false, false, false},
    {15, true,  ScrollBars::Both,     false, OperationMode::ExtendedSelect, true,         true,  false, true,  true,  false},
    {20, false, ScrollBars::Both,     false, ReadOnly,                      true,         true,  true,  true,  false, false},
    {21, true,  ScrollBars::Both,     false, Normal,                        true,         true,  true,  true,  false, false},
    {30, false, ScrollBars::Both,     false, ReadOnly,                      true,         true,  false, true,  true,  false},
    {50, false, ScrollBars::Both,     false, Normal,                        true,         false, false, true,  false, false},
    {60, false, ScrollBars::Both,     false, Normal,                        true,         true,  false, false, false, false},
    {70, false, ScrollBars::None,     false, ReadOnly,                      true,         true,  false, true,  false, true},
    {71, true,  ScrollBars::None,     false, Normal,                        true,         true,  false, true,  false, true},
}};

}  // namespace

GridKind gridKind(int kind)
{
    // The first match is taken, so a second row with the same kind would never be reached.
    const auto found = std::find_if(kinds.begin(), kinds.end(), [&](const GridKind &k) { return k.kind == kind; });
    if (found != kinds.end())
        return *found;
    // What is not set below keeps the member defaults: both scroll bars, permanent editing, side
    // borders and text tips.
    GridKind other;
    other.kind = kind;
    // Kinds that are multiples of ten do not track the input method: 40 does not, 41 does. The
    // table's own rows follow the same pattern.
    other.trackIme = kind % 10 != 0;
    // Kind 0 has a row of its own, so this test keeps out negative kinds, whose mode and
    // protection stay unset and thus the grid's own.
    if (kind > 0) {
        other.mode = Normal;
        other.protect = true;
    }
    return other;
}

}  // namespace grids

// The reference lookup a table cell hands its second half to: the lookup list's last answer,
// and the list shown below a cell. The lookup subsystem fills it; tests use a fake.
#pragma once

#include "data/Array2D.h"

#include <cstdint>
#include <optional>

namespace grids {

class LookupDialog {
public:
    virtual ~LookupDialog() = default;
    // The answer of the lookup that found its row without asking.
    virtual data::Array2D lastAnswer() = 0;
    // Shows the lookup of kind below the point (twips) over a cell of the height; nullopt when
    // the user cancelled.
    virtual std::optional<data::Array2D> showAt(int top, int left, int height, std::int16_t kind) = 0;
};

}  // namespace grids

// The lookup dialogs a grid or slip cell opens: the reference pick list and the date picker,
// prepared by the program's lookup preparation and shown modally beside the cell. The views reach
// them only through this interface; the program installs the real dialogs, tests a fake.
#pragma once

#include "data/Array2D.h"

#include <cstdint>

namespace services {

class LookupDialogs {
public:
    virtual ~LookupDialogs() = default;

    // The answer already chosen by the preparation: (i, 0) column name, (i, 1) value.
    virtual data::Array2D readyAnswer() = 0;
    // Shows the dialog of kind (1 to 9; 2 and 3 are dates) with its top left at the given
    // place (twips) below a cell of the given height. False when the user gave no answer.
    virtual bool show(std::int16_t kind, std::int32_t top, std::int32_t left, std::int32_t height,
                      data::Array2D &answer) = 0;
};

// The installed dialogs; null while none are installed. The object must outlive its installation.
LookupDialogs *lookupDialogs();
void setLookupDialogs(LookupDialogs *dialogs);

}  // namespace services

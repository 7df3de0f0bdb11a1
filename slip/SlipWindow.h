// What the slip parts ask of the current business window (Sys::oActFrm): its slip header view
// and its candidate list. A business window with a slip implements this interface; each member
// answers "absent" unless the window has that part.
#pragma once

#include "data/FieldRowArray.h"

namespace slip {

class uDnp;

class SlipWindow {
public:
    virtual ~SlipWindow() = default;

    // The window's slip header view; null when it has none.
    virtual uDnp *headerView() { return nullptr; }
    // Fills the window's candidate list from a field-by-row array; false when it has none.
    virtual bool fnDnSnsho(const data::FieldRowArray &vAry)
    {
        Q_UNUSED(vAry);
        return false;
    }
};

// The current business window as a slip window; null when there is none or it has no slip.
SlipWindow *currentSlipWindow();

}  // namespace slip

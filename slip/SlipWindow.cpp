/*
 * Casts the active form to the slip interface, null otherwise.
 */
#include "slip/SlipWindow.h"

#include "core/Sys.h"

namespace slip {

SlipWindow *currentSlipWindow()
{
    return dynamic_cast<SlipWindow *>(Sys::oActFrm.data());
}

}  // namespace slip

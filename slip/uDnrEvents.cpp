// The detail-rows view's handling of its grid's events.
#include "slip/uDnr.h"

#include "platform/slipgrid/SlipGrid.h"

namespace slip {

void uDnr::connectGrid()
{
}

}  // namespace slip

#include "services/LookupDialogs.h"

namespace services {

namespace {
LookupDialogs *installed = nullptr;
}

LookupDialogs *lookupDialogs() { return installed; }

void setLookupDialogs(LookupDialogs *dialogs) { installed = dialogs; }

}  // namespace services

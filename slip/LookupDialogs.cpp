/*
 * Holds the one dialogs pointer, null until set and never deleted here.
 */
#include "slip/LookupDialogs.h"

namespace slip {

namespace {
LookupDialogs *installed = nullptr;
}

LookupDialogs *lookupDialogs() { return installed; }

void setLookupDialogs(LookupDialogs *dialogs) { installed = dialogs; }

}  // namespace slip

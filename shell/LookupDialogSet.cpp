/*
 * Holds one program-wide pointer without owning it; setting null takes the dialogs away again.
 */
#include "shell/LookupDialogSet.h"

namespace shell {

namespace {
LookupDialogSet *installedDialogs = nullptr;
}

LookupDialogSet *lookupDialogSet() { return installedDialogs; }

void setLookupDialogSet(LookupDialogSet *dialogs) { installedDialogs = dialogs; }

}  // namespace shell

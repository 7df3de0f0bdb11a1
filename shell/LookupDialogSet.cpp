#include "shell/LookupDialogSet.h"

namespace shell {

namespace {
LookupDialogSet *installed = nullptr;
}

LookupDialogSet *lookupDialogSet() { return installed; }

void setLookupDialogSet(LookupDialogSet *dialogs) { installed = dialogs; }

}  // namespace shell

/*
 * Keeps the installed dialogs as an unowned pointer; passing nullptr to the setter uninstalls
 * them.
 */
#include "services/LookupDialogs.h"

namespace services {

namespace {
LookupDialogs *installedLookupDialogs = nullptr;
}

LookupDialogs *lookupDialogs() { return installedLookupDialogs; }

void setLookupDialogs(LookupDialogs *dialogs) { installedLookupDialogs = dialogs; }

}  // namespace services

/*
 * Keeps the installed windows as an unowned pointer, so a caller must test for null before use.
 */
#include "services/OutputDialogs.h"

namespace services {

namespace {
OutputDialogs *installedOutputDialogs = nullptr;
}

OutputDialogs *outputDialogs() { return installedOutputDialogs; }

void setOutputDialogs(OutputDialogs *dialogs) { installedOutputDialogs = dialogs; }

}  // namespace services

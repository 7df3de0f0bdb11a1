#include "services/OutputDialogs.h"

namespace services {

namespace {
OutputDialogs *installed = nullptr;
}

OutputDialogs *outputDialogs() { return installed; }

void setOutputDialogs(OutputDialogs *dialogs) { installed = dialogs; }

}  // namespace services

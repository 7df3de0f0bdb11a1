#include "windows/lists/ListController.h"

// Every member is absent: the arguments stay as the window passed them.

namespace windows {

void ListController::SetLcMnu(QString &) {}
void ListController::RetLcMnu(QString &) {}
void ListController::SetDef(bool) {}

}  // namespace windows

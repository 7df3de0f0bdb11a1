#include "windows/batch/Fb10Controller.h"

// Every member is absent: the arguments stay as the window passed them.

namespace windows {

void Fb10Controller::SetUsr(QString &, QString &) {}
void Fb10Controller::RetDt() {}

}  // namespace windows

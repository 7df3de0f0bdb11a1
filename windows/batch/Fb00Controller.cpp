#include "windows/batch/Fb00Controller.h"

// Every member is absent: an empty label and a run that does nothing.

namespace windows {

QString Fb00Controller::sGtLbl()
{
    return QString();
}

void Fb00Controller::dtRet() {}

}  // namespace windows

#include "windows/lists/Rt10Controller.h"

// Every member is absent: the arguments stay as the window passed them.

namespace windows {

void Rt10Controller::SetUsr(QString &, QString &, QString &, QString &, QString &, QString &, std::int32_t &, QString &)
{
}

}  // namespace windows

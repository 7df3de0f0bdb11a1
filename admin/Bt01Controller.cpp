#include "admin/Bt01Controller.h"

// Every member is absent: the arguments stay as the window passed them.

namespace admin {

void Bt01Controller::SetUsr(QString &, bool &, bool &) {}
void Bt01Controller::BatAct(const QString &, bool &) {}

}  // namespace admin

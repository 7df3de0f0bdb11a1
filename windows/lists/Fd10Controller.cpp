#include "windows/lists/Fd10Controller.h"

// Every member is absent: the arguments stay as the window passed them.

namespace windows {

void Fd10Controller::SetUsr(QString &, QString &, QString &, QString &, QString &, QString &, bool &) {}

void Fd10Controller::GetWhrE(QString &) {}

void Fd10Controller::eBfrSelect() {}

void Fd10Controller::eAftrSelect() {}

void Fd10Controller::eAftSAry(data::FieldRowArray &) {}

}  // namespace windows

#include "windows/lists/Fs10Controller.h"

// Every member is absent: the arguments stay as the window passed them.

namespace windows {

void Fs10Controller::SetUsr(QString &, QString &, QString &, QString &, QString &, float &, QString &, QString &) {}
void Fs10Controller::eKohSlc(std::int32_t &) {}
void Fs10Controller::eBfrSelect() {}
void Fs10Controller::eAftrSelect() {}
void Fs10Controller::eRightClick(bool &) {}

}  // namespace windows

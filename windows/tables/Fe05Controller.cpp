/*
 * Gives the controller's hooks defaults that do nothing, so a derived controller overrides only
 * those its job needs.
 */
#include "windows/tables/Fe05Controller.h"

// Every member is absent: the arguments stay as the window passed them.

namespace windows {

void Fe05Controller::SetUsr(QString &, QString &, std::int16_t &, QString &, QString &) {}
void Fe05Controller::eBfrSelect(QString &) {}
void Fe05Controller::ePrUdtMsg(QString &, bool &) {}
void Fe05Controller::eKhEAsk(QString &, QString &, QString &, std::int16_t &, bool &, bool &) {}
void Fe05Controller::eKhECng(QString &, std::int32_t &, std::int32_t &) {}
void Fe05Controller::eKhEPrUdt(QString &, QString &, QString &, std::int32_t &) {}
// With false, relayPreUpdate connects nothing, so a controller that overrides eKhEPrUdt must also
// return true here or its rule is not called.
bool Fe05Controller::hasPreUpdateRule() const { return false; }
void Fe05Controller::eKhEAftUdt() {}
void Fe05Controller::eKhEDelRw(std::int32_t &, bool &) {}
void Fe05Controller::eKhENewRow(std::int16_t &, std::int32_t &) {}
void Fe05Controller::eKhERightClick(std::int32_t &, std::int32_t &) {}
void Fe05Controller::eUdtRet() {}

}  // namespace windows

#include "admin/Fe00Controller.h"

// Every member is absent: no keys, no headings, no answers.

namespace admin {

void Fe00Controller::SetUsr(QString &, QString &) {}

void Fe00Controller::eAskSQ(QString &, QString &, QString &) {}

void Fe00Controller::eUdtMsg(QString &) {}

void Fe00Controller::eChkUdt() {}

}  // namespace admin

/*
 * Supplies the do-nothing defaults of the controller interface, so a derived controller overrides
 * just the hooks it needs and the window can call the rest without testing for them. Results
 * travel through reference arguments, so an empty body hands back the caller's own values.
 */
#include "windows/ledger/Dn12Controller.h"

// Every member is absent: the arguments stay as the window passed them.

namespace windows {

void Dn12Controller::SetUsrHd(QString &, QString &, QString &, QString &, QString &, QString &, bool &, bool &, bool &) {}
void Dn12Controller::SetMsSuu(std::int16_t &) {}
void Dn12Controller::SetUsrMs(std::int16_t, QString &, QString &, QString &, QString &, QString &, bool &, bool &) {}
void Dn12Controller::SetUsrSn(QString &, QString &, QString &, QString &, QString &) {}
void Dn12Controller::SetLcMnu(QString &) {}
// fnFkySet calls this between binding the window's keys and cKyS on the key bar.
void Dn12Controller::SetFky() {}
void Dn12Controller::SetDef() {}
// User menus arrive as padded text: menu 1, item 2 gives "UsrX.01.02".
void Dn12Controller::SetAct(const QString &) {}
// StEdtMn calls this before it stores the new mode in m_iMnMd, and skips it when the mode is
// unchanged.
void Dn12Controller::EdtMode(std::int16_t) {}
void Dn12Controller::RetLcMnu(QString &) {}
void Dn12Controller::eFrmPrUdt(QString &, QString &, bool &) {}
void Dn12Controller::eFrmAftUdt(QString &, QString &) {}
void Dn12Controller::eFrmSlc(QString &, bool &) {}
void Dn12Controller::eFrmAftCmt(QString &, QString &) {}
void Dn12Controller::eDnpNewRow() {}
void Dn12Controller::eDnpAsk(QString &, QString &, QString &, QString &, std::int16_t &, bool &) {}
void Dn12Controller::eDnpChng(core::Variant &, QString &, bool &) {}
void Dn12Controller::eDnpPrUdt(QString &, QString &) {}
void Dn12Controller::eDnpAftUdt(QString &, QString &) {}
void Dn12Controller::eDnpEntCell(QString &) {}
void Dn12Controller::eDnrNewRow(std::int16_t) {}
// The sheet index comes by value, so an override cannot redirect the event to another sheet.
void Dn12Controller::eDnrAsk(std::int16_t, QString &, QString &, QString &, QString &, std::int16_t &, bool &, bool &) {}
void Dn12Controller::eDnrChng(std::int16_t, core::Variant &, QString &, std::int32_t &, QString &, bool &) {}
void Dn12Controller::eDnrPrUdt(std::int16_t, QString &, core::Variant &, std::int32_t &) {}
void Dn12Controller::eDnrAftUdt(std::int16_t, QString &, core::Variant &, std::int32_t &) {}
void Dn12Controller::eDnrEntCell(std::int16_t, QString &, std::int32_t &) {}

}  // namespace windows

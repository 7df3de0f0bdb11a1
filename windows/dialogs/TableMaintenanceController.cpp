#include "windows/dialogs/TableMaintenanceController.h"

// Every member is absent: the arguments stay as the dialog passed them.

namespace windows {

void TableMaintenanceController::SetDef() {}
void TableMaintenanceController::eDnpAsk(QString &, QString &, QString &, QString &, std::int16_t &, bool &) {}
void TableMaintenanceController::eDnpChng(core::Variant &, QString &, bool &) {}
void TableMaintenanceController::eDnpPrUdt(QString &, QString &) {}
void TableMaintenanceController::eDnpAftUdt(QString &, QString &) {}
void sbDpmController::SetUsr(const QString &, QString &, QString &, QString &, QString &, QString &, QString &, bool &)
{
}
void sbDpFController::SetUsr(const QString &, QString &, QString &, QString &, QString &, QString &, bool &) {}

}  // namespace windows

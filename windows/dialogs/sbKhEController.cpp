/*
 * Default controller hooks that do nothing: whatever the caller passed in stays unchanged.
 */
#include "windows/dialogs/sbKhEController.h"

namespace windows {

void sbKhEController::SetUsr(QString &, std::int16_t &, QString &, QString &, QString &, QString &) {}

void sbKhEController::SetDef(bool) {}

void sbKhEController::eKhEDelRw(std::int32_t &, bool &) {}

}  // namespace windows

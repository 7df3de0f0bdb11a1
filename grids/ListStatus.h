// The status line after a list's read: what was found, or, when a read failed, that it failed,
// so that a failure is never taken for "nothing found".
#pragma once

#include "core/ErrorReport.h"
#include "core/Messages.h"

#include <QString>

namespace grids {

// The failure when a failure was reported since `read` began, whatever the list now holds;
// otherwise `found` (nothing when it is empty).
void sayListStatus(const core::ReportWatch &read, const QString &found, Sys::PanelKind kind);

}  // namespace grids

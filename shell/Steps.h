// Start-up and shut-down run as a row of independent steps: a step that fails unexpectedly is
// reported (nothing is shown) and the next one still runs, so that the databases are closed and
// the settings written whatever happened before.
#pragma once

#include <QString>

#include <functional>

namespace Sys {

void runStep(const QString &procedure, const QString &step, const std::function<void()> &action);

}  // namespace Sys

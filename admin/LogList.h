// The log lists of the batch-job window and the database settings window: a line is shown at
// once and stored in the local table zLog after, so that a job the disk refuses still shows
// what it did; a line the local database could not keep is said under it.
#pragma once

#include "core/ErrorReport.h"

#include <QString>

class QListWidget;

namespace admin {

// Adds the line and then an empty line, selects the line and lets the window paint it. With
// store, the line is also kept in zLog: a refusal is reported under "LstMsg" and noted in the list.
void addLogLine(QListWidget &list, const QString &line, bool store, const core::ErrorReporter &reporter);

}  // namespace admin

// The local table ka繰越: per job and slip part, the carry-over groups a header keeps for the
// next entry ("HD") and the cells that Enter passes over ("@H", "@0", ...). Job names, labels
// and lists reach it only as bound values: any of them may hold an apostrophe.
#pragma once

#include "core/ErrorReport.h"

#include <QString>

namespace slip::carryover {

// The stored list, empty when the job has no row for the part or the table cannot be read
// (which is reported under the procedure's name).
QString read(const QString &job, const QString &part, const core::ErrorReporter &reporter, const QString &procedure);

// Updates the row, or inserts it when there is none yet; false, reported, when that failed.
bool write(const QString &job, const QString &part, const QString &list, const core::ErrorReporter &reporter,
           const QString &procedure);

// The cell names a list of carry-over groups stands for, as the application's hook "GtCrryFd"
// answers; the framework keeps no map of its own.
QString fieldsOf(const QString &groups);

}  // namespace slip::carryover

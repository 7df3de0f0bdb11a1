// The engine's notes in the diagnostic log: a value clamped or refused, a format it cannot
// read. Only a line in the log: the engine runs inside the editor's operations and leaves the
// program's busy state and reporting to them.
#pragma once

#include "core/DiagnosticLog.h"

namespace platform::richtext {

inline void txLog(const QString &procedure, const QString &message)
{
    core::DiagnosticLog::write(QStringLiteral("TxControl"), procedure, message);
}

}  // namespace platform::richtext

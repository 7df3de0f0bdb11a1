/*
 * Funnels failure reports through syErrLog, which counts each one, logs it and ends the busy state
 * unless a command holds it. A ReportWatch compares that shared count with the value it started
 * from.
 */
#include "core/ErrorReport.h"

#include "core/Busy.h"
#include "core/DiagnosticLog.h"

#include <cstdint>

namespace {

// Only grows, so watches can overlap without resetting each other.
std::uint64_t reportedFailures = 0;

}  // namespace

namespace Sys {

void syErrLog(const QString &object, const QString &procedure, bool statementLogged,
              const QString &description)
{
    Q_UNUSED(statementLogged);
    ++reportedFailures;
    core::DiagnosticLog::write(object, procedure, description);
    // A window's command keeps its busy state until it ends (CommandBusyScope).
    if (!busyHeldByCommand())
        syEvent(0);
}

void sySysErr(const QString &procedure, const QString &description, const QString &statement)
{
    core::ErrorReporter(QStringLiteral("Sys")).report(procedure, description, statement);
}

}  // namespace Sys

namespace core {

ReportWatch::ReportWatch() : m_start(reportedFailures) {}

bool ReportWatch::failed() const
{
    // Counts reports from any object: started at 3, now 4, gives true.
    return reportedFailures != m_start;
}

void ErrorReporter::report(const QString &procedure, const QString &description,
                           const QString &statement) const
{
    const bool logged = !statement.isEmpty();
    // Bypasses syErrLog, so statement and description make two log lines but one counted failure.
    if (logged)
        DiagnosticLog::write(m_object, procedure, QStringLiteral("statement: ") + statement);
    Sys::syErrLog(m_object, procedure, logged, description);
}

}  // namespace core

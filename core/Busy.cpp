/*
 * Switches the busy flag bBusy and passes it to the user-interface host. The scopes call syEvent
 * on entry and exit. They also keep counters, which clearing the flag leaves untouched.
 */
#include "core/Busy.h"

#include "core/DiagnosticLog.h"
#include "core/Sys.h"
#include "core/UiHost.h"

#include <exception>

namespace Sys {
namespace {

int commandsHoldingBusy = 0;
int operationsRunning = 0;
bool stopAsked = false;

void refresh()
{
    // Scope destructors get here through syEvent; an exception escaping a destructor would end the
    // program.
    try {
        uiHost().refreshBusy(bBusy);
    } catch (const std::exception &error) {
        // Reported straight to the log: the reporter itself refreshes and would loop.
        core::DiagnosticLog::write(QStringLiteral("Sys"), QStringLiteral("syEvent"),
                                   QString::fromUtf8(error.what()));
    }
}

}  // namespace

void syEvent(int code)
{
    switch (code) {
    case 0: bBusy = false; break;
    case 1: bBusy = true; break;
    case 2: bBusy = iEvtSv[0] != 0; break;
    case 3: iEvtSv[0] = bBusy ? -1 : 0; bBusy = true; break;
    case 4: bBusy = iEvtSv[1] != 0; break;
    case 5: iEvtSv[1] = bBusy ? -1 : 0; bBusy = true; break;
    default: break;
    }
    if (code < 5)
        refresh();
}

BusyScope::BusyScope()
{
    ++operationsRunning;
    syEvent(1);
}

BusyScope::~BusyScope()
{
    --operationsRunning;
    // With two scopes nested, the inner exit clears bBusy while operationsRunning goes from 2 to
    // 1, so operationRunning() still answers true.
    syEvent(0);
}

CommandBusyScope::CommandBusyScope()
{
    ++commandsHoldingBusy;
    ++operationsRunning;
    syEvent(1);
}

CommandBusyScope::~CommandBusyScope()
{
    --commandsHoldingBusy;
    --operationsRunning;
    syEvent(0);
}

bool busyHeldByCommand()
{
    return commandsHoldingBusy > 0;
}

NestedBusyScope::NestedBusyScope()
{
    ++operationsRunning;
    syEvent(5);
}

NestedBusyScope::~NestedBusyScope()
{
    --operationsRunning;
    syEvent(4);
}

bool operationRunning()
{
    return operationsRunning > 0;
}

void askOperationsToStop()
{
    // Stays set for the rest of the run, so operations started later see it too.
    stopAsked = true;
}

bool operationsAskedToStop()
{
    return stopAsked;
}

}  // namespace Sys

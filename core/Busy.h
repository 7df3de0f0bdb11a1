// The busy state: while it is set, event handlers, menu commands and panel clicks return at
// once, the pointer is the hourglass and the job panel is disabled.
#pragma once

namespace Sys {

// Codes: 0 idle; 1 busy; 3 saves the state in slot 0 and sets busy, 2 restores slot 0;
// 5 saves in slot 1 and sets busy, 4 restores slot 1. Codes below 5 refresh the pointer and
// the job panel; 5 does not, so a dialog can lay itself out without the pointer flickering.
void syEvent(int code);

// Busy for the lifetime of the scope (codes 1 and 0): leaving ends the busy state on every
// path, also an outer one, as code 0 does.
class BusyScope {
public:
    BusyScope();
    ~BusyScope();
    BusyScope(const BusyScope &) = delete;
    BusyScope &operator=(const BusyScope &) = delete;
};

// Busy for the lifetime of a window's command (codes 1 and 0), held against error reports: a
// failure reported inside the command leaves the busy state set, so that no other command starts
// while this one still runs. Everything else still acts on the state (a modal dialog clears it
// to take input). Leaving ends it on every path.
class CommandBusyScope {
public:
    CommandBusyScope();
    ~CommandBusyScope();
    CommandBusyScope(const CommandBusyScope &) = delete;
    CommandBusyScope &operator=(const CommandBusyScope &) = delete;
};

// True while a CommandBusyScope lives: the error reporter then leaves the busy state alone.
bool busyHeldByCommand();

// True while any of the scopes here lives: an operation is under way on the stack below the
// caller. Unlike the busy state, no dialog clears it.
bool operationRunning();

// The end of work asks every running operation to stop at its next safe point; an operation
// that can stop early reads it.
void askOperationsToStop();
bool operationsAskedToStop();

// Busy for the lifetime of the scope, restoring the state found on entry (codes 5 and 4):
// for an operation that may run inside another one.
class NestedBusyScope {
public:
    NestedBusyScope();
    ~NestedBusyScope();
    NestedBusyScope(const NestedBusyScope &) = delete;
    NestedBusyScope &operator=(const NestedBusyScope &) = delete;
};

}  // namespace Sys

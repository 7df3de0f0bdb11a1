// How a test waits: for a condition, never for a length of time. A wait fails only at a ceiling that
// no working program reaches, however busy the machine, and everything a test schedules is bound to
// the running test, so that a late callback never touches a finished one.
#pragma once

#include <QObject>

#include <chrono>
#include <functional>

class QWidget;

namespace testing_support {

// The longest any wait may last: a minute, three under the sanitizers.
std::chrono::milliseconds waitCeiling();

// Runs the event loop until the condition holds; false when the ceiling came first.
bool waitUntil(const std::function<bool()> &condition, std::chrono::milliseconds ceiling = waitCeiling());

// An object that lives exactly as long as the running test: use it as the context of every timer
// and queued call a test makes, so that ending the test, passed or failed, cancels them.
QObject *testScope();

// Runs the action once, on the first turn of the event loop that finds the window shown (a modal
// call the test makes next then waits in its own loop). A window that never shows, or that the
// action leaves open, fails the test at the ceiling and is hidden instead of hanging it.
void whenShown(std::function<QWidget *()> window, std::function<void(QWidget &)> action);

// The same for whatever modal dialog shows next.
void whenModalShown(std::function<void(QWidget &)> action);

// Ends and starts the test scope around every test; installed once by the tests' main.
void installTestScope();

}  // namespace testing_support

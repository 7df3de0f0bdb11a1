// One test of the running test program run again in a child process, for work that a hang or a
// crash must not take down with it: a hang shows as a child that never finishes, however long
// the machine takes over the work itself.
#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>

#include <chrono>

namespace testing_support {

struct ChildRun {
    bool finished = false;  // before the ceiling; a child still running then is killed
    int exitCode = -1;
    QByteArray output;  // its standard output; its errors go to the test's own
};

// Runs the tests matching `filter` with the test's environment and `extra` over it, waiting up to
// the ceiling (waitCeiling() times `ceilings`: a child doing much work gets more).
ChildRun runChildTest(const QString &filter, const QProcessEnvironment &extra, int ceilings = 1);

}  // namespace testing_support

/*
 * Starts the running executable again with a gtest filter, waits for it within a bound, and hands
 * back its exit code and standard output.
 */
#include "tests/support/ChildTest.h"

#include "tests/support/Waits.h"

#include <QCoreApplication>
#include <QProcess>

namespace testing_support {

ChildRun runChildTest(const QString &filter, const QProcessEnvironment &extra, int ceilings)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(extra);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + filter});
    ChildRun run;
    run.finished = child.waitForFinished(waitCeilingMs() * ceilings);
    // A child that could not start lands here too. The second wait collects a killed one before
    // `child` is destroyed.
    if (!run.finished) {
        child.kill();
        child.waitForFinished(waitCeilingMs());
    }
    run.exitCode = run.finished ? child.exitCode() : -1;
    run.output = child.readAllStandardOutput();
    return run;
}

}  // namespace testing_support

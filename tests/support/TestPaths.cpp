/*
 * Builds absolute paths from two folders named in an ini file that is found through the running
 * executable, and aborts the program when the wanted entry is missing or empty.
 */
#include "tests/support/TestPaths.h"

#include <QFileInfo>
#include <QSettings>

#include <cstdio>
#include <cstdlib>

namespace testing_support {

namespace {

// Test programs live one folder below the build folder (tests/, fuzz/, benchmarks/).
QString folder(const char *key)
{
    // canonicalPath resolves the link to the real program's folder, so /b/tests/prog reads
    // /b/tests/../test-paths.ini whatever the working directory is.
    static const QSettings paths(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath()
                                     + QStringLiteral("/../test-paths.ini"),
                                 QSettings::IniFormat);
    const QString value = paths.value(QLatin1String(key)).toString();
    if (value.isEmpty()) {
        std::fprintf(stderr, "test-paths.ini beside the test program's folder names no %s folder\n", key);
        std::abort();
    }
    return value + u'/';
}

}  // namespace

QString sourcePath(const QString &relative)
{
    return folder("source") + relative;
}

QString buildPath(const QString &relative)
{
    return folder("build") + relative;
}

}  // namespace testing_support

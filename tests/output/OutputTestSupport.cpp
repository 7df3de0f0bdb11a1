/*
 * Gives the output tests byte-exact file access and a way to run outside programs and collect what
 * they print. The CP932 decoder is built on the process runner, so it needs iconv on the PATH.
 * Failures come back as values (an empty array, false, -1, "(refused)"), and the calling test
 * decides what they mean.
 */
#include "tests/output/OutputTestSupport.h"

#include "tests/support/TestPaths.h"
#include "tests/support/Waits.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace output_test {

QString fixture(const QString &name)
{
    return testing_support::sourcePath(QStringLiteral("tests/fixtures/output/") + name);
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads the same as an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

int run(const QString &program, const QStringList &arguments, QByteArray *output, const QByteArray &input)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(testing_support::waitCeilingMs()))
        return -1;
    if (!input.isEmpty())
        process.write(input);
    // A filter such as iconv reads to the end of its input; without this close it would wait until
    // the ceiling.
    process.closeWriteChannel();
    if (!process.waitForFinished(testing_support::waitCeilingMs()))
        return -1;
    // Filled before the exit code is judged, so a program that failed still hands over its text.
    if (output)
        *output = process.readAllStandardOutput();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

bool have(const QString &program)
{
    return !QStandardPaths::findExecutable(program).isEmpty();
}

QString fromCp932(const QByteArray &bytes)
{
    QByteArray text;
    if (run(QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("CP932"), QStringLiteral("-t"), QStringLiteral("UTF-8")},
            &text, bytes)
        != 0)
        return QStringLiteral("(refused)");
    return QString::fromUtf8(text);
}

}  // namespace output_test

// What the output tests share: fixture files, files read as bytes, outside checkers.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace output_test {

QString fixture(const QString &name);
QByteArray readBytes(const QString &path);
bool writeBytes(const QString &path, const QByteArray &bytes);
// Runs a program with arguments; the exit code, -1 when it could not be run. output receives
// what it wrote to standard output.
int run(const QString &program, const QStringList &arguments, QByteArray *output = nullptr,
        const QByteArray &input = QByteArray());
// The program is on the PATH.
bool have(const QString &program);

}  // namespace output_test

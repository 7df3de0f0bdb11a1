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
// The text iconv reads from CP932 bytes; a byte sequence iconv refuses gives "(refused)".
QString fromCp932(const QByteArray &bytes);
// What the output windows' CP932 writers make of "〜", "−", "—" and "¥" (Windows' forms, as iconv
// reads them back), and the address that holds minus signs.
inline const QString kLookAlikes = QStringLiteral("〜−—¥ 1−2−3");
inline const QString kLookAlikesWritten = QStringLiteral("～－―\\ 1－2－3");

}  // namespace output_test

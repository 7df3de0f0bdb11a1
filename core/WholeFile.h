// Writing a file whole or not at all: the bytes go into a file of their own beside it,
// every byte checked (a full disk can take part of a write and then refuse the rest, which
// QSaveFile lets pass), and that file then takes the old one's name. A device takes the bytes
// as they come; it is never replaced.
#pragma once

#include <QByteArray>
#include <QString>

namespace core {

// False with the reason; the existing file is then as it was.
bool writeWholeFile(const QString &path, const QByteArray &bytes, QString &error);

}  // namespace core

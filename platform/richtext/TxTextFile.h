// Format 1, plain text. Read: a byte-order mark decides, else valid UTF-8, else CP932 (the
// Windows Japanese code page the old files use). Written: CP932 with CR LF line ends, or UTF-8
// with a byte-order mark when the text holds characters CP932 cannot.
#pragma once

#include <QByteArray>
#include <QString>

namespace platform::richtext::TxTextFile {

QString decode(const QByteArray &bytes);
QByteArray encode(const QString &text);

}  // namespace platform::richtext::TxTextFile

// The one way a picture is read from a file that a page, a document or the user names: only a
// regular file is read, and only within SizeBounds::picture. A device or a named pipe would
// never end (/dev/zero fills memory, a pipe blocks until someone writes), so neither is opened
// for reading at all.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace platform::wordfile::PictureFile {

// The file's bytes; nullopt with the reason when it is no regular file, is past the bound or
// cannot be read.
std::optional<QByteArray> read(const QString &path, QString *reason = nullptr);

// The same check for bytes that came some other way (a data: address): nullopt past the bound.
std::optional<QByteArray> bounded(QByteArray bytes, QString *reason = nullptr);

}  // namespace platform::wordfile::PictureFile

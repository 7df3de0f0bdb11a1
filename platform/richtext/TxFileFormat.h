// The file formats the control reads and writes through the codecs' document model, and the
// format code of a file by its extension as the editor's open, insert and save commands take it.
#pragma once

#include "platform/wordfile/Document.h"

#include <QByteArray>
#include <QString>

namespace platform::richtext::TxFileFormat {

// "txt" 1, "htm" and "html" 4, "rtf" 5, "doc" 9, "docx" 13, in any case; 0 for any other.
int ofPath(const QString &path);
// Rich text, Word 2007 and HTML (read only): formats that go through the model.
bool isModelFormat(int format);
// False, with the reason in the diagnostic log, when the bytes cannot be read; `folder` is where
// an HTML page's pictures lie.
bool readModel(int format, const QByteArray &bytes, const QString &folder, wordfile::Document &model);
// Empty for a format that is not written this way, or with the reason for a document past the
// format's bound.
QByteArray writeModel(int format, const wordfile::Document &model, QString *reason = nullptr);

}  // namespace platform::richtext::TxFileFormat

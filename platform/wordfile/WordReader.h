// Reads a Word 97-2003 file into the document model: the main text through the piece table
// (Unicode and 8-bit pieces, fast-saved files), character and paragraph properties from the
// formatted disk pages and the stylesheet, fonts, fields, tables and the sections' pages. Word 6
// and 95 files and encrypted files are refused with their reason; every offset and count comes
// from the file and is checked against its stream before it is used.
#pragma once

#include "platform/wordfile/Document.h"

#include <QByteArray>
#include <QString>

namespace platform::wordfile {

class WordReader {
public:
    // False with the reason when the bytes are not a readable Word 97-2003 file; the document
    // is left unchanged then.
    static bool read(const QByteArray &bytes, Document &document, QString *reason);
};

}  // namespace platform::wordfile

// Reads a Word 2007 package (.docx) into the document model: the body, the headers and footers
// of the first section that names them, character, paragraph, table and page properties,
// hyperlinks and field codes, and PNG and JPEG pictures. A package that is no zip, lacks its
// document part or unpacks past the bound is refused with its reason; footnotes, comments,
// deleted revisions and drawn objects are dropped with a line in the diagnostic log.
#pragma once

#include "platform/wordfile/Document.h"

#include <QByteArray>
#include <QString>

namespace platform::wordfile {

class DocxReader {
public:
    static constexpr int MaxDepth = 256;

    static bool read(const QByteArray &bytes, Document &document, QString *reason);
};

}  // namespace platform::wordfile

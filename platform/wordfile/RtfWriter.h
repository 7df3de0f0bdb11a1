// Writes the document model as rich text (.rtf): Unicode text as \u with a CP932 fallback for
// older readers, fonts with the Japanese charset where their names need it, character,
// paragraph and page properties, tables, headers and footers, hyperlink fields as the Word
// codec stores them and PNG and JPEG pictures. Pictures of other kinds are left out.
#pragma once

#include "platform/wordfile/Document.h"

#include <QByteArray>

namespace platform::wordfile {

class RtfWriter {
public:
    static QByteArray write(const Document &document);
};

}  // namespace platform::wordfile

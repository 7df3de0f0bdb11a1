// Reads rich text (.rtf) into the document model: Unicode and code-page text, fonts, colours,
// character, paragraph and page properties, tables, headers and footers, fields and PNG and
// JPEG pictures. Groups nest at most MaxDepth deep; a file cut short or nested deeper is refused
// with its reason. Footnotes and comments are dropped with a line in the diagnostic log.
#pragma once

#include "platform/wordfile/Document.h"

#include <QByteArray>
#include <QString>

namespace platform::wordfile {

class RtfReader {
public:
    static constexpr int MaxDepth = 256;

    // False with the reason when the bytes are not readable rich text; the document is left
    // unchanged then.
    static bool read(const QByteArray &bytes, Document &document, QString *reason);
};

}  // namespace platform::wordfile

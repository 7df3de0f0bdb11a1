// Writes the document model as a Word 97-2003 file: the text as one Unicode piece, character and
// paragraph properties in formatted disk pages, a stylesheet with the fixed styles, the font
// table with East Asian fonts (charset 128) and the first section's page. Only what the model
// holds is written; the file opens in Word, LibreOffice and the text extractors.
#pragma once

#include "platform/wordfile/Document.h"

#include <QByteArray>

#include <functional>

namespace platform::wordfile {

class WordWriter {
public:
    static QByteArray write(const Document &document);
    // The body's blocks as feedBody hands them over; document.body is not read.
    static QByteArray write(const Document &document, const std::function<void(BlockSink &)> &feedBody);
};

}  // namespace platform::wordfile

// Writes the document model as a Word 97-2003 file: the text as one Unicode piece, character and
// paragraph properties in formatted disk pages, a stylesheet with the fixed styles, the font
// table with East Asian fonts (charset 128) and the first section's page. Only what the model
// holds is written; the file opens in Word, LibreOffice and the text extractors. A document
// that needs a stream past SizeBounds::wordStream (most likely its pictures, which share one) is
// refused: the result is empty and *reason says why, as the reader would refuse the file.
#pragma once

#include "platform/wordfile/Document.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace platform::wordfile {

class WordWriter {
public:
    static QByteArray write(const Document &document);
    static QByteArray write(const Document &document, QString *reason);
    // The body's blocks as feedBody hands them over; document.body is not read.
    static QByteArray write(const Document &document, const std::function<void(BlockSink &)> &feedBody,
                            QString *reason = nullptr);
};

}  // namespace platform::wordfile

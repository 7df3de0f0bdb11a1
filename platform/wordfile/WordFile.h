// Format 9 of the editor: the document value as Word 97-2003 bytes, in memory. A load that
// fails answers false and writes its reason to the diagnostic log; the bytes are never changed.
#pragma once

#include "platform/wordfile/Document.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace platform::wordfile {

class WordFile {
public:
    static bool load(const QByteArray &bytes, Document &document, QString *reason = nullptr);
    // Empty, with the reason, for a document past the format's bound (see WordWriter).
    static QByteArray save(const Document &document, QString *reason = nullptr);
    // The same with the body's blocks handed over by feedBody instead of read from document.body.
    static QByteArray save(const Document &document, const std::function<void(BlockSink &)> &feedBody,
                           QString *reason = nullptr);
};

}  // namespace platform::wordfile

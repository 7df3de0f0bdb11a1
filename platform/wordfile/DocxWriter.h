// Writes the document model as a Word 2007 package (.docx): the body, headers and footers as
// WordprocessingML parts, PNG and JPEG pictures as media parts, type-1 fields as hyperlinks
// with a relationship and every other field as a field code. Pictures of other kinds are left
// out with a line in the diagnostic log. A document whose package would unpack past the reader's
// bound (ZipPackage) is refused: the result is empty and *reason says why.
#pragma once

#include "platform/wordfile/Document.h"

#include <QByteArray>
#include <QString>

namespace platform::wordfile {

class DocxWriter {
public:
    static QByteArray write(const Document &document);
    static QByteArray write(const Document &document, QString *reason);
};

}  // namespace platform::wordfile

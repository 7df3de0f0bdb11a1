// Format 4 on the way in: an HTML page through Qt's HTML reader into the document model, so that
// it reaches the engine like every other file. The character set comes from the byte-order
// mark or the page's meta element (UTF-8 when neither names one); a link becomes a link field,
// "#TG_…" and "#TP_…" targets tag and tooltip fields; pictures are read from beside the page.
#pragma once

#include "platform/wordfile/Document.h"

#include <QByteArray>
#include <QString>

namespace platform::richtext::TxHtmlImport {

QString decode(const QByteArray &bytes);
// `folder` is where the page lies: its relative picture names are resolved there. A picture
// that cannot be read (or is on the network) is left out with a line in the diagnostic log.
wordfile::Document read(const QByteArray &bytes, const QString &folder);

}  // namespace platform::richtext::TxHtmlImport

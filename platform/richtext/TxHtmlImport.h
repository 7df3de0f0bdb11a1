// Format 4 on the way in: an HTML page through Qt's HTML reader into the document model, so that
// it reaches the engine like every other file, its tables nested no deeper than the engine takes
// them. The character set comes from the byte-order mark or the page's meta element (UTF-8 when
// neither names one); a link becomes a link field, "#TG_…" and "#TP_…" targets tag and tooltip
// fields; pictures are read from beside the page, as files only through TxPictureSource.
#pragma once

#include "platform/wordfile/Document.h"

#include <QByteArray>
#include <QString>

#include <optional>

class QMimeData;

namespace platform::richtext::TxHtmlImport {

QString decode(const QByteArray &bytes);
// `folder` is where the page lies: its relative picture names are resolved there. A picture
// that cannot be read (or is on the network) is left out and named, with the reason, in the
// model's notCarried.
wordfile::Document read(const QByteArray &bytes, const QString &folder);
// The same for a page already decoded.
wordfile::Document readText(const QString &html, const QString &folder);
// Rich text another program put on the clipboard or dropped, in the forms Qt's editor takes
// (Markdown when offered first, Qt's rich text, HTML); nothing for plain text alone.
bool offersRichText(const QMimeData &data);
std::optional<wordfile::Document> readPasted(const QMimeData &data);

}  // namespace platform::richtext::TxHtmlImport

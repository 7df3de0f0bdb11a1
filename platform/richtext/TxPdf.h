// Format 12: the pages of a document as PDF, painted by the same page painter as printing and
// the page view, at the page size of the document (landscape when wider than high).
#pragma once

#include <QByteArray>

class QIODevice;

namespace platform::richtext {

class TxDocument;

namespace TxPdf {

bool write(const TxDocument &document, QIODevice &device);
QByteArray bytes(const TxDocument &document);

}  // namespace TxPdf

}  // namespace platform::richtext

// Format 9: the document as Word 97-2003 bytes, through the codec's document model. The stories'
// paragraphs, runs, tables (tables inside cells too) and marked fields, the header and footer
// stories, pictures and the page travel; font names stay as requested, the East Asian font is
// the second of a run's font families. Marked fields are hyperlink fields: type 1 as
// HYPERLINK "data", type 2 as HYPERLINK \l "data"; other fields of a file keep their result as
// text. Text frames and positioned pictures are Word frames before their anchor's paragraph
// (their anchor comes back at that paragraph's start); pictures keep the bytes they were read
// with, WMF and EMF ones are drawn through SVG, and one nothing draws shows as a frame of its size.
#pragma once

#include "platform/wordfile/Document.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class QTextCursor;

namespace platform::richtext {

class TxDocument;

namespace TxWordFormat {

// The stories, their objects and the page as the codec's model.
wordfile::Document toModel(const TxDocument &document);
// Empty, with the reason, for a document past the format's bound.
QByteArray save(const TxDocument &document, QString *reason = nullptr);
// Replaces the document's content, headers, footers, objects and page (view values stay);
// false, the document unchanged and the reason in the diagnostic log, when the bytes cannot be
// read. `notCarried` gets what reading left out or kept in another form, to be said.
bool load(TxDocument &document, const QByteArray &bytes, QStringList *notCarried = nullptr);
// Inserts the body of the bytes at the cursor (replacing its selection); the page stays.
bool insert(TxDocument &document, QTextCursor &cursor, const QByteArray &bytes, QStringList *notCarried = nullptr);
// The same for a model another codec read (rich text, Word 2007).
void load(TxDocument &document, const wordfile::Document &model);
bool insert(TxDocument &document, QTextCursor &cursor, const wordfile::Document &model);

}  // namespace TxWordFormat

}  // namespace platform::richtext

// Format 3: the whole document in a versioned binary form of our own, lossless (every story,
// object, field, table, page value and kept engine value), for snapshots and the clipboard.
// It lives in memory only and is never written to a file.
#pragma once

#include <QByteArray>
#include <QString>

class QTextCursor;

namespace platform::richtext {

class TxDocument;

namespace TxInternalFormat {

// Empty, with the reason, for a document that holds what the reader would refuse.
QByteArray save(const TxDocument &document, QString *reason = nullptr);
// Replaces the document; false (document unchanged) when the bytes are not this format or are
// cut short.
bool load(TxDocument &document, const QByteArray &bytes);
// Inserts the main text of the bytes at the cursor, with the objects it names; fields, tables
// and objects get fresh ids. False when the bytes are unreadable.
bool insert(TxDocument &document, QTextCursor &cursor, const QByteArray &bytes);
// The selection of a cursor as a document of its own (its objects included).
QByteArray saveSelection(const TxDocument &document, const QTextCursor &cursor);

}  // namespace TxInternalFormat

}  // namespace platform::richtext

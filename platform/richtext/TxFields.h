// Marked fields: runs of text that carry an id, a type, a data text and an edit attribute in
// their character format, kept as one unit (typing inside a field extends it) and enumerated
// in document order. A field without text is held by the document at a caret position.
// Field start and end answer character numbers from 1: start is the number of the first
// character, end that of the last, so the caret goes before a field at start - 1 and after it
// at end.
#pragma once

#include <QString>

#include <optional>
#include <vector>

class QTextCursor;
class QTextDocument;
class QTextCharFormat;

namespace platform::richtext {

class TxDocument;

struct TxField {
    int id = 0;
    int type = 0;
    QString data;
    int editAttribute = 0;
    int from = 0;  // caret position before the first character
    int to = 0;    // caret position after the last character
};

class TxFields {
public:
    TxFields(TxDocument &document, QTextDocument &story) : m_document(document), m_story(story) {}

    std::vector<TxField> all() const;
    std::optional<TxField> find(int id) const;
    // The field that holds the caret position (from <= p < to), or an empty field at p: its id,
    // or 0.
    int at(int position) const;
    // The field after `id` in document order (0: the first); 0 after the last.
    int next(int id) const;

    // Inserts a field with the text at the cursor (replacing its selection); answers its id.
    int insert(QTextCursor &cursor, const QString &text, int type = 0, const QString &data = {},
               int editAttribute = 0);
    bool setText(int id, const QString &text);
    bool setType(int id, int type);
    bool setData(int id, const QString &data);
    bool setEditAttribute(int id, int value);
    // Removes the field; with keepText its text stays as plain text.
    bool remove(int id, bool keepText);

    // Whether a character format belongs to a field, and the same format without the field.
    static bool isField(const QTextCharFormat &format);
    static QTextCharFormat withoutField(QTextCharFormat format);

private:
    bool setProperty(int id, int property, const QVariant &value);

    TxDocument &m_document;
    QTextDocument &m_story;
};

}  // namespace platform::richtext

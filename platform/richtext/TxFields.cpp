/*
 * Reads and edits the marked fields of one story. A field with text lives only in the formats of
 * its characters, so nothing stores its range: all() works it out from the story's fragments, and
 * find(), next() and the edits that need a range start from that scan. A field without text is an
 * entry in the document's emptyFields, placed by a cursor, and setText() moves a field between the
 * two forms under the same id. The positions in a TxField are a snapshot and hold only until the
 * story is edited.
 */
#include "platform/richtext/TxFields.h"

#include "platform/richtext/TxDocument.h"
#include "platform/richtext/TxTypes.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace platform::richtext {

namespace {

constexpr int kFieldProperties[] = {prop::FieldId, prop::FieldType, prop::FieldData, prop::FieldEditAttribute};

// The list serves every story of the document, so an entry counts only when its story matches as
// well as its id.
std::vector<TxDocument::EmptyField>::iterator findEmpty(TxDocument &document, const QTextDocument &story, int id)
{
    return std::find_if(document.emptyFields.begin(), document.emptyFields.end(),
                        [&](const TxDocument::EmptyField &e) { return e.id == id && e.story == &story; });
}

}  // namespace

bool TxFields::isField(const QTextCharFormat &format)
{
    // A missing property reads as 0, which can stand for "no field" because ids are never 0.
    return format.intProperty(prop::FieldId) != 0;
}

QTextCharFormat TxFields::withoutField(QTextCharFormat format)
{
    // Only the field's own properties go. Font, colour and the like stay, so text given the result
    // looks like its surroundings without belonging to a field.
    for (int property : kFieldProperties)
        format.clearProperty(property);
    return format;
}

std::vector<TxField> TxFields::all() const
{
    std::vector<TxField> fields;
    // A fragment is a run of characters of one format within one paragraph, so a field with one
    // bold word in it arrives in several fragments that have to be joined.
    for (QTextBlock block = m_story.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            const int id = format.intProperty(prop::FieldId);
            if (!id)
                continue;
            const int from = fragment.position();
            const int to = from + fragment.length();
            // A field that goes on in the next fragment (or over a paragraph end) is one run.
            if (!fields.empty() && fields.back().id == id && fields.back().to >= from - 1) {
                // A paragraph end takes one position and belongs to no fragment, hence the
                // tolerance of one. A field whose first part is 3 to 8 goes on at 9 in the next
                // paragraph: 8 >= 9 - 1 holds, and the run grows over the paragraph end. Type,
                // data and edit attribute stay those of the first fragment.
                fields.back().to = to;
                continue;
            }
            fields.push_back({id, format.intProperty(prop::FieldType), format.stringProperty(prop::FieldData),
                              format.intProperty(prop::FieldEditAttribute), from, to});
        }
    }
    for (const TxDocument::EmptyField &empty : m_document.emptyFields) {
        if (empty.story == &m_story) {
            // The anchor has moved with the edits since the field was made, so its present
            // position is read. Equal from and to mark a field without text.
            const int at = empty.anchor.position();
            fields.push_back({empty.id, empty.type, empty.data, empty.editAttribute, at, at});
        }
    }
    // The empty fields were appended after the others and are sorted in here. Being stable, the
    // sort keeps a field with text before an empty one that starts at the same position, and empty
    // fields at one position in their list order.
    std::stable_sort(fields.begin(), fields.end(),
                     [](const TxField &a, const TxField &b) { return a.from < b.from; });
    return fields;
}

std::optional<TxField> TxFields::find(int id) const
{
    for (const TxField &field : all())
        if (field.id == id)
            return field;
    return std::nullopt;
}

namespace {

// The field id of the character at the position (0 for none, or for a paragraph end).
int fieldIdAt(const QTextDocument &story, int position)
{
    const QTextBlock block = story.findBlock(position);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (position >= fragment.position() && position < fragment.position() + fragment.length())
            return fragment.charFormat().intProperty(prop::FieldId);
    }
    return 0;
}

}  // namespace

// Only the characters around the position decide, as all() joins a field's runs, so that the
// key handling asks it at the same cost in a long story.
int TxFields::at(int position) const
{
    // The character after the caret decides: for a field from 3 to 8, caret 3 is inside and caret
    // 8 is not.
    if (const int id = fieldIdAt(m_story, position))
        return id;
    if (position > 0) {
        // A caret before a paragraph end finds no fragment there. It is inside a field when the
        // characters on both sides of that end carry the same id, which matches the joining in
        // all().
        const int before = fieldIdAt(m_story, position - 1);
        if (before && before == fieldIdAt(m_story, position + 1))
            return before;
    }
    for (const TxDocument::EmptyField &empty : m_document.emptyFields)
        if (empty.story == &m_story && empty.anchor.position() == position)
            return empty.id;
    return 0;
}

int TxFields::next(int id) const
{
    const std::vector<TxField> fields = all();
    if (fields.empty())
        return 0;
    if (id == 0)
        return fields.front().id;
    const auto it = std::find_if(fields.begin(), fields.end(), [id](const TxField &f) { return f.id == id; });
    // An id that is not in this story gets the same answer as the last field.
    if (it == fields.end() || std::next(it) == fields.end())
        return 0;
    return std::next(it)->id;
}

int TxFields::insert(QTextCursor &cursor, const QString &text, int type, const QString &data, int editAttribute)
{
    const int id = m_document.nextId();
    // The edit block makes removing the selection and inserting the text one step for undo.
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    if (text.isEmpty()) {
        // The entry needs a cursor of its own, as the caller's moves on. The selection is already
        // gone, so the position is where it began.
        QTextCursor anchor(&m_story);
        anchor.setPosition(cursor.position());
        m_document.emptyFields.push_back({&m_story, id, type, data, editAttribute, anchor});
    } else {
        // The format at the cursor may be that of a neighbouring field, whose properties must not
        // pass to the new one.
        QTextCharFormat format = withoutField(cursor.charFormat());
        format.setProperty(prop::FieldId, id);
        format.setProperty(prop::FieldType, type);
        format.setProperty(prop::FieldData, data);
        format.setProperty(prop::FieldEditAttribute, editAttribute);
        cursor.insertText(text, format);
    }
    cursor.endEditBlock();
    return id;
}

bool TxFields::setText(int id, const QString &text)
{
    // This is a copy, so type, data and positions outlast the erasing and removing below.
    const std::optional<TxField> field = find(id);
    if (!field)
        return false;
    auto &empties = m_document.emptyFields;
    const auto empty = findEmpty(m_document, m_story, id);
    QTextCursor cursor(&m_story);
    cursor.beginEditBlock();
    QTextCharFormat format;
    if (empty != empties.end()) {
        cursor.setPosition(field->from);
        // An empty field has no character to take its looks from, so those at the caret serve,
        // less any field found there.
        format = withoutField(cursor.charFormat());
        empties.erase(empty);
    } else {
        // charFormat() describes the character before the cursor, so with the field at 3 the
        // cursor must stand at 4 to read its first character.
        cursor.setPosition(field->from + 1);
        format = cursor.charFormat();  // the field's own format, looks included
        cursor.setPosition(field->from);
        cursor.setPosition(field->to, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    if (text.isEmpty()) {
        QTextCursor anchor(&m_story);
        // The removed text lay behind this position, so it still holds.
        anchor.setPosition(field->from);
        empties.push_back({&m_story, id, field->type, field->data, field->editAttribute, anchor});
    } else {
        format.setProperty(prop::FieldId, id);
        format.setProperty(prop::FieldType, field->type);
        format.setProperty(prop::FieldData, field->data);
        format.setProperty(prop::FieldEditAttribute, field->editAttribute);
        cursor.insertText(text, format);
    }
    cursor.endEditBlock();
    return true;
}

bool TxFields::setProperty(int id, int property, const QVariant &value)
{
    if (const auto empty = findEmpty(m_document, m_story, id); empty != m_document.emptyFields.end()) {
        // The three setters below are the only callers, so the last branch can only mean the edit
        // attribute.
        if (property == prop::FieldType)
            empty->type = value.toInt();
        else if (property == prop::FieldData)
            empty->data = value.toString();
        else
            empty->editAttribute = value.toInt();
        return true;
    }
    const std::optional<TxField> field = find(id);
    if (!field)
        return false;
    QTextCursor cursor(&m_story);
    cursor.setPosition(field->from);
    cursor.setPosition(field->to, QTextCursor::KeepAnchor);
    QTextCharFormat change;
    change.setProperty(property, value);
    // Merging changes this one property in each fragment of the range and leaves differing looks
    // within the field alone.
    cursor.mergeCharFormat(change);
    return true;
}

bool TxFields::setType(int id, int type) { return setProperty(id, prop::FieldType, type); }
bool TxFields::setData(int id, const QString &data) { return setProperty(id, prop::FieldData, data); }
bool TxFields::setEditAttribute(int id, int value) { return setProperty(id, prop::FieldEditAttribute, value); }

bool TxFields::remove(int id, bool keepText)
{
    if (const auto empty = findEmpty(m_document, m_story, id); empty != m_document.emptyFields.end()) {
        m_document.emptyFields.erase(empty);
        return true;
    }
    const std::optional<TxField> field = find(id);
    if (!field)
        return false;
    QTextCursor cursor(&m_story);
    cursor.setPosition(field->from);
    cursor.setPosition(field->to, QTextCursor::KeepAnchor);
    if (!keepText) {
        cursor.removeSelectedText();
        return true;
    }
    // Clearing properties needs each fragment's own format rewritten without them.
    cursor.beginEditBlock();
    // Merging cannot take a property away, so each character is selected, its format read,
    // stripped and set again. The next position comes from the cursor, not from adding 1, because
    // NextCharacter passes a surrogate pair in one move.
    for (int pos = field->from; pos < field->to;) {
        QTextCursor piece(&m_story);
        piece.setPosition(pos);
        piece.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
        piece.setCharFormat(withoutField(piece.charFormat()));
        pos = piece.position();
    }
    cursor.endEditBlock();
    return true;
}

}  // namespace platform::richtext

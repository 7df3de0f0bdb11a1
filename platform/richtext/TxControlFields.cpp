// Marked fields of the current story (identifiers 145, 40, 43, 73, 74, 144, 142, 124, 125,
// 95, 96). The current field is the one last made current, inserted or clicked.
#include "platform/richtext/TxControl.h"

#include "platform/richtext/TxFields.h"
#include "platform/richtext/TxStoryText.h"
#include "platform/richtext/TxTextEdit.h"

#include <QTextCursor>

namespace platform::richtext {

// The position is looked up in the story being edited; 0 means the caret is in no field.
int TxControl::fieldAtCaret() const
{
    return TxFields(*m_document, *currentStory()).at(textCursor().position());
}

// An id that the current story does not have is refused, and the earlier current field stays.
bool TxControl::setCurrentField(int id)
{
    if (!TxFields(*m_document, *currentStory()).find(id))
        return false;
    m_currentField = id;
    return true;
}

QString TxControl::fieldText() const
{
    const auto field = TxFields(*m_document, *currentStory()).find(m_currentField);
    if (!field)
        return {};
    // In the control's text form: an object is character 1, a line break character 11.
    return storyText(*currentStory()).mid(field->from, field->to - field->from);
}

bool TxControl::setFieldText(const QString &text)
{
    if (!TxFields(*m_document, *currentStory()).setText(m_currentField, text))
        return false;
    emit fieldChanged(m_currentField);
    return true;
}

// Positions are given counting from 1, with 0 for no current field. A field with from 4 and to 9
// starts at 5.
int TxControl::fieldStart() const
{
    const auto field = TxFields(*m_document, *currentStory()).find(m_currentField);
    return field ? field->from + 1 : 0;
}

// to is the position after the last character counting from 0, which equals the last character's
// number counting from 1: from 4 and to 9 give start 5 and end 9, five characters.
int TxControl::fieldEnd() const
{
    const auto field = TxFields(*m_document, *currentStory()).find(m_currentField);
    return field ? field->to : 0;
}

int TxControl::fieldType() const
{
    const auto field = TxFields(*m_document, *currentStory()).find(m_currentField);
    return field ? field->type : 0;
}

bool TxControl::setFieldType(int type)
{
    return TxFields(*m_document, *currentStory()).setType(m_currentField, type);
}

QString TxControl::fieldData() const
{
    const auto field = TxFields(*m_document, *currentStory()).find(m_currentField);
    return field ? field->data : QString();
}

bool TxControl::setFieldData(const QString &value)
{
    return TxFields(*m_document, *currentStory()).setData(m_currentField, value);
}

int TxControl::fieldEditAttribute() const
{
    const auto field = TxFields(*m_document, *currentStory()).find(m_currentField);
    return field ? field->editAttribute : 0;
}

bool TxControl::setFieldEditAttribute(int value)
{
    return TxFields(*m_document, *currentStory()).setEditAttribute(m_currentField, value);
}

int TxControl::nextField(int id) const
{
    return TxFields(*m_document, *currentStory()).next(id);
}

// Refused while the editor is read-only. The new field becomes the current one before fieldCreated
// goes out, so a receiver can already query it.
bool TxControl::insertField(const QString &text)
{
    if (m_edit->isReadOnly())
        return false;
    QTextCursor cursor = textCursor();
    m_currentField = TxFields(*m_document, *currentStory()).insert(cursor, text);
    setCursor(cursor);
    emit fieldCreated(m_currentField);
    return true;
}

bool TxControl::removeField(bool keepText)
{
    // The id is kept because m_currentField is reset before the signal; receivers of fieldDeleted
    // find no current field and learn the id from the argument.
    const int id = m_currentField;
    if (!id || !TxFields(*m_document, *currentStory()).remove(id, keepText))
        return false;
    m_currentField = 0;
    emit fieldDeleted(id);
    return true;
}

}  // namespace platform::richtext

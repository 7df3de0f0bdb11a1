// Selection, caret place, find, clipboard and undo (identifiers 31, 30, 32, 136, 130, 90,
// 151, 152, 68, 69, 87, 88).
#include "platform/richtext/TxControl.h"

#include "platform/richtext/TxFields.h"
#include "platform/richtext/TxPageLayout.h"
#include "platform/richtext/TxStoryText.h"
#include "platform/richtext/TxTextEdit.h"
#include "platform/richtext/TxTypes.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextTable>

namespace platform::richtext {

int TxControl::selStart() const
{
    return textCursor().selectionStart();
}

// Moves the caret and drops any selection. Positions outside the story are clamped to its ends.
void TxControl::setSelStart(int position)
{
    QTextCursor cursor = textCursor();
    cursor.setPosition(std::clamp(position, 0, storyEnd(*currentStory())));
    setCursor(cursor);
}

int TxControl::selLength() const
{
    const QTextCursor cursor = textCursor();
    return cursor.selectionEnd() - cursor.selectionStart();
}

// Keeps the start of the selection and moves its end. A negative length selects up to the end of
// the story, and a length that is too large stops there.
void TxControl::setSelLength(int length)
{
    QTextCursor cursor = textCursor();
    const int start = cursor.selectionStart();
    const int storyLast = storyEnd(*currentStory());
    int end = length < 0 ? storyLast : std::min(storyLast, start + length);
    cursor.setPosition(start);
    // A selection that would take a cell's text and only the boundary after it (the editor's
    // cell selection) ends with the cell: crossing into the next cell or out of the table
    // would make Qt select cells or the whole table.
    if (QTextTable *table = cursor.currentTable()) {
        const QTextTableCell cell = table->cellAt(cursor);
        // For a cell whose last position is 14, start 10 and length 5 give an end of 15, which is
        // pulled back to 14. A longer selection is left as asked.
        if (end == cell.lastPosition() + 1)
            end = cell.lastPosition();
    }
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    setCursor(cursor);
}

QString TxControl::selText() const
{
    const QTextCursor cursor = textCursor();
    // Cursor positions are used as indexes into the string, so storyText must keep one character
    // for each position of the story.
    QString text = storyText(*currentStory()).mid(cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart());
    return text;
}

// Replaces the selection, or inserts at the caret, and leaves the caret behind the new text. A CR
// LF pair is reduced to one LF first, so that it makes one paragraph break and not two.
void TxControl::setSelText(const QString &text)
{
    QTextCursor cursor = textCursor();
    QString qtText = text;
    qtText.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    qtText.replace(QChar(kLineBreak), QChar(kQtLine));
    QTextCharFormat format = cursor.charFormat();
    // At a caret just behind a field, charFormat still reports the field's last character. When
    // the position itself lies in no field, the field's marks are taken off so that the new text
    // does not become part of it.
    if (!cursor.hasSelection() && TxFields::isField(format) &&
        TxFields(*m_document, *currentStory()).at(cursor.position()) == 0)
        format = TxFields::withoutField(format);
    cursor.beginEditBlock();
    cursor.insertText(qtText, format);
    cursor.endEditBlock();
    setCursor(cursor);
}

// Lines count from 1 over the whole story, columns from 0 within the line. The page is found only
// on request and only for the main text, since it may need pages laid out up to the caret.
TxCaretPlace TxControl::caretPlace(bool withPage) const
{
    const QTextCursor cursor = textCursor();
    TxCaretPlace place;
    QTextDocument *story = currentStory();
    int lines = 0;
    // Wrapped lines count separately, and a paragraph not laid out yet counts as one. With
    // paragraphs of 3 and 0 lines before it, a caret in the second line of its own paragraph gets
    // 4 + 1 + 1 = 6.
    for (QTextBlock block = story->begin(); block.isValid() && block != cursor.block(); block = block.next())
        lines += std::max(1, block.layout() ? block.layout()->lineCount() : 1);
    const QTextLayout *layout = cursor.block().layout();
    const int inBlock = cursor.position() - cursor.block().position();
    if (layout && layout->lineCount() > 0) {
        const QTextLine line = layout->lineForTextPosition(inBlock);
        place.line = lines + (line.isValid() ? line.lineNumber() : 0) + 1;
        place.column = line.isValid() ? inBlock - line.textStart() : inBlock;
    } else {
        place.line = lines + 1;
        place.column = inBlock;
    }
    if (withPage && story == m_document->mainStory()) {
        place.page = pages(cursor.position()).pageOfPosition(cursor.position());
    }
    return place;
}

// Option bit 1 searches backward and bit 4 respects case, so 5 does both; other bits are ignored.
// A match is selected and its start returned; without one the result is -1 and the selection
// stays.
int TxControl::find(const QString &text, int start, int options)
{
    if (text.isEmpty())
        return -1;
    QTextDocument::FindFlags flags;
    if (options & 1)
        flags |= QTextDocument::FindBackward;
    if (options & 4)
        flags |= QTextDocument::FindCaseSensitively;
    const QTextCursor current = textCursor();
    int from = 0;
    // A negative start goes on from the selection, on the side facing the search direction, so
    // repeated calls do not find the same match again. Searching backward, a start of 0 means the
    // end of the story.
    if (start < 0)
        from = (options & 1) ? current.selectionStart() : current.selectionEnd();
    else if (options & 1)
        from = std::min(start == 0 ? storyEnd(*currentStory()) : start, storyEnd(*currentStory()));
    else
        from = std::min(start, storyEnd(*currentStory()));
    const QTextCursor found = currentStory()->find(text, from, flags);
    if (found.isNull())
        return -1;
    setCursor(found);
    return found.selectionStart();
}

// Actions are 1 cut, 2 copy, 3 paste and 4 delete without using the clipboard. Copying is the one
// that also works in a read-only editor. False means that nothing was done.
bool TxControl::clipboard(int action)
{
    switch (action) {
    case 1:
        if (!canCopy() || m_edit->isReadOnly())
            return false;
        m_edit->cut();
        return true;
    case 2:
        if (!canCopy())
            return false;
        m_edit->copy();
        return true;
    case 3:
        if (!canPaste())
            return false;
        m_edit->paste();
        return true;
    case 4: {
        QTextCursor cursor = textCursor();
        if (!cursor.hasSelection() || m_edit->isReadOnly())
            return false;
        cursor.removeSelectedText();
        setCursor(cursor);
        return true;
    }
    default: return false;
    }
}

bool TxControl::canCopy() const { return textCursor().hasSelection(); }
bool TxControl::canPaste() const { return !m_edit->isReadOnly() && m_edit->canPaste(); }
// Each story is a QTextDocument with its own undo history, so the answer can change when the
// editor moves to a header or frame.
bool TxControl::canUndo() const { return currentStory()->isUndoAvailable(); }
bool TxControl::canRedo() const { return currentStory()->isRedoAvailable(); }
void TxControl::undo() { m_edit->undo(); }
void TxControl::redo() { m_edit->redo(); }

}  // namespace platform::richtext

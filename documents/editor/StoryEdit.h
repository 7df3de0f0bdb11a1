// Several changes of the current story as one edit: the story lays out once at the end, and
// undo takes them back at once.
#pragma once

#include <QTextCursor>

class QTextDocument;

namespace documents {

class StoryEdit {
public:
    explicit StoryEdit(QTextDocument *story) : m_cursor(story) { m_cursor.beginEditBlock(); }
    ~StoryEdit() { m_cursor.endEditBlock(); }
    StoryEdit(const StoryEdit &) = delete;
    StoryEdit &operator=(const StoryEdit &) = delete;

private:
    QTextCursor m_cursor;
};

}  // namespace documents

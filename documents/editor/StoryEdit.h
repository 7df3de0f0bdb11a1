// Several changes of the control's current story as one edit: the story lays out once at the
// end, undo takes them back at once, and the bars hear of them once.
#pragma once

#include "platform/richtext/TxControl.h"

#include <QTextCursor>

namespace documents {

class StoryEdit {
public:
    explicit StoryEdit(platform::richtext::TxControl &control) : m_control(control), m_cursor(control.currentStory())
    {
        m_control.holdStatus();
        m_cursor.beginEditBlock();
    }
    ~StoryEdit()
    {
        m_cursor.endEditBlock();
        m_control.releaseStatus();
    }
    StoryEdit(const StoryEdit &) = delete;
    StoryEdit &operator=(const StoryEdit &) = delete;

private:
    platform::richtext::TxControl &m_control;
    QTextCursor m_cursor;
};

}  // namespace documents

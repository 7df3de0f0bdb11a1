// The story text as the editor reads it (text, identifier 15): one character per caret
// position, so that the character at index p is the one after position p. Paragraph ends read
// 10, line breaks 11, page breaks 12, objects 1, and the start of a table, each boundary
// between its cells and its end read 7. Text length therefore equals the last position.
#pragma once

#include <QString>

#include <vector>

class QTextDocument;

namespace platform::richtext {

QString storyText(const QTextDocument &story);
// The same mapping for one piece of Qt's raw text.
QString toStoryChars(QString raw);
// The last caret position of the story (its text length).
int storyEnd(const QTextDocument &story);

// The object characters of a story in text order: the caret position before each, and the
// id of the object it stands for (0 for one that names none).
struct ObjectAnchor {
    int position = 0;
    int objectId = 0;
};
std::vector<ObjectAnchor> objectAnchors(const QTextDocument &story);

}  // namespace platform::richtext

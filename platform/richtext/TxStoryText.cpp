/*
 * Maps Qt's raw story text to the editor's characters and finds the objects in it. Each
 * replacement is one character for one, so an index in the text stays a caret position.
 */
#include "platform/richtext/TxStoryText.h"

#include "platform/richtext/TxTypes.h"

#include <QTextCursor>
#include <QTextDocument>

namespace platform::richtext {

QString toStoryChars(QString raw)
{
    for (QChar &ch : raw) {
        switch (ch.unicode()) {
        case kQtParagraph: ch = QChar(kParagraphEnd); break;
        case kQtLine: ch = QChar(kLineBreak); break;
        case kQtObject: ch = QChar(kObjectChar); break;
        case kQtBeginFrame:
        case kQtEndFrame: ch = QChar(kCellMark); break;
        default: break;
        }
    }
    return raw;
}

QString storyText(const QTextDocument &story)
{
    return toStoryChars(story.toRawText());
}

int storyEnd(const QTextDocument &story)
{
    // Qt counts the closing paragraph end too: "abc" has 4 characters, and its last caret position
    // is 3.
    return story.characterCount() - 1;
}

std::vector<ObjectAnchor> objectAnchors(const QTextDocument &story)
{
    std::vector<ObjectAnchor> anchors;
    const QString raw = story.toRawText();
    for (qsizetype i = raw.indexOf(QChar(kQtObject)); i >= 0; i = raw.indexOf(QChar(kQtObject), i + 1)) {
        QTextCursor cursor(const_cast<QTextDocument *>(&story));
        // charFormat() describes the character before the cursor, so the cursor goes just behind
        // the object to read its id.
        cursor.setPosition(int(i) + 1);
        anchors.push_back({int(i), cursor.charFormat().intProperty(prop::ObjectId)});
    }
    return anchors;
}

}  // namespace platform::richtext

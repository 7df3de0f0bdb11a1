#include "platform/richtext/TxStoryText.h"

#include "platform/richtext/TxTypes.h"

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
    return story.characterCount() - 1;
}

}  // namespace platform::richtext

#include "slip/ComposingLineEdit.h"

#include "platform/slipgrid/KeyMap.h"

#include <QHash>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionFrame>

namespace slip {

int ComposingLineEdit::keyCodeOf(int qtKey)
{
    // Keys the desktop's own table does not name but the key tables of the slip parts do.
    static const QHash<int, int> extra{{Qt::Key_Henkan, 28}, {Qt::Key_Muhenkan, 29}, {Qt::Key_Pause, 19},
                                       {Qt::Key_Print, 44},  {Qt::Key_ScrollLock, 145}};
    if (const int code = platform::slipgrid::virtualKeyOf(Qt::Key(qtKey)))
        return code;
    return extra.value(qtKey, 0);
}

void ComposingLineEdit::showText(const QString &text)
{
    if (text == this->text())
        return;
    if (!isVisible() || !updatesEnabled()) {
        setText(text);
        return;
    }
    // The box's paint clips the text to its contents rectangle; outside it only the frame
    // and the background are drawn, which the text does not change.
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    const QRect textArea = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
    setAttribute(Qt::WA_UpdatesDisabled, true);
    setText(text);
    setAttribute(Qt::WA_UpdatesDisabled, false);
    update(textArea);
}

void ComposingLineEdit::keyPressEvent(QKeyEvent *event)
{
    bool consumed = false;
    emit keyPressed(keyCodeOf(event->key()), consumed);
    if (consumed) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void ComposingLineEdit::keyReleaseEvent(QKeyEvent *event)
{
    QLineEdit::keyReleaseEvent(event);
    if (!event->isAutoRepeat())
        emit keyReleased(keyCodeOf(event->key()));
}

void ComposingLineEdit::inputMethodEvent(QInputMethodEvent *event)
{
    const QString preedit = event->preeditString();
    const QString commit = event->commitString();
    QLineEdit::inputMethodEvent(event);
    emit composed(preedit, commit);
}

bool ComposingLineEdit::focusNextPrevChild(bool next)
{
    return m_tabIsKey ? false : QLineEdit::focusNextPrevChild(next);
}


void ComposingLineEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    emit focusLost();
}

}  // namespace slip

#include "platform/richtext/TxStatusBar.h"

#include "platform/richtext/TxControl.h"

namespace platform::richtext {

TxStatusBar::TxStatusBar(QWidget *parent) : QLabel(parent)
{
    setMargin(2);
    // Typing sends a notice per key; the bar follows once the caret rests.
    m_pending.setSingleShot(true);
    m_pending.setInterval(150);
    connect(&m_pending, &QTimer::timeout, this, &TxStatusBar::refresh);
}

void TxStatusBar::showEvent(QShowEvent *event)
{
    QLabel::showEvent(event);
    refresh();
}

void TxStatusBar::attach(TxControl *control)
{
    if (m_control)
        disconnect(m_control, nullptr, this, nullptr);
    m_control = control;
    m_waitingForPages = false;
    if (control) {
        connect(control, &TxControl::statusChanged, this, [this] { m_pending.start(); });
        connect(control, &TxControl::pagesLaidOut, this, [this] {
            if (m_waitingForPages)
                refresh();
        });
    }
    refresh();
}

void TxStatusBar::refresh()
{
    // The page needs the document laid out in pages as far as the caret: only for a bar that
    // shows it, and in slices between events; the bar follows once they are done.
    m_waitingForPages = false;
    if (!m_control || !isVisible())
        return;
    const bool inMainStory = m_control->currentStory() == m_control->document().mainStory();
    m_waitingForPages = inMainStory && !m_control->pagesReady(m_control->textCursor().position());
    if (m_waitingForPages)
        return;
    const TxCaretPlace place = m_control->caretPlace();
    QString story = QStringLiteral("本文");
    if (const int kind = m_control->editedHeaderFooter())
        story = kind <= 2 ? QStringLiteral("ヘッダー") : QStringLiteral("フッター");
    else if (m_control->currentFrame())
        story = QStringLiteral("テキスト枠");
    setText(QStringLiteral("%1 ページ  %2 行  %3 桁   %4   %5%")
                .arg(place.page)
                .arg(place.line)
                .arg(place.column + 1)
                .arg(story)
                .arg(m_control->zoom()));
}

}  // namespace platform::richtext

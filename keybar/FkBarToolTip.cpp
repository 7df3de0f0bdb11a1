/*
 * Shows one tip label for the current tool after a delay. setTool sets rectangle and text,
 * relayMouseMove starts the timer, and showIfStillInside places the label when it fires. A mouse
 * button suppresses the tip until setTool brings a different rectangle or text.
 */
#include "keybar/FkBarToolTip.h"

#include <QCursor>
#include <QLabel>

namespace keybar {

FkBarToolTip::FkBarToolTip(QWidget *owner) : QObject(owner), m_owner(owner), m_tip(new QLabel(owner, Qt::ToolTip))
{
    m_tip->setForegroundRole(QPalette::ToolTipText);
    m_tip->setBackgroundRole(QPalette::ToolTipBase);
    m_tip->setAutoFillBackground(true);
    m_tip->setFrameShape(QFrame::Box);
    m_tip->setMargin(2);
    m_delay.setSingleShot(true);
    m_delay.setInterval(initialDelay);
    connect(&m_delay, &QTimer::timeout, this, &FkBarToolTip::showIfStillInside);
}

void FkBarToolTip::setActive(bool active)
{
    m_active = active;
    if (!active)
        hide();
}

void FkBarToolTip::setTool(const FkRect &rect, const QString &text, const QFont &font)
{
    // The same tool again keeps the running delay and the suppression; a change of font alone is
    // not taken over.
    if (rect == m_rect && text == m_tip->text())
        return;
    hide();
    m_rect = rect;
    m_suppressed = false;
    m_tip->setText(text);
    m_tip->setFont(font);
}

void FkBarToolTip::relayMouseMove(QPoint at)
{
    if (!m_active || m_suppressed || m_tip->text().isEmpty() || m_tip->isVisible())
        return;
    // Each move restarts the timer, so the delay counts from the last one.
    if (m_rect.contains(at))
        m_delay.start();
    else
        hide();
}

void FkBarToolTip::relayButton()
{
    hide();
    m_suppressed = true;
}

void FkBarToolTip::hide()
{
    m_delay.stop();
    m_tip->hide();
}

void FkBarToolTip::showIfStillInside()
{
    // The pointer may have left without a relayed move, so its real position is checked again.
    if (!m_active || !m_rect.contains(m_owner->mapFromGlobal(QCursor::pos())))
        return;
    m_tip->adjustSize();
    const QPoint below((m_rect.left + m_rect.right - m_tip->width()) / 2, m_rect.bottom);
    m_tip->move(m_owner->mapToGlobal(below));
    m_tip->show();
}

}  // namespace keybar

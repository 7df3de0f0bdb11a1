/*
 * Turns arrow clicks and the buddy's Up and Down keys into the same `step`, which announces the
 * move and then carries it out. The buddy's text serves as input as well as display: `position`
 * prefers a valid number typed there over the stored one. The range should be set before the first
 * step, as both ends start at 0.
 */
#include "keybar/pages/FkUpDown.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include <algorithm>

namespace keybar {

using namespace Qt::StringLiterals;

FkUpDown::FkUpDown(QWidget *buddy, QWidget *parent) : QWidget(parent), m_buddy(buddy)
{
    auto *down = new QToolButton(this);
    down->setObjectName(u"down"_s);
    down->setArrowType(Qt::LeftArrow);
    auto *up = new QToolButton(this);
    up->setObjectName(u"up"_s);
    up->setArrowType(Qt::RightArrow);
    for (QToolButton *arrow : {down, up}) {
        arrow->setAutoRepeat(true);
        // The focus stays in the buddy while an arrow is clicked.
        arrow->setFocusPolicy(Qt::NoFocus);
    }
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins({});
    layout->setSpacing(0);
    layout->addWidget(down);
    layout->addWidget(up);
    connect(down, &QToolButton::clicked, this, [this] { step(-1); });
    connect(up, &QToolButton::clicked, this, [this] { step(1); });
    buddy->installEventFilter(this);
}

void FkUpDown::setRange(int low, int high)
{
    m_low = low;
    m_high = high;
}

void FkUpDown::setPosition(int position)
{
    m_position = position;
    const QString text = QString::number(position);
    if (auto *field = qobject_cast<QLineEdit *>(m_buddy.data()))
        field->setText(text);
    else if (auto *label = qobject_cast<QLabel *>(m_buddy.data()))
        label->setText(text);
}

int FkUpDown::position() const
{
    if (auto *field = qobject_cast<QLineEdit *>(m_buddy.data())) {
        bool ok = false;
        const int typed = field->text().toInt(&ok);
        // A typed number outside the range is ignored: with 1 to 5 and the stored position 2, a
        // typed 9 steps from 2.
        if (ok && typed >= m_low && typed <= m_high)
            return typed;
    }
    return m_position;
}

void FkUpDown::step(int delta)
{
    // The start is read before the signal, because a handler may refill the buddy.
    const int from = position();
    emit deltaPos(from, delta);
    // The range is read after the handler, which may have changed it. `std::clamp` needs ordered
    // limits, so a range of 1 to 0 is treated as 1 to 1.
    setPosition(std::clamp(from + delta, m_low, std::max(m_low, m_high)));
}

bool FkUpDown::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_buddy && event->type() == QEvent::KeyPress && isEnabled()) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            step(key == Qt::Key_Up ? 1 : -1);
            // The key is consumed, so the buddy does not act on it too.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace keybar

#include "grids/FirstPageRead.h"

#include "data/zClt.h"
#include "data/zSvr.h"

#include <QEvent>
#include <QWindow>

#include <utility>

namespace grids {

FirstPageRead::FirstPageRead(ShowAgain showAgain) : m_showAgain(std::move(showAgain))
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &FirstPageRead::next);
}

void FirstPageRead::read(bool local, QString &sql, data::FieldRowArray &rows, std::int32_t &count,
                         std::int16_t &iNxt, QWidget *shownIn)
{
    if (local)
        zClt::instance().B_AryFirstPage(sql, rows, count, iNxt);
    else
        zSvr::instance().B_AryFirstPage(sql, rows, count, iNxt);
    m_local = local;
    m_sql = sql;
    // Only the latest read is fixed: the cursor closed the earlier one.
    if (m_shownIn)
        m_shownIn->removeEventFilter(this);
    m_shownIn = shownIn;
    if (m_shownIn)
        m_shownIn->installEventFilter(this);
    m_stage = Stage::Begin;
    m_timer.start(0);
}

// The page is painted in the window's first turn of the event loop after the read, unless the
// window is hidden; a shown window whose page never paints (covered) is not waited for long.
// An exposed window's paint is waited for longer: on a busy machine it comes late, and a copy
// step before it would only make it later. The wait counts the timer's turns, not the clock, so
// that a process the machine starved for a while still waits for its paint.
void FirstPageRead::next()
{
    switch (m_stage) {
    case Stage::Idle:
        break;
    case Stage::Begin:
        if (m_shownIn && m_shownIn->isVisible()) {
            m_stage = Stage::Painting;
            m_paintTurns = 0;
            m_timer.start(kPaintWait);
        } else {
            beginCopy();
        }
        break;
    case Stage::Painting:
        if (exposed() && ++m_paintTurns < kExposedPaintWait / kPaintWait)
            m_timer.start(kPaintWait);
        else
            beginCopy();
        break;
    case Stage::Copying:
        copySlice();
        break;
    }
}

bool FirstPageRead::exposed() const
{
    const QWindow *window = m_shownIn ? m_shownIn->window()->windowHandle() : nullptr;
    return window && window->isExposed() && m_shownIn->isVisible();
}

bool FirstPageRead::eventFilter(QObject *watched, QEvent *event)
{
    // The first slice runs in the turn after the paint, once the page is on the screen.
    if (watched == m_shownIn && event->type() == QEvent::Paint &&
        (m_stage == Stage::Begin || m_stage == Stage::Painting))
        beginCopy();
    return false;
}

void FirstPageRead::beginCopy()
{
    if (m_shownIn)
        m_shownIn->removeEventFilter(this);
    m_shownIn.clear();
    m_stage = Stage::Copying;
    m_timer.start(0);
}

void FirstPageRead::copySlice()
{
    data::FieldRowArray rows;
    std::int32_t count = 0;
    std::int16_t next = 0;
    bool done = true;
    const bool changed = m_local ? zClt::instance().B_Settle(m_sql, rows, count, next, kSlice, &done)
                                 : zSvr::instance().B_Settle(m_sql, rows, count, next, kSlice, &done);
    if (done)
        m_stage = Stage::Idle;
    else
        m_timer.start(0);
    if (changed)
        m_showAgain(rows, next);
}

}  // namespace grids

#include "keybar/FkBarWindow.h"

#include "keybar/FkBarToolTip.h"
#include "keybar/Fkey.h"

#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace keybar {

FkBarWindow::FkBarWindow(Fkey &control, QWidget *parent)
    : QWidget(parent), m_control(&control), m_layout(control), m_toolTip(new FkBarToolTip(this))
{
    setObjectName(QStringLiteral("KeyBarWindow"));
    // Mouse moves come without a button held too, as the platform's window gets them.
    setMouseTracking(true);
    m_timer.setInterval(timerInterval);
    connect(&m_timer, &QTimer::timeout, this, &FkBarWindow::OnBarTimer);
    m_timer.start();
}

void FkBarWindow::detachControl()
{
    m_control = nullptr;
    m_timer.stop();
    m_toolTip->setActive(false);
}

bool FkBarWindow::flatButtons() const
{
    return m_control->buttonStyle() == fkFlatButton;
}

FkBarPainter FkBarWindow::barPainter()
{
    return FkBarPainter(*m_control, m_layout, m_control->pressedButtons(), mouseHeldAway());
}

// While a mouse press holds a button down, the button looks released whenever the pointer is
// off it.
int FkBarWindow::mouseHeldAway() const
{
    if (m_mousePressedPosition < 0 || !(QGuiApplication::mouseButtons() & Qt::LeftButton))
        return -1;
    const std::optional<FkBarLayout::Hit> hit = HitTestButton(m_lastMousePosition);
    return hit && hit->rect == m_pressedRect ? -1 : m_mousePressedPosition;
}

std::optional<FkBarLayout::Hit> FkBarWindow::HitTestButton(QPoint point) const
{
    return m_layout.HitTestButton(client(), point);
}

void FkBarWindow::PaintBar()
{
    if (m_surface.size() != size() * devicePixelRatio()) {
        m_surface = QImage(size() * devicePixelRatio(), QImage::Format_ARGB32_Premultiplied);
        m_surface.setDevicePixelRatio(devicePixelRatio());
    }
    m_surface.fill(Qt::transparent);
    QPainter target(&m_surface);
    barPainter().PaintBar(target, client(), flatButtons());
}

void FkBarWindow::paintBarNow()
{
    PaintBar();
    m_fresh = rect();
    update();
}

void FkBarWindow::drawButtonNow(const FkRect &rect, int position, bool flatAtRest, FkBarPainter::Mode mode)
{
    if (m_surface.isNull() || rect.isEmpty())
        return;
    QPainter target(&m_surface);
    FkRect inner = rect;
    barPainter().PaintButton(target, inner, position, flatAtRest, mode);
    m_fresh += rect.toQRect();
    update(rect.toQRect());
}

void FkBarWindow::updateButton(int position)
{
    if (std::find(m_changedButtons.begin(), m_changedButtons.end(), position) == m_changedButtons.end())
        m_changedButtons.push_back(position);
    bool found = false;
    if (!m_surface.isNull() && m_surface.size() == size() * devicePixelRatio())
        m_layout.forEachButton(m_layout.area(client()), [&](int at, const FkRect &rect) {
            if (at == position && !rect.isEmpty()) {
                update(rect.toQRect());
                found = true;
            }
        });
    if (!found)
        update();
}

// The buttons are laid out as at the last whole paint, which a change of size or layout
// repeats; each is drawn over the bar's background, as a whole paint draws it.
bool FkBarWindow::paintChangedButtons(const QRegion &stale)
{
    if (m_changedButtons.empty() || m_surface.size() != size() * devicePixelRatio())
        return false;
    std::vector<std::pair<int, FkRect>> buttons;
    QRegion covered;
    const FkRect area = m_layout.area(client());
    m_layout.forEachButton(area, [&](int position, const FkRect &rect) {
        if (!rect.isEmpty() && std::find(m_changedButtons.begin(), m_changedButtons.end(), position) != m_changedButtons.end()) {
            buttons.emplace_back(position, rect);
            covered += rect.toQRect();
        }
    });
    if (!(stale - covered).isEmpty())
        return false;
    QPainter target(&m_surface);
    FkBarPainter painter = barPainter();
    for (const auto &[position, rect] : buttons)
        painter.PaintButtonAgain(target, rect, position, flatButtons());
    return true;
}

void FkBarWindow::paintEvent(QPaintEvent *event)
{
    if (!m_control)
        return;
    const QRegion stale = event->region() - m_fresh;
    m_fresh = QRegion();
    QRegion shown = event->region();
    if (!stale.isEmpty()) {
        // With Redraw off the bar does not paint itself; the parent's background shows.
        if (!m_control->redraw())
            shown -= stale;
        else if (!paintChangedButtons(stale))
            PaintBar();
    }
    m_changedButtons.clear();
    QPainter window(this);
    window.setClipRegion(shown);
    window.drawImage(0, 0, m_surface);
}

void FkBarWindow::drawInto(QPainter &painter, const QRect &bounds) const
{
    painter.drawImage(bounds.topLeft(), m_surface);
}

void FkBarWindow::changeEvent(QEvent *event)
{
    // Losing the activation ends a mouse press as a lost capture does.
    if (event->type() == QEvent::ActivationChange && m_control && m_captured && !isActiveWindow())
        releaseCapture();
    QWidget::changeEvent(event);
}

}  // namespace keybar

// The window's mouse: presses on buttons that act as key presses, the mouse events, the hover look
// of flat buttons, tooltips, the pointer, and the timer that notices a pointer that left.
#include "keybar/FkBarWindow.h"

#include "keybar/FkBarToolTip.h"
#include "keybar/Fkey.h"

#include <QGuiApplication>
#include <QMouseEvent>

#include <array>

namespace keybar {

namespace {

struct PointerShape {
    fkMousePointerConst pointer;
    Qt::CursorShape shape;
};

constexpr std::array<PointerShape, 16> pointerShapes = {{
    {fkDefault, Qt::ArrowCursor},
    {fkArrow, Qt::ArrowCursor},
    {fkIcon, Qt::ArrowCursor},
    {fkCross, Qt::CrossCursor},
    {fkIBeam, Qt::IBeamCursor},
    {fkSize, Qt::SizeAllCursor},
    {fkSizeAll, Qt::SizeAllCursor},
    {fkSizeNESW, Qt::SizeBDiagCursor},
    {fkSizeNS, Qt::SizeVerCursor},
    {fkSizeNWSE, Qt::SizeFDiagCursor},
    {fkSizeEW, Qt::SizeHorCursor},
    {fkUpArrow, Qt::UpArrowCursor},
    {fkHourglass, Qt::WaitCursor},
    {fkNoDrop, Qt::ForbiddenCursor},
    {fkArrowHourglass, Qt::BusyCursor},
    {fkArrowQuestion, Qt::WhatsThisCursor},
}};

bool leftButtonDown()
{
    return QGuiApplication::mouseButtons() & Qt::LeftButton;
}

}  // namespace

// Without the capture the platform hands mouse messages to the window under the pointer, while
// Qt keeps sending this window everything until the last button is up.
bool FkBarWindow::ownsMouseEvent(const QMouseEvent *event) const
{
    return m_control && (m_captured || rect().contains(event->position().toPoint()));
}

void FkBarWindow::DispatchMouseEvent(QEvent::Type type, const QMouseEvent *event)
{
    const Qt::MouseButtons held = event->buttons();
    const auto button = static_cast<std::int16_t>((held & Qt::LeftButton ? 1 : 0) | (held & Qt::RightButton ? 2 : 0)
                                                  | (held & Qt::MiddleButton ? 4 : 0));
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const auto shift = static_cast<std::int16_t>((modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0));
    // Each coordinate travels as 16 unsigned bits: a point left of or above the window (while the
    // mouse is captured) arrives as a large number.
    const QPoint at = event->position().toPoint();
    const std::int32_t x = static_cast<std::uint16_t>(at.x());
    const std::int32_t y = static_cast<std::uint16_t>(at.y());
    switch (type) {
    case QEvent::MouseMove:
        m_control->fireMouseMove(button, shift, x, y);
        break;
    case QEvent::MouseButtonPress:
        m_control->fireMouseDown(button, shift, x, y);
        break;
    default:
        m_control->fireMouseUp(button, shift, x, y);
        break;
    }
}

// 0: no press; 1: a press with the pressed look; 2: a press without it.
int FkBarWindow::MousePressKind(int position, int &keyNumber) const
{
    if (!m_control->enabled() || m_heldKey != -1)
        return 0;
    int item = 0;
    while (item < m_control->keyCount() && m_control->itemButton(item) != position)
        ++item;
    if (item == m_control->keyCount() || !m_control->itemEnabled(item) || !m_control->interactiveMouse())
        return 0;
    keyNumber = item + 1;
    return m_control->allowButtonEffect() ? 1 : 2;
}

void FkBarWindow::mousePressEvent(QMouseEvent *event)
{
    // The second press of a double click is a double click of its own, which the bar ignores.
    if (!ownsMouseEvent(event) || event->flags().testFlag(Qt::MouseEventCreatedDoubleClick))
        return;
    m_lastMousePosition = event->position().toPoint();
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton || event->button() == Qt::MiddleButton)
        OnMouseButtonDown(event);
}

void FkBarWindow::mouseReleaseEvent(QMouseEvent *event)
{
    if (!ownsMouseEvent(event))
        return;
    m_lastMousePosition = event->position().toPoint();
    if (event->button() == Qt::LeftButton)
        OnLeftButtonUp(event);
    else if (event->button() == Qt::RightButton || event->button() == Qt::MiddleButton)
        OnMouseButtonDown(event);
}

// Taken and dropped: a double click is no press, and it does not go on to the container.
void FkBarWindow::mouseDoubleClickEvent(QMouseEvent *)
{
}

void FkBarWindow::mouseMoveEvent(QMouseEvent *event)
{
    if (!ownsMouseEvent(event))
        return;
    m_lastMousePosition = event->position().toPoint();
    OnMouseMove(event);
}

void FkBarWindow::enterEvent(QEnterEvent *)
{
    if (!m_control)
        return;
    ApplyMousePointer();
    if (!m_mouseInside)
        markMouseInside();
}

void FkBarWindow::markMouseInside()
{
    m_mouseInside = true;
    m_control->fireMouseEnter();
}

void FkBarWindow::OnMouseButtonDown(QMouseEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress && event->button() == Qt::LeftButton) {
        m_pressedRect = {};
        m_control->pressedButtons().setPressed(m_mousePressedPosition, false);
        m_mousePressedPosition = -1;
        m_pressKeyNumber = 0;
        int keyNumber = 0;
        const std::optional<FkBarLayout::Hit> hit = HitTestButton(event->position().toPoint());
        if (const int kind = hit ? MousePressKind(hit->position, keyNumber) : 0; kind != 0) {
            m_pressedRect = hit->rect;
            if (kind == 1) {
                m_mousePressedPosition = hit->position;
                m_control->pressedButtons().setPressed(hit->position, true);
                drawButtonNow(hit->rect, hit->position, false, FkBarPainter::Pressed);
                m_pressedLookShown = true;
            }
            m_captured = true;
            m_pressKeyNumber = keyNumber;
        }
        if (!flatButtons())
            m_hoverRect = {};
    }
    const QPointer<FkBarWindow> self(this);
    DispatchMouseEvent(event->type(), event);
    if (self)
        m_toolTip->relayButton();
}

void FkBarWindow::OnLeftButtonUp(QMouseEvent *event)
{
    const QPointer<FkBarWindow> self(this);
    const std::optional<FkBarLayout::Hit> hit = HitTestButton(event->position().toPoint());
    // The click counts when it ends on the button where it began, and no function key is held.
    if (hit && hit->rect == m_pressedRect && m_heldKey == -1) {
        // The Handled answer of a click is not used.
        com::VariantBool handled = com::VariantFalse;
        m_control->fireFKeyPress(static_cast<std::int16_t>(m_pressKeyNumber), shiftStateOf(event->modifiers()), handled);
        // A sink may have destroyed the control or its window.
        if (!self || !m_control)
            return;
    }
    if (m_captured)
        releaseCapture();
    DispatchMouseEvent(QEvent::MouseButtonRelease, event);
    if (self)
        m_toolTip->relayButton();
}

void FkBarWindow::releaseCapture()
{
    m_captured = false;
    OnCaptureChanged();
}

void FkBarWindow::OnCaptureChanged()
{
    m_control->pressedButtons().setPressed(m_mousePressedPosition, false);
    m_pressedRect = {};
    m_pressKeyNumber = 0;
    if (flatButtons() && m_mouseInside) {
        if (m_mousePressedPosition != -1)
            drawButtonNow(m_hoverRect, m_mousePressedPosition, false, FkBarPainter::Released);
        m_mousePressedPosition = -1;
        m_hoverRect = {};
    } else {
        m_mousePressedPosition = -1;
        m_control->put_Redraw(com::VariantTrue);
    }
}

void FkBarWindow::OnMouseMove(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    if (!m_mouseInside && rect().contains(at)) {
        markMouseInside();
        if (!m_control)
            return;
    }
    const bool leftHeld = event->buttons() & Qt::LeftButton;
    const bool showTips = m_control->showTips();
    if (flatButtons() || showTips || leftHeld) {
        const std::optional<FkBarLayout::Hit> hit = HitTestButton(at);
        if (leftHeld) {
            // The held button looks pressed only while the pointer is on it.
            const bool onPressed = hit && hit->rect == m_pressedRect;
            if (m_mousePressedPosition != -1 && onPressed != m_pressedLookShown) {
                drawButtonNow(m_pressedRect, m_mousePressedPosition, false, onPressed ? FkBarPainter::Pressed : FkBarPainter::Released);
                m_pressedLookShown = onPressed;
            }
        } else if (!hit || hit->rect != m_hoverRect) {
            if (showTips)
                m_toolTip->hide();
            // Repainting the bar at rest takes the hover look off the button left behind.
            if (flatButtons())
                paintBarNow();
            if (!hit) {
                m_hoverRect = {};
                m_toolTip->setActive(false);
            } else {
                m_hoverRect = hit->rect;
                if (showTips) {
                    m_toolTip->setActive(true);
                    ShowButtonTip(hit->rect, hit->position);
                    m_toolTip->relayMouseMove(at);
                }
                if (flatButtons())
                    drawButtonNow(hit->rect, hit->position, false, FkBarPainter::Normal);
            }
        }
    }
    DispatchMouseEvent(QEvent::MouseMove, event);
}

void FkBarWindow::ShowButtonTip(const FkRect &rect, int position)
{
    for (int item = m_control->keyCount() - 1; item >= 0; --item) {
        if (m_control->itemButton(item) != position)
            continue;
        if (const QString text = m_control->itemToolTip(item); !text.isEmpty())
            m_toolTip->setTool(rect, text, m_control->font());
        return;
    }
}

void FkBarWindow::OnBarTimer()
{
    CheckKeyRelease();
    if (!m_control)
        return;
    // A release that never arrived ends the press.
    if (m_captured && m_pressKeyNumber > 0 && m_mousePressedPosition != -1 && !leftButtonDown()) {
        releaseCapture();
        return;
    }
    if (!m_mouseInside || rect().contains(mapFromGlobal(QCursor::pos())))
        return;
    m_pressedLookShown = false;
    m_mouseInside = false;
    if (flatButtons()) {
        m_hoverRect = {};
        if (!leftButtonDown())
            paintBarNow();
    }
    m_toolTip->setActive(false);
    m_control->fireMouseExit();
}

void FkBarWindow::ApplyMousePointer()
{
    const fkMousePointerConst pointer = m_control->effectiveMousePointer();
    if (pointer == fkCustom) {
        if (m_control->customCursor())
            setCursor(*m_control->customCursor());
        return;
    }
    for (const PointerShape &entry : pointerShapes)
        if (entry.pointer == pointer)
            setCursor(entry.shape);
}

}  // namespace keybar

// The window part of the function-key control, "KeyBarWindow": it paints the bar, takes the
// function keys that the keyboard hook hands its control, turns mouse clicks on its buttons into
// key presses, tracks the pointer for the hover look, the tooltips and the mouse events, and
// checks every 250 ms for a pointer that left or a release that never arrived.
//
// The window draws into an image of itself: painting the whole bar renders the image off screen,
// and the hover and press looks of single buttons are drawn into it straight away. Qt then shows
// the image. A part of the window that Qt asks to paint and that was not just drawn is painted
// afresh as a whole bar, as the platform's paint request would, unless it is made of buttons
// whose items changed: those are drawn again on their own.
#pragma once

#include "keybar/FkBarLayout.h"
#include "keybar/FkBarPainter.h"
#include "keybar/FkKeyMessage.h"

#include <QEvent>
#include <QImage>
#include <QRegion>
#include <QTimer>
#include <QWidget>

#include <vector>

namespace keybar {

class FkBarToolTip;
class Fkey;

class FkBarWindow final : public QWidget {
    Q_OBJECT

public:
    static constexpr int timerInterval = 250;  // ms

    // CreateBarWindow: a child of the container's widget, with its timer and tooltip.
    FkBarWindow(Fkey &control, QWidget *parent);

    // The control is going away before its window.
    void detachControl();

    // What the window shows.
    const QImage &surface() const { return m_surface; }
    // The button under a client point, by the button size of the last whole paint.
    std::optional<FkBarLayout::Hit> HitTestButton(QPoint point) const;
    // Draws what the window shows into a container's painter.
    void drawInto(QPainter &painter, const QRect &bounds) const;
    // An item on the button changed: the button is drawn again at the next paint.
    void updateButton(int position);

    // Keyboard
    // True when the window takes the key: the key event is then swallowed.
    bool HandleBarKey(const FkKeyMessage &key);
    void CheckKeyRelease();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    struct FunctionKey {
        int number;  // 1 to 12
        int button;  // position, -1 for none
    };

    // Painting
    FkBarPainter barPainter();
    FkRect client() const { return FkRect::fromQRect(rect()); }
    bool flatButtons() const;
    void PaintBar();
    // Draws the changed buttons again when they make up all of the stale region; false when
    // the whole bar must be painted.
    bool paintChangedButtons(const QRegion &stale);
    // Draws one button into the window at once, without a whole paint.
    void drawButtonNow(const FkRect &rect, int position, bool flatAtRest, FkBarPainter::Mode mode);
    // Lays out and draws the whole bar into the window at once.
    void paintBarNow();
    // The mouse-pressed button while the pointer is off it, or -1.
    int mouseHeldAway() const;

    // Keyboard
    // The shift state an FKeyPress carries: Shift 1, Ctrl 2, Alt 4.
    static fkShiftStateConst shiftStateOf(Qt::KeyboardModifiers modifiers);
    std::optional<FunctionKey> LookUpFunctionKey(int key) const;
    void SetButtonPressed(int position, bool release);
    // Forgets the held key and shows the button released when button effects are on.
    void releaseHeldKey(int button);
    // Ends each Shift or Ctrl state this bar raised whose key is no longer held.
    void endReleasedShiftStates();

    // Mouse
    bool ownsMouseEvent(const QMouseEvent *event) const;
    void DispatchMouseEvent(QEvent::Type type, const QMouseEvent *event);
    int MousePressKind(int position, int &keyNumber) const;
    void OnMouseButtonDown(QMouseEvent *event);
    void OnLeftButtonUp(QMouseEvent *event);
    void releaseCapture();
    void OnCaptureChanged();
    void OnMouseMove(QMouseEvent *event);
    void ShowButtonTip(const FkRect &rect, int position);
    void OnBarTimer();
    void ApplyMousePointer();
    void markMouseInside();

    Fkey *m_control;
    FkBarLayout m_layout;
    QImage m_surface;
    QRegion m_fresh;  // drawn into the image since Qt last showed it
    std::vector<int> m_changedButtons;  // positions asked to be drawn again since the last paint

    // Keyboard
    int m_heldKey = -1;
    int m_heldButton = -1;
    int m_shiftBits = 0;  // 1 Shift, 2 Ctrl
    bool m_lastHandled = false;

    // Mouse
    FkRect m_hoverRect;
    FkRect m_pressedRect;
    int m_mousePressedPosition = -1;
    int m_pressKeyNumber = 0;
    bool m_pressedLookShown = false;
    bool m_mouseInside = false;
    bool m_captured = false;
    QPoint m_lastMousePosition{-1, -1};
    QTimer m_timer;
    FkBarToolTip *m_toolTip;
};

}  // namespace keybar

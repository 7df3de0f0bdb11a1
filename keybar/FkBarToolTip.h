// The bar's tooltip: one tool, the rectangle of the button under the pointer with that button's
// tip text. The tip shows after its delay while the pointer stays in the rectangle, centred below
// it, and a mouse button hides it.
#pragma once

#include "keybar/FkRect.h"

#include <QFont>
#include <QObject>
#include <QTimer>

class QLabel;
class QWidget;

namespace keybar {

class FkBarToolTip final : public QObject {
public:
    static constexpr int initialDelay = 500;  // ms

    // The tip window belongs to the owner and goes with it.
    explicit FkBarToolTip(QWidget *owner);

    // An inactive tooltip shows nothing.
    void setActive(bool active);
    void setTool(const FkRect &rect, const QString &text, const QFont &font);
    // A move of the pointer inside the tool starts the delay.
    void relayMouseMove(QPoint at);
    // A mouse button hides the tip until the tool changes.
    void relayButton();
    void hide();

private:
    void showIfStillInside();

    QWidget *m_owner;
    QLabel *m_tip;
    QTimer m_delay;
    FkRect m_rect;
    bool m_active = false;
    bool m_suppressed = false;
};

}  // namespace keybar

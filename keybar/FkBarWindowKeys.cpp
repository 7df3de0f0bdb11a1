// The window's part in the keyboard hook: which function keys it takes, the events they raise,
// and the pressed look of a button while its key is held.
#include "keybar/FkBarWindow.h"

#include "keybar/FkModule.h"
#include "keybar/Fkey.h"

#include <QApplication>

#include <utility>

namespace keybar {

namespace {

constexpr int shiftBit = 1;
constexpr int ctrlBit = 2;

bool physicallyDown(int key)
{
    return FkModule::instance().hookRegistry().keyboard().isDown(key);
}

}  // namespace

fkShiftStateConst FkBarWindow::shiftStateOf(Qt::KeyboardModifiers modifiers)
{
    return static_cast<fkShiftStateConst>((modifiers & Qt::ShiftModifier ? fkShift : 0) | (modifiers & Qt::ControlModifier ? fkControl : 0)
                                          | (modifiers & Qt::AltModifier ? fkAlt : 0));
}

// F1 to F12 of the active key set, when its item exists and is enabled.
std::optional<FkBarWindow::FunctionKey> FkBarWindow::LookUpFunctionKey(int key) const
{
    const int number = FkKeyMessage::functionKeyNumber(key);
    const FkKeySet *set = m_control->activeKeySet();
    if (number == 0 || !set)
        return std::nullopt;
    const int position = set->positionOfKey(QStringLiteral("F%1").arg(number));
    if (position < 0 || !set->item(position)->enabled())
        return std::nullopt;
    return FunctionKey{number, set->item(position)->buttonIndex()};
}

bool FkBarWindow::HandleBarKey(const FkKeyMessage &key)
{
    if (!m_control)
        return false;
    const QWidget *focus = QApplication::focusWidget();
    if (FkModule::instance().hookRegistry().keyboard().isComposing(focus))
        return false;
    // Keys count while the focus is anywhere in the bar's top-level window. Outside it a key
    // going up still ends what its press began, but raises nothing and is not swallowed.
    const QWidget *top = window();
    const bool outside = !focus || (focus != top && !top->isAncestorOf(focus));
    if (outside && !key.goingUp)
        return false;

    const int raised = m_shiftBits;
    endReleasedShiftStates();
    if (!m_control)
        return false;

    if (key.isShiftOrCtrl()) {
        const int bit = key.key == Qt::Key_Shift ? shiftBit : ctrlBit;
        if (key.goingUp) {
            // A state this bar raised has just ended, wherever its key-up went.
            if (!(raised & bit) && !outside)
                m_control->fireShiftStateUp(static_cast<fkShiftStateConst>(bit));
            m_shiftBits &= ~bit;
        } else {
            m_shiftBits |= bit;
            m_control->fireShiftStateDown(static_cast<fkShiftStateConst>(m_shiftBits));
        }
        return !outside;
    }

    // Key-ups are never swallowed.
    if (key.goingUp) {
        if (key.key == m_heldKey)
            releaseHeldKey(m_heldButton);
        return false;
    }

    const std::optional<FunctionKey> found = LookUpFunctionKey(key.key);
    if (!found)
        return false;
    // One function key acts at a time.
    if (m_heldKey != -1 && m_heldKey != key.key)
        return false;
    com::VariantBool handled = com::VariantFalse;
    if (found->button < 0 || (!m_control->keyRepeat() && key.autoRepeat)) {
        if (key.autoRepeat)
            handled = com::toVariantBool(m_lastHandled);
    } else {
        if (m_control->allowButtonEffect())
            SetButtonPressed(found->button, false);
        m_heldKey = key.key;
        m_heldButton = found->button;
        const QPointer<QWidget> focusBefore = QApplication::focusWidget();
        const QPointer<FkBarWindow> self(this);
        m_control->fireFKeyPress(static_cast<std::int16_t>(found->number), shiftStateOf(key.modifiers), handled);
        if (!self || !m_control)
            return handled != com::VariantFalse;
        // A sink that moved the focus (a dialog, another window) has dealt with the key.
        if (QApplication::focusWidget() != focusBefore)
            handled = com::VariantTrue;
        m_lastHandled = handled != com::VariantFalse;
    }
    // The key may have gone up while a sink ran.
    if (!physicallyDown(key.key)) {
        m_heldKey = -1;
        m_heldButton = -1;
        SetButtonPressed(found->button, true);
    }
    return handled != com::VariantFalse;
}

void FkBarWindow::releaseHeldKey(int button)
{
    m_heldKey = -1;
    m_heldButton = -1;
    if (m_control->allowButtonEffect())
        SetButtonPressed(button, true);
}

void FkBarWindow::SetButtonPressed(int position, bool release)
{
    if (!release) {
        if (m_captured)
            releaseCapture();
        m_hoverRect = {};
    }
    m_control->pressedButtons().setPressed(position, !release);
    m_control->put_Redraw(com::VariantTrue);
}

// Shift or Ctrl let go while a question had the keyboard never comes here as a key-up (Qt drops
// it, or the dialog takes it); the host is still told, so that it shows its plain keys again.
void FkBarWindow::endReleasedShiftStates()
{
    for (const auto &[bit, key] : {std::pair{shiftBit, Qt::Key_Shift}, std::pair{ctrlBit, Qt::Key_Control}}) {
        if (!m_control || !(m_shiftBits & bit) || physicallyDown(key))
            continue;
        m_shiftBits &= ~bit;
        m_control->fireShiftStateUp(static_cast<fkShiftStateConst>(bit));
    }
}

void FkBarWindow::CheckKeyRelease()
{
    endReleasedShiftStates();
    if (!m_control || m_heldKey == -1 || physicallyDown(m_heldKey))
        return;
    // A key whose item went away or was disabled meanwhile waits for its key-up through the hook.
    if (const std::optional<FunctionKey> found = LookUpFunctionKey(m_heldKey))
        releaseHeldKey(found->button);
}

}  // namespace keybar

/*
 * Keeps a button number from reaching outside the bits: past the room a read gives false and a
 * write does nothing.
 */
#include "keybar/PressedButtonSet.h"

#include <new>

namespace keybar {

bool PressedButtonSet::ensureCapacity(long long buttons)
{
    if (buttons < 0 || buttons > maxButtons)
        return false;
    // The room never shrinks: after 40 buttons a request for 10 succeeds and leaves 40.
    if (buttons <= capacity())
        return true;
    try {
        m_bits.resize(static_cast<std::size_t>(buttons), false);
    } catch (const std::bad_alloc &) {
        return false;
    }
    return true;
}

bool PressedButtonSet::isPressed(int button) const
{
    return button >= 0 && button < capacity() && m_bits[static_cast<std::size_t>(button)];
}

void PressedButtonSet::setPressed(int button, bool pressed)
{
    if (button >= 0 && button < capacity())
        m_bits[static_cast<std::size_t>(button)] = pressed;
}

}  // namespace keybar

// One bit per bar button: the buttons shown pressed. Its room follows the layout (rows x
// columns); growing keeps the bits already set.
#pragma once

#include <vector>

namespace keybar {

class PressedButtonSet {
public:
    // The most buttons a bar may have; a layout that needs more is refused like one for which no
    // memory can be had.
    static constexpr long long maxButtons = 1 << 20;

    PressedButtonSet() : m_bits(32, false) {}

    int capacity() const { return static_cast<int>(m_bits.size()); }
    // False when the room cannot be had; the set is then unchanged.
    bool ensureCapacity(long long buttons);

    bool isPressed(int button) const;
    void setPressed(int button, bool pressed);

private:
    std::vector<bool> m_bits;
};

}  // namespace keybar

// The choices of the enumerated properties, as the property pages list them and property
// browsers offer them. A choice's position in its list is its value, except that the last
// choice of `MousePointer` stands for 99 (`fkCustom`).
#pragma once

#include <QString>

#include <cstdint>
#include <span>

namespace keybar {

class FkChoices {
public:
    constexpr FkChoices(std::span<const char16_t *const> texts, std::int32_t lastValue)
        : m_texts(texts), m_lastValue(lastValue)
    {
    }

    int count() const { return static_cast<int>(m_texts.size()); }
    QString text(int position) const { return QString::fromUtf16(m_texts[static_cast<std::size_t>(position)]); }
    std::int32_t valueAt(int position) const { return position == count() - 1 ? m_lastValue : position; }
    // -1 for a value without a choice.
    int positionOf(std::int32_t value) const;

    // The control's
    static const FkChoices appearance;
    static const FkChoices borderStyle;
    static const FkChoices buttonStyle;
    static const FkChoices mousePointer;
    // A style set's
    static const FkChoices alignHorizontal;
    static const FkChoices alignVertical;
    static const FkChoices font3D;
    static const FkChoices picturePosition;

private:
    std::span<const char16_t *const> m_texts;
    std::int32_t m_lastValue;
};

}  // namespace keybar

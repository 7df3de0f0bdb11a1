// Tests over UTF-16 text four units at a time, for the codecs' loops over a document's text: most
// text holds none of the few units a codec changes and is then copied whole. Every test is exact:
// no unit is missed and none is reported that is not there.
#pragma once

#include <QStringView>

#include <cstdint>
#include <cstring>

namespace core::utf16 {

namespace detail {

constexpr std::uint64_t kLanes = 0x0001'0001'0001'0001;
constexpr std::uint64_t kHighBits = 0x8000'8000'8000'8000;

// Nonzero when a 16-bit lane of the word is below the limit (at most 0x8000). The lowest such lane
// takes no borrow from the lanes under it, so its difference sets the high bit it had clear.
constexpr std::uint64_t lanesBelow(std::uint64_t word, std::uint16_t limit)
{
    return (word - kLanes * limit) & ~word & kHighBits;
}

template <class WordTest, class UnitTest> bool any(QStringView text, WordTest wordTest, UnitTest unitTest)
{
    const char16_t *const units = text.utf16();
    const qsizetype size = text.size();
    qsizetype i = 0;
    for (; i + 4 <= size; i += 4) {
        std::uint64_t word;
        std::memcpy(&word, units + i, sizeof word);
        if (wordTest(word))
            return true;
    }
    for (; i < size; ++i)
        if (unitTest(units[i]))
            return true;
    return false;
}

}  // namespace detail

// Whether a unit is below the limit, which is at most 0x8000.
inline bool hasUnitBelow(QStringView text, char16_t limit)
{
    return detail::any(
        text, [limit](std::uint64_t word) { return detail::lanesBelow(word, limit) != 0; },
        [limit](char16_t unit) { return unit < limit; });
}

// Whether a unit is at least the floor, which is at least 0x8000.
inline bool hasUnitFrom(QStringView text, char16_t floor)
{
    const auto limit = static_cast<std::uint16_t>(0x10000 - floor);
    return detail::any(
        text, [limit](std::uint64_t word) { return detail::lanesBelow(~word, limit) != 0; },
        [floor](char16_t unit) { return unit >= floor; });
}

inline bool hasUnit(QStringView text, char16_t wanted)
{
    return detail::any(
        text, [wanted](std::uint64_t word) { return detail::lanesBelow(word ^ (detail::kLanes * wanted), 1) != 0; },
        [wanted](char16_t unit) { return unit == wanted; });
}

}  // namespace core::utf16

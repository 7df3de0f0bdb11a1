/*
 * Compares the scans for a unit below, from or equal to a limit with std::any_of over the same
 * text. Each row pairs a scan with the same condition on a single unit, and both see identical
 * input. A row with a new limit also needs that limit and its neighbours among the units below.
 */
#include "core/Utf16Scan.h"

#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

// Every test against a plain loop, with each unit near a limit at every place in texts of one to
// nine units (whole words of four and the rest), among units on either side of the limits.
TEST(Utf16Scan, FindsExactlyTheUnitsAUnitByUnitLoopFinds)
{
    struct Case {
        const char *name;
        std::function<bool(QStringView)> scan;
        std::function<bool(char16_t)> wanted;
    };
    // 0x8000 is the sign bit of a 16-bit unit, so these limits catch a scan that compares units as
    // signed numbers.
    const Case cases[] = {
        {"below 22", [](QStringView t) { return core::utf16::hasUnitBelow(t, 22); }, [](char16_t u) { return u < 22; }},
        {"below 0x8000", [](QStringView t) { return core::utf16::hasUnitBelow(t, 0x8000); }, [](char16_t u) { return u < 0x8000; }},
        {"from 0xFDD0", [](QStringView t) { return core::utf16::hasUnitFrom(t, 0xFDD0); }, [](char16_t u) { return u >= 0xFDD0; }},
        {"from 0x8000", [](QStringView t) { return core::utf16::hasUnitFrom(t, 0x8000); }, [](char16_t u) { return u >= 0x8000; }},
        {"0x2028", [](QStringView t) { return core::utf16::hasUnit(t, 0x2028); }, [](char16_t u) { return u == 0x2028; }},
        {"0", [](QStringView t) { return core::utf16::hasUnit(t, 0); }, [](char16_t u) { return u == 0; }},
    };
    // The list serves as filler and as probe: 19 fillers, 45 pairs of size and place, and 19
    // probes make 16245 texts for each row.
    const char16_t units[] = {0,      1,      10,     21,     22,     23,     u'a',   0x2027, 0x2028, 0x2029, 0x3042,
                              0x7FFF, 0x8000, 0x8001, 0xFDCF, 0xFDD0, 0xFDD1, 0xFFFC, 0xFFFF};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The loops start at size one, so this is the check for empty input.
        EXPECT_FALSE(c.scan(QStringView()));
        for (const char16_t filler : units) {
            for (int size = 1; size <= 9; ++size) {
                for (int at = 0; at < size; ++at) {
                    for (const char16_t probe : units) {
                        QString text(size, QChar(filler));
                        text[at] = QChar(probe);
                        // The filler may match too, so the expectation covers the whole text:
                        // below 22, filler 1 with probe 0x3042 is still true from size two on.
                        const bool expected = std::any_of(text.cbegin(), text.cend(), [&](QChar u) { return c.wanted(u.unicode()); });
                        ASSERT_EQ(c.scan(text), expected) << std::hex << "filler " << int(filler) << " probe " << int(probe)
                                                          << " at " << at << " of " << size;
                    }
                }
            }
        }
    }
}

}  // namespace

// Text holding half of a surrogate pair on its own is told from text whose pairs are whole.
#include "core/Surrogates.h"

#include <gtest/gtest.h>

namespace {

// Counting halves would not be enough: the reversed row holds one high and one low and is still
// unpaired. Order decides, and a low half already used by a pair cannot excuse the next one.
TEST(Surrogates, AHalfStandingAloneIsFoundWhereverItStands)
{
    // Together they form 𠮷: 0x10000 + (0x42 << 10) + 0x3B7 = U+20BB7.
    const QChar high(0xD842), low(0xDFB7);
    const struct {
        const char *name;
        QString text;
        bool unpaired;
    } cases[] = {
        {"empty", QString(), false},
        {"plain text", QStringLiteral("髙橋 O'Brien"), false},
        {"whole pairs", QStringLiteral("𠮷野家 \U0001F600"), false},
        {"a pair at the very end", QStringLiteral("x") + high + low, false},
        {"a high half at the end", QStringLiteral("x") + high, true},
        {"a high half alone", QString(high), true},
        {"a high half before a letter", high + QStringLiteral("x"), true},
        {"two high halves then a low", QString(high) + high + low, true},
        {"a low half at the start", low + QStringLiteral("x"), true},
        {"a low half after a pair", QString(high) + low + low, true},
        {"the halves reversed", QString(low) + high, true},
    };
    // The row's name is printed on failure, because a lone half has no valid UTF-8 form to show.
    for (const auto &c : cases)
        EXPECT_EQ(core::hasUnpairedSurrogate(c.text), c.unpaired) << c.name;
}

}  // namespace

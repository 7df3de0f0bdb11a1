// The control's stream and bag on mutated input, for a bounded time per target
// (ZELTA_FUZZ_SECONDS, default 8).
#include "tests/support/FuzzLoop.h"

#include <gtest/gtest.h>

TEST(ControlFuzz, MutatedStreamsAndBagsNeverBreakTheControlOrWhatItSavesNext)
{
    testing_support::expectEveryTargetTakesMutatedInput(2, 8);
}

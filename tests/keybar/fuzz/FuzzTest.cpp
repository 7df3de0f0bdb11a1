// The control's stream and bag on mutated input, for a bounded time per target
// (ZELTA_FUZZ_SECONDS, default 8).
#include "tests/support/FuzzLoop.h"

#include <gtest/gtest.h>

namespace {

TEST(ControlFuzz, MutatedStreamsAndBagsNeverBreakTheControlOrWhatItSavesNext)
{
    ASSERT_EQ(testing_support::fuzzTargets().size(), 2u);
    for (const testing_support::FuzzTarget &target : testing_support::fuzzTargets()) {
        const int rounds = testing_support::runMutated(target, 8);
        std::printf("%s: %d inputs\n", target.name, rounds);
        EXPECT_GT(rounds, 1) << target.name;
    }
}

}  // namespace

// Every reader of outside files on mutated input, for a bounded time per target
// (ZELTA_FUZZ_SECONDS, default 4).
#include "tests/support/FuzzLoop.h"

#include <gtest/gtest.h>

namespace {

TEST(Fuzz, EveryReaderOfOutsideFilesTakesMutatedInput)
{
    ASSERT_EQ(testing_support::fuzzTargets().size(), 4u);
    for (const testing_support::FuzzTarget &target : testing_support::fuzzTargets()) {
        const int rounds = testing_support::runMutated(target, 4);
        std::printf("%s: %d inputs\n", target.name, rounds);
        EXPECT_GT(rounds, 1) << target.name;
    }
}

}  // namespace

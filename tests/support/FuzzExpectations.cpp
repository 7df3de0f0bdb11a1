/*
 * Turns the mutation loop into gtest checks over the registered targets.
 */
#include "tests/support/FuzzLoop.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace testing_support {

void expectEveryTargetTakesMutatedInput(std::size_t targets, int defaultSeconds)
{
    ASSERT_EQ(fuzzTargets().size(), targets);
    for (const FuzzTarget &target : fuzzTargets()) {
        const int rounds = runMutated(target, defaultSeconds);
        std::printf("%s: %d inputs\n", target.name, rounds);
        // A target without seeds fails here: it gives 0 rounds, and 0 > 0 does not hold.
        EXPECT_GT(rounds, target.seeds().size()) << target.name;
    }
}

}  // namespace testing_support

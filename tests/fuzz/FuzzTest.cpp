// Every reader of outside files on mutated input, for a bounded time per target
// (ZELTA_FUZZ_SECONDS, default 4).
#include "tests/support/FuzzLoop.h"

#include <gtest/gtest.h>

TEST(Fuzz, EveryReaderOfOutsideFilesTakesMutatedInput)
{
    testing_support::expectEveryTargetTakesMutatedInput(6, 4);
}

// Every reader of outside files, and every writer of documents, on mutated input, for a bounded
// time per target (ZELTA_FUZZ_SECONDS, default 4).
#include "tests/support/FuzzLoop.h"

#include <gtest/gtest.h>

TEST(Fuzz, EveryReaderOfOutsideFilesAndWriterOfDocumentsTakesMutatedInput)
{
    testing_support::expectEveryTargetTakesMutatedInput(10, 4);
}

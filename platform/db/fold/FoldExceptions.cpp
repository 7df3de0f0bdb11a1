// Writes, as lines of C++ initializers, every UTF-16 unit that core::foldForCompare folds to
// another unit: the text columns' fold table is filled from them when the program starts,
// instead of asking the function for each of the 65,536 units.
#include "core/TextCompare.h"

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output file>\n", argv[0]);
        return 2;
    }
    std::FILE *out = std::fopen(argv[1], "w");
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    std::fprintf(out, "// Made by fold/FoldExceptions.cpp when the program was built.\n");
    for (char32_t unit = 0; unit <= 0xFFFF; ++unit) {
        const char16_t folded = core::foldForCompare(char16_t(unit));
        if (folded != unit)
            std::fprintf(out, "{0x%04X, 0x%04X},\n", unsigned(unit), unsigned(folded));
    }
    return std::fclose(out) == 0 ? 0 : 1;
}

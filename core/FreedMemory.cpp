#include "core/FreedMemory.h"

#include <malloc.h>

namespace core {

void keepFreedMemory()
{
    // Blocks below 32 MiB come from the heap (the most the library would raise its own bound
    // to), and up to 64 MiB of freed heap stays with the program.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
}

}  // namespace core

#include "core/FreedMemory.h"

#include <QtGlobal>

#include <malloc.h>
#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>

namespace core {

namespace {

constexpr std::size_t kMiB = 1024 * 1024;
// Blocks below this come from the heap (the most the library would raise its own bound to).
constexpr std::size_t kHeapBlocksBelow = 32 * kMiB;

}  // namespace

void keepFreedMemory()
{
    // Up to 64 MiB of freed heap stays with the program.
    mallopt(M_MMAP_THRESHOLD, kHeapBlocksBelow);
    mallopt(M_TRIM_THRESHOLD, 64 * kMiB);
}

void reserveStartHeap()
{
    // A start uses about 8 MiB of heap; the block stays heap when freed (below both bounds above).
    // Clearing the three or four large pages a start touches costs about what clearing their small
    // pages would, without a fault for each; pages never touched are never taken, so a smaller
    // block would save nothing.
    constexpr std::size_t reserved = 24 * kMiB;
    constexpr std::uintptr_t largePage = 2 * kMiB;
    void *block = std::malloc(reserved);
    if (!block)
        return;
    const auto start = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t first = (start + largePage - 1) & ~(largePage - 1);
    const std::uintptr_t last = (start + reserved) & ~(largePage - 1);
    if (last > first)
        madvise(reinterpret_cast<void *>(first), last - first, MADV_HUGEPAGE);
    std::free(block);
    // The heap below the first large page would be taken a small page at a time: it is held,
    // never touched, so that the start's blocks begin in large pages (a block's size counts 8
    // bytes of the heap's own).
    constexpr std::uintptr_t heapsOwn = 8;
    if (last > first && first - start > heapsOwn) {
        static void *const below = std::malloc(first - start - heapsOwn);
        Q_UNUSED(below);
    }
}

}  // namespace core

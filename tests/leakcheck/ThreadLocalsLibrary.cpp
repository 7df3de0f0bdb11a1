// A library loaded after start, so that its thread-locals live in blocks the C library allocates
// for each thread on first use.
#include <cstdlib>

namespace {
// The size of the blocks that crashed the leak check when they started 16 bytes into a page.
thread_local void *held[5];
}

extern "C" void *holdInThreadLocal()
{
    held[0] = std::malloc(1);
    return held;
}

// Ends while many threads still hold a block of a loaded library's thread-locals, and the block
// holds the only pointer to an allocation: the leak check must neither crash nor call it a leak.
#include <cstdio>
#include <dlfcn.h>
#include <semaphore.h>
#include <thread>
#include <unistd.h>

namespace {
// Neither the semaphore nor the parked threads are ever destroyed: they must still stand when
// the leak check runs at exit.
sem_t holding;
}

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <library>\n", argv[0]);
        return 2;
    }
    void *library = dlopen(argv[1], RTLD_NOW);
    auto hold = library ? reinterpret_cast<void *(*)()>(dlsym(library, "holdInThreadLocal")) : nullptr;
    if (!hold) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 2;
    }

    // Hundreds of threads make blocks that start anywhere in a page, the layout that crashed.
    constexpr int threadCount = 300;
    sem_init(&holding, 0, 0);
    for (int i = 0; i < threadCount; ++i) {
        std::thread([hold] {
            hold();
            sem_post(&holding);
            for (;;)
                pause();
        }).detach();
    }
    for (int i = 0; i < threadCount; ++i)
        sem_wait(&holding);
    return 0;
}

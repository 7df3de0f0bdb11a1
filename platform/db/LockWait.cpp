#include "platform/db/LockWait.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>

namespace platform::db {
namespace {

std::atomic<bool> abandoned{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

// The engine's own steps: quick first, then a tenth of a second, so that a wait notices its
// abandonment within that time.
constexpr int kSteps[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
constexpr int kStepCount = int(std::size(kSteps));

int waitedBefore(int attempt)
{
    int waited = 0;
    for (int i = 0; i < std::min(attempt, kStepCount); ++i)
        waited += kSteps[i];
    return waited + std::max(0, attempt - kStepCount) * kSteps[kStepCount - 1];
}

int onBusy(void *limit, int attempt)
{
    const int limitMs = *static_cast<const int *>(limit) * 1000;
    const int waited = waitedBefore(attempt);
    if (abandoned.load() || waited >= limitMs)
        return 0;
    sqlite3_sleep(std::min(kSteps[std::min(attempt, kStepCount - 1)], limitMs - waited));
    return abandoned.load() ? 0 : 1;
}

}  // namespace

void waitForLocks(sqlite3 *db, const int *seconds)
{
    sqlite3_busy_handler(db, onBusy, const_cast<int *>(seconds));
}

void abandonLockWaits() noexcept
{
    abandoned.store(true);
}

}  // namespace platform::db

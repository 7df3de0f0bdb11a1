// The lock count of a loaded library: every object the library made, and every server lock
// taken through one of its class objects, holds it. The library may be unloaded only at zero.
#pragma once

#include <atomic>

namespace com {

class ModuleLock {
public:
    void lock() { ++m_count; }
    void unlock() { --m_count; }
    long count() const { return m_count; }

    // Held by an object for its whole life.
    class Hold {
    public:
        explicit Hold(ModuleLock &lock) : m_lock(lock) { m_lock.lock(); }
        ~Hold() { m_lock.unlock(); }
        Hold(const Hold &) = delete;
        Hold &operator=(const Hold &) = delete;

    private:
        ModuleLock &m_lock;
    };

private:
    // The host may ask whether the library can be unloaded from any thread.
    std::atomic<long> m_count = 0;
};

}  // namespace com

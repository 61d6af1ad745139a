#pragma once
// A busy-wait lock on one 32-bit word (0 free, 1 held), for the short holds
// of channels and planes over their handle tables. Not recursive. After a
// short spin a waiter yields: a holder may be doing I/O (a tile being
// brought back from the swap file).

#include <atomic>

#include <sched.h>

namespace Nuvel {
namespace DataStorage {

class SpinLock {
public:
    void lock() const noexcept
    {
        int spins = 0;
        for (;;) {
            int expected = 0;
            if (word_.compare_exchange_weak(expected, 1, std::memory_order_acquire, std::memory_order_relaxed))
                return;
            while (word_.load(std::memory_order_relaxed) != 0) {
                if (++spins < 100) {
#if defined(__x86_64__) || defined(__i386__)
                    __builtin_ia32_pause();
#endif
                } else {
                    sched_yield();
                }
            }
        }
    }
    void unlock() const noexcept { word_.store(0, std::memory_order_release); }

private:
    mutable std::atomic<int> word_ { 0 };
};

// A mutex whose lock() first retries try_lock() for a few microseconds
// before it waits. For mutexes held over a few counter updates that many
// workers take at once (the tile memory's chunks when a plane is filled on
// every core): a waiter that sleeps at once costs a futex sleep and wake-up
// for every hold. Mutex is std::mutex or std::recursive_mutex.
template <class Mutex>
class BriefMutex {
public:
    void lock()
    {
        for (int spins = 0; spins < 256; ++spins) {
            if (mutex_.try_lock())
                return;
#if defined(__x86_64__) || defined(__i386__)
            __builtin_ia32_pause();
#endif
        }
        mutex_.lock();
    }
    bool try_lock() { return mutex_.try_lock(); }
    void unlock() { mutex_.unlock(); }

private:
    Mutex mutex_;
};

} // namespace DataStorage
} // namespace Nuvel

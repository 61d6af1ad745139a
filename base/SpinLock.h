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

} // namespace DataStorage
} // namespace Nuvel

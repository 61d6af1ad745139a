#pragma once
// Progress of a long operation, and its cancellation.
//
// Every long operation takes a pointer to a progress object (null allowed),
// counts its steps through it and polls it for cancellation. The base class
// counts the steps of the current stage against an estimate; ProgressData
// adds the done fraction of a whole job over weighted, nested stages.
//
// Threads: steps are counted with atomic additions from any thread; the
// other fields are guarded by a recursive mutex. The two request flags are
// set by the owner from any thread (typically the GUI thread) and polled by
// workers without the mutex; a poll may see a change one step late.

#include <QRecursiveMutex>

#include <atomic>

namespace Nuvel {
namespace DataStorage {

class BaseProgressData {
public:
    BaseProgressData() = default;
    BaseProgressData(const BaseProgressData&) = delete;
    BaseProgressData& operator=(const BaseProgressData&) = delete;

    // One / n steps done (atomic additions).
    virtual void incStep();
    virtual void addStep(int n);
    virtual ~BaseProgressData();

    // Starts counting a stage of n expected steps from 0 (under the mutex).
    void setEstimate(int n);
    // steps / estimate of the current stage; 0 when the estimate is below 1.
    // Not clamped: more steps than estimated give more than 1.
    double baseProgressCoeff() const;

    int estimate() const;
    int steps() const noexcept { return steps_.load(std::memory_order_relaxed); }

    // The owner asks the operation to stop and fail.
    bool canceled() const noexcept { return canceled_.load(std::memory_order_relaxed); }
    void setCanceled(bool on = true) noexcept { canceled_.store(on, std::memory_order_relaxed); }
    // The owner asks the operation to stop early and keep its result.
    bool stopEarly() const noexcept { return stopEarly_.load(std::memory_order_relaxed); }
    void setStopEarly(bool on = true) noexcept { stopEarly_.store(on, std::memory_order_relaxed); }

protected:
    int estimate_ = 0;
    std::atomic<int> steps_{0};
    mutable QRecursiveMutex mutex_;
    std::atomic<bool> canceled_{false};
    std::atomic<bool> stopEarly_{false};
};

} // namespace DataStorage
} // namespace Nuvel

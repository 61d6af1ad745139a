/*
 * Turns step counts from working code into one done fraction for a whole job, through weighted
 * stages and nested scopes. Steps go into an atomic counter; UpdateDone then combines it, under
 * the mutex, with the estimate, stage weight and scope placement into done_, which progressBarDone
 * maps to bar units. startIsolation saves the enclosing scope on a stack and makes its current
 * stage the full range of a new one; endIsolation restores it with that stage complete. The usual
 * order is setComplexity, startIsolation, setEstimate, the steps, endIsolation.
 */
#include "datastorage/ProgressData.h"

#include "datastorage/FloatToInt.h"

#include <QMutexLocker>

#include <algorithm>

namespace Nuvel {
namespace DataStorage {

// BaseProgressData

BaseProgressData::~BaseProgressData() = default;

void BaseProgressData::incStep() { steps_.fetch_add(1, std::memory_order_relaxed); }

void BaseProgressData::addStep(int n) { steps_.fetch_add(n, std::memory_order_relaxed); }

void BaseProgressData::setEstimate(int n)
{
    QMutexLocker lock(&mutex_);
    estimate_ = n;
    // Restarted under the mutex, so that baseProgressCoeff does not pair the new estimate with the
    // old count.
    steps_.store(0, std::memory_order_relaxed);
}

double BaseProgressData::baseProgressCoeff() const
{
    QMutexLocker lock(&mutex_);
    if (estimate_ < 1)
        return 0.0;
    return double(steps_.load(std::memory_order_relaxed)) / double(estimate_);
}

int BaseProgressData::estimate() const
{
    QMutexLocker lock(&mutex_);
    return estimate_;
}

// ProgressData

ProgressData::~ProgressData() = default;

void ProgressData::incStep()
{
    steps_.fetch_add(1, std::memory_order_relaxed);
    UpdateDone();
}

void ProgressData::addStep(int n)
{
    steps_.fetch_add(n, std::memory_order_relaxed);
    UpdateDone();
}

void ProgressData::UpdateDone()
{
    QMutexLocker lock(&mutex_);
    if (frozen_)
        return;
    const double f = estimate_ < 1 ? 0.0 : double(steps_.load(std::memory_order_relaxed)) / double(estimate_);
    // The cap comes before scaling, so a scope that counts past its estimate stays within its
    // share: with scale_ 0.25 and base_ 0.5, done_ reaches 0.75 at most.
    done_ = std::min(1.0, finished_ + complexity_ * f) * scale_ + base_;
}

int ProgressData::progressBarDone() const
{
    QMutexLocker lock(&mutex_);
    return roundToInt32(double(barRange_) * done_) + barOffset_;
}

double ProgressData::done() const
{
    QMutexLocker lock(&mutex_);
    return done_;
}

// Both callers hold mutex_. Three of 4 steps at weight 0.4 add 0.3; steps_ is left for the caller
// to clear.
bool ProgressData::foldStage()
{
    const int steps = steps_.load(std::memory_order_relaxed);
    if (steps > 0 && estimate_ > 0) {
        finished_ += std::min(1.0, double(steps) / double(estimate_)) * complexity_;
        return true;
    }
    return false;
}

void ProgressData::setComplexity(double weight)
{
    QMutexLocker lock(&mutex_);
    if (frozen_)
        return;
    if (foldStage())
        steps_.store(0, std::memory_order_relaxed);
    complexity_ = weight;
    // With 0.75 finished, a weight of 0.5 is cut to 0.25.
    if (weight + finished_ > 1.0)
        complexity_ = 1.0 - finished_;
}

void ProgressData::startIsolation()
{
    QMutexLocker lock(&mutex_);
    if (frozen_)
        return;
    foldStage();
    isolation_.push_back({estimate_, base_, finished_, complexity_, scale_});
    scale_ *= complexity_;
    steps_.store(0, std::memory_order_relaxed);
    // The new scope starts where done_ stands, so entering it does not move the bar.
    base_ = done_;
    finished_ = 0.0;
    complexity_ = 1.0;
}

void ProgressData::endIsolation()
{
    QMutexLocker lock(&mutex_);
    if (frozen_ || isolation_.empty())
        return;
    const sIsolationInfo outer = isolation_.back();
    steps_.store(0, std::memory_order_relaxed);
    estimate_ = outer.estimate;
    base_ = outer.base;
    complexity_ = outer.complexity;
    scale_ = outer.scale;
    // The isolated stage counts as complete.
    finished_ = outer.finished + outer.complexity;
    // Left at 1, finished_ would make the next setComplexity cut any weight to 0.
    if (finished_ == 1.0 && complexity_ == 1.0)
        finished_ = 0.0;
    isolation_.pop_back();
}

void ProgressData::reset()
{
    QMutexLocker lock(&mutex_);
    if (frozen_)
        return;
    estimate_ = 0;
    steps_.store(0, std::memory_order_relaxed);
    canceled_.store(false, std::memory_order_relaxed);
    stopEarly_.store(false, std::memory_order_relaxed);
    done_ = 0.0;
    base_ = 0.0;
    finished_ = 0.0;
    complexity_ = 1.0;
    scale_ = 1.0;
    isolation_.clear();
}

void ProgressData::setBar(int offset, int range)
{
    QMutexLocker lock(&mutex_);
    barOffset_ = offset;
    barRange_ = range;
}

void ProgressData::setFrozen(bool frozen)
{
    QMutexLocker lock(&mutex_);
    frozen_ = frozen;
}

bool ProgressData::frozen() const
{
    QMutexLocker lock(&mutex_);
    return frozen_;
}

} // namespace DataStorage
} // namespace Nuvel

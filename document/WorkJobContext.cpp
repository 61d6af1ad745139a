/*
 * Runs jobs on a worker thread that loops between picking up data, evaluating it and sleeping on a
 * condition variable. A hand-over stores data under the worker's mutex, marks it pending and wakes
 * the loop. The atomic flags tell waiting threads how far the worker has come, so they can poll
 * without taking the mutex.
 */
#include "document/WorkJobContext.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>

namespace Nuvel {
namespace Document {

namespace {

// Without an application object this only sleeps.
void pollEvents()
{
    QThread::msleep(10);
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

WorkThread::WorkThread(WorkJobContext* owner, bool enabled) : owner_(owner)
{
    this->enabled = enabled;
}

WorkThread::~WorkThread() = default;

// Leaves enabled alone: after StopThread it is still false, so InitJobContext sets it again before
// it starts the thread.
void WorkThread::StartThread(QThread::Priority priority)
{
    stop = false;
    start(priority);
}

void WorkThread::StopThread()
{
    std::lock_guard<std::mutex> lock(mutex_);
    stop = true;
    enabled = false;
    wakeup_.notify_all();
}

void WorkThread::Wake(bool setPending, bool locked)
{
    // std::mutex is not recursive, so a caller that already holds it must not lock it again here.
    if (locked) {
        if (setPending)
            pending = true;
        wakeup_.notify_all();
        return;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    if (setPending)
        pending = true;
    wakeup_.notify_all();
}

void WorkThread::SetEnable(bool enable, bool locked)
{
    if (locked) {
        enabled = enable;
        if (enable)
            pending = true;
        wakeup_.notify_all();
        return;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    enabled = enable;
    if (enable)
        pending = true;
    wakeup_.notify_all();
}

// The blocking connection holds the worker here until the slot has returned, so data may point to
// a local of the running job.
void WorkThread::SendSignalToGUI(int code, const void* data)
{
    emit SignalToGUI(code, data);
}

void WorkThread::run()
{
    // A destructor sets the flag, so both returns below are covered.
    struct Finish {
        std::atomic<bool>& flag;
        ~Finish() { flag.store(true, std::memory_order_release); }
    } finish{finished};
    finished.store(false, std::memory_order_relaxed);
    for (;;) {
        if (stop)
            return;
        busy = false;
        std::unique_lock<std::mutex> lock(mutex_);
        if (enabled && owner_->PrepareJobData()) {
            busy = true;
            pending = false;
            lock.unlock();
            // The mutex is free again, so a disable may have come in since the pick-up; the job is
            // then skipped.
            if (enabled) {
                owner_->progress_.reset();
                owner_->EvalJob();
            }
            continue;
        }
        // Looked at again under the mutex: StopThread sets stop under it too, so its wake-up
        // cannot be missed before the wait.
        if (stop)
            return;
        idle = true;
        // Cleared even when disabled, or a wait would never end. Data handed over meanwhile stays
        // in the context's store until SetEnable wakes the worker.
        pending = false;
        // One wait per wake-up, no predicate: the loop looks again anyway.
        wakeup_.wait(lock);
        idle = false;
    }
}

WorkJobContext::~WorkJobContext()
{
    if (thread_ && thread_->isRunning())
        StopJobContext();
    if (thread_) {
        // The thread must have ended before its QThread object is deleted.
        thread_->wait();
        (void)thread_->finished.load(std::memory_order_acquire);
    }
    delete thread_;
}

void WorkJobContext::InitJobContext(const QObject* receiver, const char* slot, bool enabled,
    QThread::Priority priority)
{
    if (!thread_) {
        thread_ = new WorkThread(this, enabled);
        // The worker object lives in its own thread, so that SignalToGUI is
        // emitted from there and the blocking queued connection is legal.
        thread_->moveToThread(thread_);
        // Connected only on creation, so a receiver passed to a later call has no effect.
        if (receiver && slot)
            QObject::connect(thread_, SIGNAL(SignalToGUI(int, const void*)), receiver, slot,
                Qt::BlockingQueuedConnection);
    } else if (thread_->enabled != enabled) {
        thread_->SetEnable(enabled, filling_.load());
    }
    if (!thread_->isRunning()) {
        // A thread that was stopped may still be leaving run().
        thread_->wait();
        thread_->StartThread(priority);
    }
}

void WorkJobContext::FillJobData(const void* data)
{
    if (!thread_ || filling_.load())
        return;
    std::lock_guard<std::mutex> lock(*thread_->Mutex());
    // Set while the mutex is held, so that a SetEnableJobContext call from inside DoFillJobData
    // passes locked as true.
    filling_ = true;
    DoFillJobData(data);
    filling_ = false;
    thread_->Wake(true, true);
}

void WorkJobContext::SendSignalToGUI(int code, const void* data)
{
    if (thread_)
        thread_->SendSignalToGUI(code, data);
}

bool WorkJobContext::IsEnabledJobContext() const
{
    return thread_ && thread_->enabled;
}

bool WorkJobContext::JobInProcessing() const
{
    if (!thread_)
        return false;
    if (thread_->pending)
        return true;
    if (thread_->idle)
        return false;
    // Neither pending nor idle means that the worker is between wake-up and wait, which counts as
    // processing; only during a hand-over does busy decide.
    if (!filling_)
        return true;
    return thread_->busy;
}

std::mutex* WorkJobContext::JobMutex()
{
    return thread_ ? thread_->Mutex() : nullptr;
}

void WorkJobContext::WaitEndProcessing()
{
    // The worker would wait for itself to become idle, which cannot happen while it is in here.
    if (!thread_ || QThread::currentThread() == thread_)
        return;
    QPointer<WorkThread> guard(thread_);
    while (guard && JobInProcessing()) {
        // A stopped worker evaluates nothing more.
        if (!guard->isRunning())
            return;
        pollEvents();
    }
}

void WorkJobContext::SetEnableJobContext(bool enable)
{
    if (!thread_ || thread_->enabled == enable)
        return;
    if (enable) {
        thread_->SetEnable(true, filling_.load());
    } else {
        thread_->SetEnable(false, filling_.load());
        WaitEndProcessing();
    }
}

void WorkJobContext::StopJobContext()
{
    if (!thread_)
        return;
    thread_->StopThread();
    // Events delivered by the loop may delete the worker; the guard then turns null and ends the
    // wait.
    QPointer<WorkThread> guard(thread_);
    while (guard && guard->isRunning())
        pollEvents();
    if (guard)
        (void)guard->finished.load(std::memory_order_acquire);
}

} // namespace Document
} // namespace Nuvel

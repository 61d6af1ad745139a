/*
 * Runs jobs one after another on a worker thread and lets the owner hand over data, switch the
 * worker on or off, and wait for it. The worker's mutex covers storing and choosing jobs but not
 * running them, so the owner can queue data during a long job. With no job to run the worker
 * sleeps on the wait condition, and filling, enabling and stopping wake it. Waits in the owner
 * pump events, because a running job may itself be blocked until the owner has handled its signal.
 */
#include "filedialog/WorkThread.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>

namespace Nuvel {
namespace Document {
namespace FileFormat {

namespace {

void PumpEvents10ms()
{
    QThread::msleep(10);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

WorkJobContext::~WorkJobContext()
{
    if (worker_ && worker_->isRunning())
        StopJobContext();
    delete worker_;
    worker_ = nullptr;
}

void WorkJobContext::InitJobContext(const QObject* receiver, const char* slot, bool enabled)
{
    if (!worker_) {
        worker_ = new WorkThread(this, enabled);
        worker_->moveToThread(worker_);
        QObject::connect(worker_, SIGNAL(SignalToGUI(int, const void*)), receiver, slot,
                         Qt::BlockingQueuedConnection);
    } else if (worker_->isEnabled() != enabled) {
        // StopThread leaves the flag cleared, so a context started again after a stop gets its
        // enabled state back here.
        worker_->SetEnable(enabled);
    }
    if (!worker_->isRunning())
        worker_->StartThread(QThread::LowPriority);
}

void WorkJobContext::FillJobData(const void* data, int kind)
{
    if (!worker_ || filling_.load())
        return;
    // Blocks while the worker chooses a job, not while it runs one. A nested call made from
    // DoFillJobData returns at the check above instead of locking this mutex twice.
    QMutexLocker lock(&worker_->mutex);
    filling_.store(true);
    DoFillJobData(data, kind);
    filling_.store(false);
    worker_->wake.wakeAll();
}

void WorkJobContext::SendSignalToGUI(int code, const void* data)
{
    if (worker_)
        worker_->SendSignalToGUI(code, data);
}

void WorkJobContext::SetEnableJobContext(bool on)
{
    if (!worker_ || worker_->isEnabled() == on)
        return;
    worker_->SetEnable(on);
    if (!on)
        WaitEndProcessing();
}

bool WorkJobContext::IsEnabledJobContext() const
{
    return worker_ && worker_->isEnabled();
}

bool WorkJobContext::JobInProcessing() const
{
    return worker_ && !worker_->isIdle() && (!filling_.load() || worker_->isBusy());
}

void WorkJobContext::WaitEndProcessing()
{
    if (!worker_ || QThread::currentThread() == worker_ || worker_->isIdle()
        || (filling_.load() && !worker_->isBusy()))
        return;
    QPointer<WorkThread> guard(worker_);
    while (guard) {
        if (guard->isIdle() || (filling_.load() && !guard->isBusy()))
            break;
        // A worker that ended (stopped) never becomes idle again.
        if (guard->isFinished())
            break;
        PumpEvents10ms();
    }
}

void WorkJobContext::StopJobContext()
{
    if (!worker_)
        return;
    worker_->StopThread();
    // An event handled in the pump may delete the worker, which clears this pointer and ends the
    // loop.
    QPointer<WorkThread> guard(worker_);
    while (guard && guard->isRunning())
        PumpEvents10ms();
}

QMutex* WorkJobContext::JobMutex() const
{
    return worker_ ? &worker_->mutex : nullptr;
}

void WorkJobContext::WakeJobThread()
{
    if (worker_)
        worker_->wake.wakeAll();
}

WorkThread::WorkThread(WorkJobContext* context, bool enabled)
    : QThread(nullptr), context_(context), enabled_(enabled)
{
}

void WorkThread::StartThread(QThread::Priority priority)
{
    stop_.store(false);
    start(priority);
}

void WorkThread::StopThread()
{
    QMutexLocker lock(&mutex);
    // A job already in EvalJob is not cut short: the loop reads this flag after it returns.
    stop_.store(true);
    enabled_.store(false);
    wake.wakeAll();
}

void WorkThread::SetEnable(bool on)
{
    enabled_.store(on);
    // Taking the mutex orders the flag before the worker's check and its
    // sleep, so a wake cannot fall between the two and be lost.
    QMutexLocker lock(&mutex);
    wake.wakeAll();
}

void WorkThread::run()
{
    for (;;) {
        if (stop_.load())
            return;
        busy_.store(false);
        mutex.lock();
        if (enabled_.load() && context_->PrepareJobData()) {
            busy_.store(true);
            mutex.unlock();
            // The switch can go off once the mutex is released; the job just chosen is then
            // skipped.
            if (enabled_.load()) {
                context_->progress_.reset();
                context_->progress_.setCanceled(false);
                context_->EvalJob();
            }
            continue;
        }
        if (stop_.load()) {
            mutex.unlock();
            return;
        }
        idle_.store(true);
        // The wait releases the mutex and sleeps in one step, so data filled in after
        // PrepareJobData found nothing still wakes the worker.
        wake.wait(&mutex);
        idle_.store(false);
        mutex.unlock();
    }
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel

#pragma once
// Gives an object its own worker thread. The GUI thread hands job data to
// the context (FillJobData); the worker picks it up (PrepareJobData, under
// the worker's mutex), evaluates it without the mutex (EvalJob) and reports
// back through a blocking queued signal (SendSignalToGUI). The framework
// knows nothing about the data: the context's virtual operations store,
// pick up and evaluate it. Hand-overs that arrive while the worker evaluates
// are collected and picked up together by the next PrepareJobData.
//
// Every change of the worker's flags that must wake it (a hand-over,
// enabling, stopping) is made under the worker's mutex, so a wake-up can
// never fall between a failed pick-up and the start of the worker's wait.
// The one exception is a call made from inside DoFillJobData, which already
// holds the mutex (the filling flag tells).
//
// GUI-side waits (WaitEndProcessing, StopJobContext) never block on the
// mutex: they poll every 10 ms and keep delivering non-user events, so that
// the worker's blocking reports reach the GUI thread while it waits.
#include "datastorage/ProgressData.h"

#include <QThread>

#include <atomic>
#include <condition_variable>
#include <mutex>

class QObject;

namespace Nuvel {
namespace Document {

class WorkJobContext;

class WorkThread : public QThread {
    Q_OBJECT
public:
    WorkThread(WorkJobContext* owner, bool enabled);
    ~WorkThread() override;

    // Clears stop and starts the thread.
    void StartThread(QThread::Priority priority);
    // Sets stop, clears enabled and wakes the worker, under the mutex.
    void StopThread();
    // Sets pending when asked and wakes the worker, under the mutex unless
    // the caller already holds it (locked).
    void Wake(bool setPending, bool locked = false);
    // Sets enabled (and pending when enabling) and wakes the worker, under
    // the mutex unless the caller already holds it.
    void SetEnable(bool enabled, bool locked = false);
    void SendSignalToGUI(int code, const void* data);

    std::mutex* Mutex() { return &mutex_; }

    std::atomic<bool> stop{false};
    std::atomic<bool> idle{false};
    std::atomic<bool> pending{false};
    std::atomic<bool> enabled{false};
    std::atomic<bool> busy{false};
    // Set (release) as run() returns; read (acquire) by the GUI side once
    // the thread has ended, so that the end is ordered with what the worker did.
    std::atomic<bool> finished{false};

signals:
    void SignalToGUI(int code, const void* data);

protected:
    void run() override;

private:
    WorkJobContext* owner_;
    // Standard rather than Qt primitives, so that ThreadSanitizer sees the
    // hand-over's synchronisation.
    std::mutex mutex_;
    std::condition_variable wakeup_;
};

class WorkJobContext {
public:
    WorkJobContext() = default;
    WorkJobContext(const WorkJobContext&) = delete;
    WorkJobContext& operator=(const WorkJobContext&) = delete;
    // Stops a running worker, then deletes it. A derived class whose
    // PrepareJobData/EvalJob use its own members must call StopJobContext()
    // in its own destructor, before those members go.
    virtual ~WorkJobContext();

    // Enables (also marking work pending and waking the worker) or disables
    // evaluation; disabling returns once the worker is idle.
    virtual void SetEnableJobContext(bool enable);

    // Creates, connects and starts the worker on first use; later calls
    // re-enable and restart it without connecting the signal again. slot is
    // a SLOT() string taking (int, const void*).
    void InitJobContext(const QObject* receiver, const char* slot, bool enabled,
        QThread::Priority priority = QThread::InheritPriority);
    // Hands job data over (any thread but the worker). Dropped without a
    // worker or while another hand-over is inside DoFillJobData.
    void FillJobData(const void* data);
    void SendSignalToGUI(int code, const void* data);
    bool IsEnabledJobContext() const;
    // Whether a job is pending or being evaluated.
    bool JobInProcessing() const;
    std::mutex* JobMutex();
    // Waits (polling, delivering non-user events) until no job is pending or
    // running; returns at once in the worker thread or without a worker.
    void WaitEndProcessing();
    // Stops the worker and waits for its thread to end.
    void StopJobContext();
    // True while the calling thread is inside DoFillJobData (holding the mutex).
    bool IsFilling() const { return filling_.load(); }

    DataStorage::ProgressData& progress() { return progress_; }

protected:
    // Copies data into the context's store of pending jobs; under the mutex.
    virtual void DoFillJobData(const void* data) = 0;
    // Moves pending jobs to the evaluation store; worker thread, under the
    // mutex. True when there is something to evaluate.
    virtual bool PrepareJobData() = 0;
    // Evaluates what PrepareJobData picked up; worker thread, no mutex.
    virtual void EvalJob() = 0;

    WorkThread* worker() const { return thread_; }

private:
    friend class WorkThread;
    WorkThread* thread_ = nullptr;
    std::atomic<bool> filling_{false};
    DataStorage::ProgressData progress_;
};

} // namespace Document
} // namespace Nuvel

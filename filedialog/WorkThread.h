#pragma once

// The file dialog's job-thread framework: a context owns one low-priority
// worker thread; the owner hands job data over under the worker's mutex, the
// worker picks one job at a time and runs it, and results travel back to a
// receiver on the owner's thread through a blocking queued signal.

#include "datastorage/ProgressData.h"

#include <QMutex>
#include <QThread>
#include <QWaitCondition>

#include <atomic>

namespace Nuvel {
namespace Document {
namespace FileFormat {

class WorkThread;

// Mixed into QObject subclasses. A subclass says how job data are stored
// (DoFillJobData, under the worker mutex), how the next job is chosen
// (PrepareJobData, under the mutex, worker thread) and how it runs (EvalJob,
// without the mutex, worker thread). A subclass whose job data are members
// must call StopJobContext() in its own destructor, before those members go.
class WorkJobContext {
public:
    WorkJobContext() = default;
    virtual ~WorkJobContext();
    WorkJobContext(const WorkJobContext&) = delete;
    WorkJobContext& operator=(const WorkJobContext&) = delete;

    // First call: creates the worker and connects its SignalToGUI(int, const
    // void*) to `receiver`'s `slot` (a SLOT() signature) blocking-queued.
    // Later calls only change the enabled flag. Starts the thread at low
    // priority when it is not running.
    void InitJobContext(const QObject* receiver, const char* slot, bool enabled);
    // Hands one piece of job data to the subclass (copied there; `data` is
    // valid for the call only). Dropped when a fill is already in progress.
    void FillJobData(const void* data, int kind);
    // From EvalJob: returns after the receiver's slot ran on its thread.
    void SendSignalToGUI(int code, const void* data);

    virtual void SetEnableJobContext(bool on);
    bool IsEnabledJobContext() const;
    bool JobInProcessing() const;
    // Waits for the running job to end, processing the calling thread's
    // events (user input excluded) every 10 ms.
    void WaitEndProcessing();
    // Stops the worker and waits, processing events, until it has ended.
    void StopJobContext();

protected:
    virtual void DoFillJobData(const void* data, int kind) = 0;
    virtual bool PrepareJobData() = 0;
    virtual void EvalJob() = 0;

    // The worker's mutex (null before InitJobContext); guards the job data.
    QMutex* JobMutex() const;
    // Wakes the worker without handing data over.
    void WakeJobThread();
    WorkThread* Worker() const { return worker_; }

    Nuvel::DataStorage::ProgressData progress_;

private:
    friend class WorkThread;
    WorkThread* worker_ = nullptr;
    std::atomic<bool> filling_{false};
};

class WorkThread : public QThread {
    Q_OBJECT
public:
    WorkThread(WorkJobContext* context, bool enabled);

    void StartThread(QThread::Priority priority);
    void StopThread();
    void SetEnable(bool on);
    void SendSignalToGUI(int code, const void* data) { emit SignalToGUI(code, data); }

    bool isIdle() const { return idle_.load(); }
    bool isBusy() const { return busy_.load(); }
    bool isEnabled() const { return enabled_.load(); }

    QMutex mutex;
    QWaitCondition wake;

signals:
    void SignalToGUI(int code, const void* data);

protected:
    void run() override;

private:
    friend class WorkJobContext;
    WorkJobContext* context_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> idle_{false};
    std::atomic<bool> enabled_;
    std::atomic<bool> busy_{false};
};

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel

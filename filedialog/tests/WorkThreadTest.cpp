/*
 * Drives a WorkJobContext with a queue of ints and checks delivery order, the on/off flag,
 * re-entered fills and stopping. FillJobData leads to DoFillJobData, which queues a number; the
 * worker takes it in PrepareJobData and sends it back from EvalJob, and the slot of a Collector
 * stores it. WaitFor pumps events while it waits, because a delivery completes only when the
 * receiver's thread runs the slot. Two semaphores can hold the worker between taking a job and
 * running it.
 */
#include "filedialog/WorkThread.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QSemaphore>
#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

using namespace Nuvel::Document::FileFormat;

namespace {

// Q_OBJECT in a .cpp file relies on the .moc include at the end of the file.
class Collector : public QObject {
    Q_OBJECT
public:
    std::vector<int> got;
    Qt::HANDLE thread = nullptr;
public slots:
    // The number is copied out at once, since data points at the job's own current. Code 1 with
    // number 5 is stored as 1005, so code and number can be told apart for numbers 0 to 999.
    void Receive(int code, const void* data)
    {
        thread = QThread::currentThreadId();
        got.push_back(code * 1000 + *static_cast<const int*>(data));
    }
};

// A queue of ints; each job sends its number back (code 1) `repeat` times.
class IntJobs : public WorkJobContext {
public:
    std::deque<int> queue;
    int current = -1;
    int repeat = 1;
    std::atomic<int> evaluated{0};
    std::atomic<int> fills{0};
    bool refill = false;
    QSemaphore* prepared = nullptr; // released when a job was chosen
    QSemaphore* proceed = nullptr;  // acquired before the chosen job is handed on

    // Stopping here, while queue and the overrides still exist, keeps the worker from using a
    // half-destroyed object; the base destructor would be too late.
    ~IntJobs() override { StopJobContext(); }

    void SwitchOffOnly() { Worker()->SetEnable(false); }
    WorkThread* Thread() const { return Worker(); }

protected:
    void DoFillJobData(const void* data, int) override
    {
        ++fills;
        queue.push_back(*static_cast<const int*>(data));
        if (refill) {
            // refill stays true, so without the drop this call would recurse without end.
            const int again = -1;
            FillJobData(&again, 0); // re-entered: dropped
        }
    }
    bool PrepareJobData() override
    {
        if (queue.empty())
            return false;
        current = queue.front();
        queue.pop_front();
        if (prepared)
            prepared->release();
        if (proceed)
            proceed->acquire();
        return true;
    }
    void EvalJob() override
    {
        ++evaluated;
        // The flag is read again before each send, so switching off ends a long job after the
        // delivery in progress.
        for (int i = 0; i < repeat && IsEnabledJobContext(); ++i)
            SendSignalToGUI(1, &current);
    }
};

bool WaitFor(const std::function<bool()>& done, int ms = 5000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) {
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
    // Asked once more, so a condition met during the last sleep still counts.
    return done();
}

} // namespace

TEST(WorkJobContext, DeliversResultsInQueueOrderOnTheReceiversThread)
{
    Collector c;
    IntJobs jobs;
    jobs.InitJobContext(&c, SLOT(Receive(int, const void*)), true);
    for (int i : {5, 3, 9, 1})
        jobs.FillJobData(&i, 0);
    ASSERT_TRUE(WaitFor([&] { return c.got.size() == 4; }));
    EXPECT_EQ(c.got, (std::vector<int>{1005, 1003, 1009, 1001}));
    EXPECT_EQ(c.thread, QThread::currentThreadId());
    EXPECT_EQ(jobs.Thread()->priority(), QThread::LowPriority);
}

TEST(WorkJobContext, WithoutInitStopAndDestroyDoNothing)
{
    IntJobs jobs;
    jobs.StopJobContext();
    jobs.WaitEndProcessing();
    jobs.SetEnableJobContext(true);
    const int v = 1;
    jobs.FillJobData(&v, 0); // no worker: nothing stored
    EXPECT_EQ(jobs.fills.load(), 0);
    EXPECT_FALSE(jobs.IsEnabledJobContext());
    EXPECT_FALSE(jobs.JobInProcessing());
}

TEST(WorkJobContext, ReenteredFillIsDropped)
{
    Collector c;
    IntJobs jobs;
    jobs.refill = true;
    // Started disabled, so the worker leaves the queue alone and its size can be read from this
    // thread.
    jobs.InitJobContext(&c, SLOT(Receive(int, const void*)), false);
    const int v = 7;
    jobs.FillJobData(&v, 0);
    EXPECT_EQ(jobs.fills.load(), 1);
    EXPECT_EQ(jobs.queue.size(), 1u);
}

TEST(WorkJobContext, DisabledContextRunsNothingUntilEnabled)
{
    Collector c;
    IntJobs jobs;
    jobs.InitJobContext(&c, SLOT(Receive(int, const void*)), false);
    const int v = 4;
    jobs.FillJobData(&v, 0);
    QThread::msleep(50);
    QCoreApplication::processEvents();
    EXPECT_TRUE(c.got.empty());
    // A second init changes the flag: no second thread, no second connection.
    WorkThread* first = jobs.Thread();
    jobs.InitJobContext(&c, SLOT(Receive(int, const void*)), true);
    EXPECT_EQ(jobs.Thread(), first);
    ASSERT_TRUE(WaitFor([&] { return !c.got.empty(); }));
    // Leaves time for a duplicate to arrive: a second connection would give {1004, 1004}.
    QThread::msleep(30);
    QCoreApplication::processEvents();
    EXPECT_EQ(c.got, std::vector<int>{1004});
}

TEST(WorkJobContext, SwitchedOffBetweenChoiceAndRunSkipsTheJob)
{
    Collector c;
    IntJobs jobs;
    QSemaphore prepared, proceed;
    jobs.prepared = &prepared;
    jobs.proceed = &proceed;
    jobs.InitJobContext(&c, SLOT(Receive(int, const void*)), true);
    const int v = 2;
    jobs.FillJobData(&v, 0);
    prepared.acquire();
    jobs.prepared = nullptr;
    // The flag is stored at once; the wake then waits for the worker's mutex,
    // which the worker holds while it chooses.
    std::thread off([&] { jobs.SwitchOffOnly(); });
    // The job is let go only after the flag is seen off; the other way round the worker could
    // still run it. The switch needs a thread of its own, as this one must stay free to release
    // proceed.
    ASSERT_TRUE(WaitFor([&] { return !jobs.IsEnabledJobContext(); }));
    proceed.release();
    off.join();
    ASSERT_TRUE(WaitFor([&] { return jobs.Thread()->isIdle(); }));
    EXPECT_EQ(jobs.evaluated.load(), 0);
    EXPECT_TRUE(c.got.empty());
    // The semaphores are declared after jobs and so destroyed before it; the worker must not be
    // left a pointer to them.
    jobs.proceed = nullptr;
}

TEST(WorkJobContext, StopsAtAnyTimeWhileTheWorkerWaitsOnDelivery)
{
    // The worker blocks in each delivery until the GUI thread runs the slot;
    // stopping from the GUI thread must keep delivering, not deadlock.
    for (int run = 0; run < 20; ++run) {
        Collector c;
        auto jobs = std::make_unique<IntJobs>();
        jobs->repeat = 1000000;
        jobs->InitJobContext(&c, SLOT(Receive(int, const void*)), true);
        const int v = run;
        jobs->FillJobData(&v, 0);
        // Each run stops at a different point: run 0 at once, run 19 after at least 19 deliveries.
        // The result is ignored, as the wait just sets the moment.
        WaitFor([&] { return c.got.size() >= size_t(run); }, 60000);
        QElapsedTimer t;
        t.start();
        if (run % 2)
            jobs->SetEnableJobContext(false); // waits for the job to end
        jobs.reset();                         // stops and waits for the thread
        EXPECT_LT(t.elapsed(), 10000);
    }
}

TEST(WorkJobContext, SwitchOffFromTheWorkerItselfDoesNotWait)
{
    class SelfOff : public IntJobs {
    protected:
        void EvalJob() override
        {
            SendSignalToGUI(1, &current);
            SetEnableJobContext(false); // on the worker: must return at once
            SendSignalToGUI(2, &current);
        }
    };
    Collector c;
    SelfOff jobs;
    jobs.InitJobContext(&c, SLOT(Receive(int, const void*)), true);
    const int v = 8;
    jobs.FillJobData(&v, 0);
    ASSERT_TRUE(WaitFor([&] { return c.got.size() == 2; }));
    EXPECT_EQ(c.got, (std::vector<int>{1008, 2008}));
    EXPECT_FALSE(jobs.IsEnabledJobContext());
}

#include "WorkThreadTest.moc"

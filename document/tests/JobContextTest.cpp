#include "document/WorkJobContext.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace Nuvel {
namespace Document {
namespace {

// Receives the worker's reports in the main thread.
class ReportSink : public QObject {
    Q_OBJECT
public:
    std::atomic<int> reports{0};
    std::atomic<long long> reportedSum{0};
public slots:
    void onReport(int code, const void* data)
    {
        ++reports;
        reportedSum += code;
        (void)data;
    }
};

// Jobs are integers; an evaluation adds them up. Each evaluation may report
// to the main thread, may hold until released, and gives up early when the
// context is disabled.
class SumContext : public WorkJobContext {
public:
    ~SumContext() override { StopJobContext(); }

    std::vector<int> pendingJobs;   // under the job mutex
    std::vector<int> evalJobs;      // worker only
    std::atomic<long long> sum{0};
    std::atomic<int> evaluated{0};
    std::atomic<int> evaluations{0};
    std::atomic<int> fills{0};
    std::atomic<int> largestBatch{0};
    std::atomic<bool> report{false};
    std::atomic<bool> inEval{false};
    std::atomic<bool> gaveUp{false};
    bool workerIdle() const { return worker() && worker()->idle; }

    // When hold is set, an evaluation waits for release() (or disabling).
    std::atomic<bool> hold{false};
    std::atomic<bool> holding{false};
    void release()
    {
        std::lock_guard<std::mutex> lock(holdMutex);
        hold = false;
        holdCv.notify_all();
    }

protected:
    void DoFillJobData(const void* data) override
    {
        ++fills;
        pendingJobs.push_back(*static_cast<const int*>(data));
    }
    bool PrepareJobData() override
    {
        evalJobs.swap(pendingJobs);
        pendingJobs.clear();
        return !evalJobs.empty();
    }
    void EvalJob() override
    {
        inEval = true;
        ++evaluations;
        largestBatch = std::max<int>(largestBatch, int(evalJobs.size()));
        if (hold) {
            std::unique_lock<std::mutex> lock(holdMutex);
            holding = true;
            while (hold && IsEnabledJobContext())
                holdCv.wait_for(lock, std::chrono::milliseconds(1));
            holding = false;
            if (!IsEnabledJobContext()) {
                gaveUp = true;
                evalJobs.clear();
                inEval = false;
                return;
            }
        }
        for (int v : evalJobs) {
            sum += v;
            ++evaluated;
        }
        // One blocking report per evaluation, carrying its job count.
        if (report)
            SendSignalToGUI(int(evalJobs.size()), nullptr);
        evalJobs.clear();
        inEval = false;
    }

private:
    std::mutex holdMutex;
    std::condition_variable holdCv;
};

// Waits in the main thread (delivering events) until pred holds or the time
// runs out; false on time-out.
template <class Pred>
bool waitFor(Pred pred, int ms = 60000)
{
    QElapsedTimer timer;
    timer.start();
    while (!pred()) {
        if (timer.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

class JobContextTest : public ::testing::Test {
protected:
    ReportSink sink;
    void start(SumContext& c, bool enabled = true)
    {
        c.InitJobContext(&sink, SLOT(onReport(int, const void*)), enabled);
    }
};

TEST_F(JobContextTest, FillWithoutWorkerIsDropped)
{
    SumContext c;
    const int job = 7;
    c.FillJobData(&job);
    EXPECT_EQ(c.fills, 0);
    EXPECT_FALSE(c.JobInProcessing());
    EXPECT_FALSE(c.IsEnabledJobContext());
    EXPECT_EQ(c.JobMutex(), nullptr);
    c.WaitEndProcessing(); // returns at once
}

// Thousands of hand-overs from the main thread, each reported back through
// the blocking connection, with waits in between: every job is evaluated
// exactly once, every report arrives, nothing hangs.
TEST_F(JobContextTest, StressHandOverWithReportsAndWaits)
{
    SumContext c;
    c.report = true;
    start(c);
    const int n = 20000;
    long long expected = 0;
    for (int i = 1; i <= n; ++i) {
        c.FillJobData(&i);
        expected += i;
        if (i % 997 == 0)
            c.WaitEndProcessing();
    }
    c.WaitEndProcessing();
    EXPECT_FALSE(c.JobInProcessing());
    EXPECT_EQ(c.evaluated, n);
    EXPECT_EQ(c.sum, expected);
    EXPECT_TRUE(waitFor([&] { return sink.reportedSum == n; }));
    EXPECT_EQ(sink.reports, c.evaluations.load());
    EXPECT_EQ(c.fills, n);
}

// Hand-overs from several threads at once while the main thread waits.
TEST_F(JobContextTest, StressHandOverFromManyThreads)
{
    SumContext c;
    start(c);
    const int perThread = 5000, threads = 4;
    std::vector<std::thread> producers;
    for (int t = 0; t < threads; ++t)
        producers.emplace_back([&c, t] {
            for (int i = 0; i < perThread; ++i) {
                const int v = t * perThread + i;
                c.FillJobData(&v);
            }
        });
    for (auto& p : producers)
        p.join();
    c.WaitEndProcessing();
    // Hand-overs that overlapped another one inside DoFillJobData are
    // dropped by design; every one that was stored is evaluated.
    EXPECT_EQ(c.evaluated, c.fills.load());
    EXPECT_GT(c.fills, 0);
}

// Enabling right after a hand-over made while disabled: the worker, woken
// by the hand-over, is about to find nothing to do (it is disabled) and go
// back to sleep. Enabling it just then must still wake it.
TEST_F(JobContextTest, EnablingNeverLosesTheWakeUp)
{
    SumContext c;
    start(c);
    const int rounds = 3000;
    for (int i = 1; i <= rounds; ++i) {
        c.SetEnableJobContext(false);
        ASSERT_TRUE(waitFor([&] { return c.workerIdle(); }));
        c.FillJobData(&i);
        // Enable the moment the worker has left its wait.
        for (int spin = 0; spin < 1000000 && c.workerIdle(); ++spin) {
        }
        c.SetEnableJobContext(true);
        ASSERT_TRUE(waitFor([&] { return c.evaluated == i; }, 60000)) << "job " << i << " was never evaluated";
    }
    EXPECT_EQ(c.sum, (long long)rounds * (rounds + 1) / 2);
}

// Data handed over while the worker evaluates is picked up, all together,
// right after that evaluation.
TEST_F(JobContextTest, HandOversDuringEvaluationAreCoalesced)
{
    SumContext c;
    start(c);
    c.hold = true;
    const int first = 1;
    c.FillJobData(&first);
    ASSERT_TRUE(waitFor([&] { return c.holding.load(); }));
    for (int v : {10, 20, 30})
        c.FillJobData(&v);
    EXPECT_TRUE(c.JobInProcessing());
    c.release();
    c.WaitEndProcessing();
    EXPECT_EQ(c.evaluations, 2);
    EXPECT_EQ(c.largestBatch, 3);
    EXPECT_EQ(c.sum, 61);
}

// Disabling during an evaluation returns only after the evaluation ended
// (here: gave up) and the worker is idle; data kept while disabled is
// evaluated after enabling.
TEST_F(JobContextTest, DisableCancelsAndWaitsForTheWorker)
{
    SumContext c;
    start(c);
    c.hold = true;
    const int job = 5;
    c.FillJobData(&job);
    ASSERT_TRUE(waitFor([&] { return c.holding.load(); }));
    c.SetEnableJobContext(false);
    EXPECT_FALSE(c.inEval);
    EXPECT_TRUE(c.gaveUp);
    EXPECT_FALSE(c.JobInProcessing());
    EXPECT_EQ(c.evaluated, 0);

    const int kept = 9;
    c.hold = false;
    c.FillJobData(&kept);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(c.evaluated, 0) << "a disabled context evaluates nothing";
    c.SetEnableJobContext(true);
    EXPECT_TRUE(waitFor([&] { return c.evaluated == 1; }));
    EXPECT_EQ(c.sum, 9);
}

// Stopping while another thread keeps handing over, then restarting: the
// worker runs again with the same single connection.
TEST_F(JobContextTest, StopWhileFillingThenRestart)
{
    SumContext c;
    c.report = true;
    start(c);
    std::atomic<bool> run{true};
    std::thread producer([&] {
        int v = 1;
        while (run)
            c.FillJobData(&v);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    c.StopJobContext();
    EXPECT_FALSE(c.IsEnabledJobContext());
    run = false;
    producer.join();
    const int evaluatedAtStop = c.evaluated;
    EXPECT_TRUE(waitFor([&] { return sink.reportedSum == evaluatedAtStop; }));

    start(c);
    EXPECT_TRUE(c.IsEnabledJobContext());
    const int job = 1;
    c.FillJobData(&job);
    c.WaitEndProcessing();
    // Everything stored, also while stopped, is evaluated after the restart.
    EXPECT_TRUE(waitFor([&] { return c.evaluated == c.fills; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    QCoreApplication::processEvents();
    EXPECT_EQ(sink.reports, c.evaluations.load()) << "one report per evaluation: one connection";
    EXPECT_EQ(sink.reportedSum, c.evaluated.load());
}

TEST_F(JobContextTest, IdleWorkerIsNotProcessingAndDestroysAfterFinish)
{
    auto* c = new SumContext;
    start(*c);
    EXPECT_TRUE(waitFor([&] { return !c->JobInProcessing(); }));
    // An idle worker is not waited for: a wait would never return (the
    // program's time-out ends it), whatever the machine's speed.
    c->WaitEndProcessing();
    c->StopJobContext();
    EXPECT_FALSE(c->JobMutex() == nullptr);
    delete c; // the thread has already finished: no wait
}

// A context enabled from inside its own hand-over (the mutex is held) must
// not deadlock.
class SelfEnablingContext : public SumContext {
public:
    // Stop before this class's part goes (see WorkJobContext's destructor).
    ~SelfEnablingContext() override { StopJobContext(); }

protected:
    void DoFillJobData(const void* data) override
    {
        SumContext::DoFillJobData(data);
        SetEnableJobContext(true);
    }
};

TEST_F(JobContextTest, EnableFromInsideHandOverDoesNotDeadlock)
{
    SelfEnablingContext c;
    c.InitJobContext(&sink, SLOT(onReport(int, const void*)), false);
    const int job = 3;
    c.FillJobData(&job);
    EXPECT_TRUE(c.IsEnabledJobContext());
    EXPECT_TRUE(waitFor([&] { return c.evaluated == 1; }));
}

// Records, from inside its own hand-over, whether the context reports a job
// in processing then.
class InFillContext : public SumContext {
public:
    ~InFillContext() override { StopJobContext(); }
    std::atomic<int> seenInFill{-1};

protected:
    void DoFillJobData(const void* data) override
    {
        seenInFill = JobInProcessing() ? 1 : 0;
        SumContext::DoFillJobData(data);
    }
};

// A hand-over in progress is not a job: while DoFillJobData runs and the
// worker evaluates nothing, JobInProcessing() is false; once the hand-over
// has ended, the job is pending and then evaluated.
TEST_F(JobContextTest, HandOverInProgressIsNotProcessing)
{
    for (bool enabled : {true, false}) {
        SCOPED_TRACE(enabled ? "enabled" : "disabled");
        ReportSink localSink;
        InFillContext c;
        c.InitJobContext(&localSink, SLOT(onReport(int, const void*)), enabled);
        ASSERT_TRUE(waitFor([&] { return c.workerIdle(); }));
        const int job = 5;
        c.FillJobData(&job);
        EXPECT_EQ(c.seenInFill.load(), 0);
        if (enabled) {
            EXPECT_TRUE(waitFor([&] { return c.evaluated == 1; }));
            EXPECT_EQ(c.sum.load(), 5);
        } else {
            // Kept in the store and picked up after enabling.
            EXPECT_EQ(c.evaluated.load(), 0);
            c.SetEnableJobContext(true);
            EXPECT_TRUE(waitFor([&] { return c.evaluated == 1; }));
        }
    }
}

} // namespace
} // namespace Document
} // namespace Nuvel

#include "JobContextTest.moc"

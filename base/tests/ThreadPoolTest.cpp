#include "base/ThreadPool.h"
#include "base/tests/DeathTestChildren.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <cstdlib>
#ifdef __linux__
#include <sched.h>
#endif

namespace {

using Nuvel::ThreadPool;

// A job of `count` tasks that each wait, up to `limit`, until all of them
// have started: it only ends in time when `count` threads run it at once.
struct Rendezvous {
    int arrived = 0;
    int timedOut = 0;
};
Rendezvous rendezvous(int count, std::chrono::seconds limit)
{
    std::mutex m;
    std::condition_variable cv;
    Rendezvous met;
    Nuvel::parallelFor(count, [&](int) {
        std::unique_lock<std::mutex> lock(m);
        ++met.arrived;
        cv.notify_all();
        if (!cv.wait_for(lock, limit, [&] { return met.arrived == count; }))
            ++met.timedOut;
    });
    return met;
}

// Sets the pool's worker count for one test and restores the default.
class PoolWorkers : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { ThreadPool::instance().setWorkerCount(GetParam()); }
    void TearDown() override { ThreadPool::instance().setWorkerCount(0); }
};

TEST_P(PoolWorkers, RunsEveryIndexExactlyOnce)
{
    for (int count : {0, 1, 2, 3, 7, 64, 1000}) {
        std::vector<std::atomic<int>> hits(static_cast<size_t>(count));
        ThreadPool::instance().run(count, [&](int i) { hits[size_t(i)].fetch_add(1); });
        for (int i = 0; i < count; ++i)
            ASSERT_EQ(hits[size_t(i)].load(), 1) << "count " << count << " index " << i;
    }
}

TEST_P(PoolWorkers, NestedRunsFinishAtEveryDepth)
{
    // Three levels, each wider than the pool, so that every worker ends up
    // waiting for an inner job while others are busy.
    std::atomic<long> sum{0};
    Nuvel::parallelFor(12, [&](int a) {
        Nuvel::parallelFor(9, [&](int b) {
            Nuvel::parallelFor(5, [&](int c) { sum.fetch_add(a * 100 + b * 10 + c + 1); });
        });
    });
    long expected = 0;
    for (int a = 0; a < 12; ++a)
        for (int b = 0; b < 9; ++b)
            for (int c = 0; c < 5; ++c)
                expected += a * 100 + b * 10 + c + 1;
    EXPECT_EQ(sum.load(), expected);
}

TEST_P(PoolWorkers, RethrowsLowestThrowingIndexAfterAllEnded)
{
    std::atomic<int> ran{0};
    try {
        ThreadPool::instance().run(200, [&](int i) {
            ran.fetch_add(1);
            if (i == 150 || i == 37 || i == 90)
                throw std::runtime_error(std::to_string(i));
        });
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "37");
    }
    EXPECT_EQ(ran.load(), 200);

    // An exception of an inner job reaches the outer caller, and the pool
    // still works afterwards.
    EXPECT_THROW(Nuvel::parallelFor(8, [&](int a) {
        Nuvel::parallelFor(8, [&](int b) {
            if (a == 5 && b == 3)
                throw std::logic_error("inner");
        });
    }), std::logic_error);
    std::atomic<int> after{0};
    Nuvel::parallelFor(100, [&](int) { after.fetch_add(1); });
    EXPECT_EQ(after.load(), 100);
}

TEST_P(PoolWorkers, ManySmallJobsStartNoNewThreads)
{
    Nuvel::parallelFor(64, [](int) {}); // workers started here, if any
    std::uint64_t const started = ThreadPool::threadsStarted();
    long total = 0;
    for (int job = 0; job < 5000; ++job) {
        std::atomic<int> sum{0};
        int const n = 1 + job % 5;
        Nuvel::parallelFor(n, [&](int i) { sum.fetch_add(i + 1); });
        ASSERT_EQ(sum.load(), n * (n + 1) / 2) << "job " << job;
        total += sum.load();
    }
    EXPECT_GT(total, 0);
    EXPECT_EQ(ThreadPool::threadsStarted(), started);
}

TEST_P(PoolWorkers, ConcurrentCallersGetTheirOwnResults)
{
    int const callers = 6;
    std::vector<std::thread> threads;
    std::vector<int> failures(callers, 0);
    for (int c = 0; c < callers; ++c)
        threads.emplace_back([&, c] {
            for (int round = 0; round < 150; ++round) {
                int const n = 1 + (round * 7 + c) % 40;
                std::vector<int> out(size_t(n), -1);
                Nuvel::parallelFor(n, [&](int i) {
                    std::atomic<int> inner{0};
                    Nuvel::parallelFor(3, [&](int k) { inner.fetch_add(k); });
                    out[size_t(i)] = i * c + inner.load();
                });
                for (int i = 0; i < n; ++i)
                    if (out[size_t(i)] != i * c + 3)
                        ++failures[size_t(c)];
            }
        });
    for (std::thread& t : threads)
        t.join();
    for (int c = 0; c < callers; ++c)
        EXPECT_EQ(failures[size_t(c)], 0) << "caller " << c;
}

TEST_P(PoolWorkers, PostedJobRunsEveryIndexOnceByTheWait)
{
    for (int count : {0, 1, 2, 9, 300}) {
        std::vector<std::atomic<int>> hits(static_cast<size_t>(count));
        auto body = [&](int i) { hits[size_t(i)].fetch_add(1); };
        Nuvel::PostedJob job = ThreadPool::instance().post(count, body);
        EXPECT_EQ(job.pending(), count > 0);
        job.wait();
        EXPECT_FALSE(job.pending());
        for (int i = 0; i < count; ++i)
            ASSERT_EQ(hits[size_t(i)].load(), 1) << "count " << count << " index " << i;
        job.wait(); // a second wait does nothing
    }
}

TEST_P(PoolWorkers, PostedJobRethrowsInTheWaitAndTheDestructorWaits)
{
    std::atomic<int> ran{0};
    auto throwing = [&](int i) {
        ran.fetch_add(1);
        if (i == 40 || i == 7)
            throw std::runtime_error(std::to_string(i));
    };
    Nuvel::PostedJob job = ThreadPool::instance().post(64, throwing);
    try {
        job.wait();
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "7");
    }
    EXPECT_EQ(ran.load(), 64);

    std::atomic<int> ended{0};
    auto slow = [&](int) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ended.fetch_add(1);
    };
    {
        Nuvel::PostedJob unwaited = ThreadPool::instance().post(16, slow);
    }
    EXPECT_EQ(ended.load(), 16);

    // A job moved into another waits there; run() still works beside it.
    ended = 0;
    Nuvel::PostedJob moved;
    moved = ThreadPool::instance().post(16, slow);
    std::atomic<int> beside{0};
    Nuvel::parallelFor(10, [&](int) { beside.fetch_add(1); });
    moved.wait();
    EXPECT_EQ(beside.load(), 10);
    EXPECT_EQ(ended.load(), 16);
}

TEST_P(PoolWorkers, BackgroundJobsRunEveryIndexOnceBesideOtherJobs)
{
    // A background job and ordinary jobs posted at the same time from two
    // threads, ordinary ones nested too: every index of each runs once.
    std::vector<std::atomic<int>> background(3000);
    std::atomic<int> outside{0};
    std::thread side([&] {
        ThreadPool::Background const scope;
        ThreadPool::instance().run(int(background.size()), [&](int i) {
            if (!ThreadPool::inBackground())
                outside.fetch_add(1);
            background[size_t(i)].fetch_add(1);
        });
    });
    for (int round = 0; round < 20; ++round) {
        std::vector<std::atomic<int>> hits(40 * 7);
        Nuvel::parallelFor(40, [&](int a) {
            Nuvel::parallelFor(7, [&](int b) {
                if (ThreadPool::inBackground())
                    outside.fetch_add(1);
                hits[size_t(a * 7 + b)].fetch_add(1);
            });
        });
        for (size_t i = 0; i < hits.size(); ++i)
            ASSERT_EQ(hits[i].load(), 1) << "round " << round << " index " << i;
    }
    side.join();
    for (size_t i = 0; i < background.size(); ++i)
        ASSERT_EQ(background[i].load(), 1) << "background index " << i;
    EXPECT_EQ(outside.load(), 0) << "tasks that saw the wrong kind of job";
}

INSTANTIATE_TEST_SUITE_P(Counts, PoolWorkers, ::testing::Values(1, 2, 4, 16));

// The caller goes on while the workers run a posted job: the tasks wait
// for a flag that the caller sets only after post() returned (a post that
// ran them itself would time out).
TEST(ThreadPool, PostedJobRunsWhileTheCallerGoesOn)
{
    ThreadPool::instance().setWorkerCount(4);
    std::mutex m;
    std::condition_variable cv;
    bool go = false;
    std::atomic<int> timedOut{0}, ran{0};
    auto body = [&](int) {
        std::unique_lock<std::mutex> lock(m);
        if (!cv.wait_for(lock, std::chrono::seconds(20), [&] { return go; }))
            timedOut.fetch_add(1);
        ran.fetch_add(1);
    };
    Nuvel::PostedJob job = ThreadPool::instance().post(3, body);
    {
        std::lock_guard<std::mutex> lock(m);
        go = true;
    }
    cv.notify_all();
    job.wait();
    ThreadPool::instance().setWorkerCount(0);
    EXPECT_EQ(timedOut.load(), 0);
    EXPECT_EQ(ran.load(), 3);
}

TEST(ThreadPool, PostedJobOnOneWorkerRunsInTheWaitInOrder)
{
    ThreadPool::instance().setWorkerCount(1);
    std::vector<int> order;
    auto body = [&](int i) { order.push_back(i); };
    Nuvel::PostedJob job = ThreadPool::instance().post(20, body);
    EXPECT_TRUE(order.empty());
    job.wait();
    ThreadPool::instance().setWorkerCount(0);
    ASSERT_EQ(order.size(), 20u);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(order[size_t(i)], i);
}

// A job posted while the workers are busy with a background job gets
// them: its three tasks each wait until all three have started, which only
// happens when two workers leave the background job, whose tasks would
// otherwise keep them for a minute. The background job is stopped
// afterwards, and every one of its indices still runs once.
TEST(ThreadPool, BackgroundJobGivesWayToAJobPostedAfterIt)
{
    ThreadPool::instance().setWorkerCount(4);
    constexpr int Count = 600000;
    std::vector<std::atomic<char>> ran(Count);
    std::atomic<bool> stop{false};
    std::atomic<int> started{0};
    std::thread side([&] {
        ThreadPool::Background const scope;
        ThreadPool::instance().run(Count, [&](int i) {
            ran[size_t(i)].fetch_add(1);
            started.fetch_add(1);
            auto const until = std::chrono::steady_clock::now() + std::chrono::microseconds(100);
            while (!stop.load() && std::chrono::steady_clock::now() < until) {
            }
        });
    });
    // The workers are on the background job.
    while (started.load() < 200)
        std::this_thread::yield();

    Rendezvous const met = rendezvous(3, std::chrono::seconds(10));
    stop.store(true);
    side.join();
    ThreadPool::instance().setWorkerCount(0);
    EXPECT_EQ(met.timedOut, 0);
    for (int i = 0; i < Count; ++i)
        ASSERT_EQ(ran[size_t(i)].load(), 1) << i;
}

// Background jobs keep all workers but two to themselves at most: with six
// workers (five threads besides the callers), never more than four pool
// threads run background tasks at once, however many tasks wait.
TEST(ThreadPool, BackgroundJobsLeaveTwoWorkersFree)
{
    ThreadPool::instance().setWorkerCount(6);
    std::mutex m;
    std::set<std::thread::id> callers;
    std::atomic<int> now{0}, most{0};
    auto body = [&](int) {
        bool fromCaller;
        {
            std::lock_guard<std::mutex> lock(m);
            fromCaller = callers.count(std::this_thread::get_id()) != 0;
        }
        int const n = fromCaller ? now.load() : now.fetch_add(1) + 1;
        int seen = most.load();
        while (n > seen && !most.compare_exchange_weak(seen, n)) {
        }
        auto const until = std::chrono::steady_clock::now() + std::chrono::milliseconds(2);
        while (std::chrono::steady_clock::now() < until) {
        }
        if (!fromCaller)
            now.fetch_sub(1);
    };
    std::vector<std::thread> sides;
    for (int t = 0; t < 3; ++t)
        sides.emplace_back([&] {
            {
                std::lock_guard<std::mutex> lock(m);
                callers.insert(std::this_thread::get_id());
            }
            ThreadPool::Background const scope;
            ThreadPool::instance().run(100, body);
        });
    for (std::thread& th : sides)
        th.join();
    ThreadPool::instance().setWorkerCount(0);
    EXPECT_LE(most.load(), 4);
    EXPECT_GE(most.load(), 2) << "the workers took no part";
}

TEST(ThreadPool, OneWorkerRunsOnTheCallerInOrder)
{
    ThreadPool::instance().setWorkerCount(1);
    EXPECT_EQ(ThreadPool::instance().workerCount(), 1);
    std::vector<int> order;
    std::set<std::thread::id> ids;
    Nuvel::parallelFor(50, [&](int i) {
        order.push_back(i);
        ids.insert(std::this_thread::get_id());
    });
    ThreadPool::instance().setWorkerCount(0);
    ASSERT_EQ(order.size(), 50u);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(order[size_t(i)], i);
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_EQ(*ids.begin(), std::this_thread::get_id());
}

TEST(ThreadPool, TasksRunAtTheSameTime)
{
    // Four tasks that each wait until all four have started: only finishes
    // if four threads work on one job at once.
    ThreadPool::instance().setWorkerCount(4);
    Rendezvous const met = rendezvous(4, std::chrono::seconds(20));
    ThreadPool::instance().setWorkerCount(0);
    EXPECT_EQ(met.timedOut, 0);
    EXPECT_EQ(met.arrived, 4);
}

TEST(ThreadPool, DefaultCountIsTheCoresAndThreadsStartOnce)
{
    ThreadPool::instance().setWorkerCount(0);
    EXPECT_GE(ThreadPool::instance().workerCount(), 1);
    EXPECT_LE(ThreadPool::instance().workerCount(), int(std::max(1u, std::thread::hardware_concurrency())));
    ThreadPool::instance().setWorkerCount(3);
    std::uint64_t const before = ThreadPool::threadsStarted();
    Nuvel::parallelFor(10, [](int) {});
    Nuvel::parallelFor(10, [](int) {});
    EXPECT_EQ(ThreadPool::threadsStarted() - before, 2u);
    ThreadPool::instance().setWorkerCount(0);
}

#ifdef __linux__
// A process that may run on one core only (as under taskset) gets one worker,
// whatever the machine has. The pool is made in a fresh child whose affinity
// is set first.
TEST(ThreadPoolDeathTest, DefaultCountFollowsTheAffinity)
{
    const CorvantaTest::DeathTestChildren children; // what the children leave goes with it
    EXPECT_EXIT(
        {
            cpu_set_t all;
            CPU_ZERO(&all);
            if (sched_getaffinity(0, sizeof all, &all) != 0)
                std::_Exit(200);
            int first = 0;
            while (!CPU_ISSET(first, &all))
                ++first;
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(first, &one);
            if (sched_setaffinity(0, sizeof one, &one) != 0)
                std::_Exit(201);
            std::_Exit(std::min(ThreadPool::instance().workerCount(), 199));
        },
        ::testing::ExitedWithCode(1), "");
}
#endif

TEST(ThreadPool, PiecesSplitTheRangeAsStated)
{
    struct Case {
        int count, pieces;
    };
    for (Case c : {Case{0, 4}, Case{1, 4}, Case{3, 8}, Case{10, 1}, Case{10, 3}, Case{1000, 7}, Case{17, 17}}) {
        std::mutex m;
        std::vector<std::pair<int, int>> got;
        Nuvel::parallelForPieces(c.count, c.pieces, [&](int first, int last) {
            std::lock_guard<std::mutex> lock(m);
            got.emplace_back(first, last);
        });
        std::sort(got.begin(), got.end());
        std::vector<std::pair<int, int>> want;
        if (c.count > 0) {
            int const p = std::max(1, c.pieces);
            for (int i = 0; i < p; ++i) {
                int const a = int(std::int64_t(c.count) * i / p), b = int(std::int64_t(c.count) * (i + 1) / p);
                if (a < b)
                    want.emplace_back(a, b);
            }
        }
        EXPECT_EQ(got, want) << c.count << " in " << c.pieces;
    }
}

} // namespace

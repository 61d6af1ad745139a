#pragma once
// The process's one pool of worker threads.
//
// ThreadPool::instance() holds workerCount() - 1 threads, started together
// the first time a call needs them and joined at exit; the calling thread
// is always the remaining worker. run(count, body) calls body(i) once for
// every i in [0, count) and returns when all calls have ended. Indices are
// handed out one at a time to whichever worker is free, so many small tasks
// balance themselves; the caller takes indices too and never sleeps while
// one of its own indices is still unclaimed.
//
// Nesting: a task may call run() again (from a worker or from the caller).
// The inner call's caller works on the inner indices itself, so it always
// finishes even when every other worker is busy: no deadlock, whatever the
// depth. Several threads may call run() at the same time; their jobs are
// served in the order they were posted.
//
// Exceptions: an exception thrown by body(i) is caught on the thread that
// ran it; the remaining indices still run, and once every index has ended
// the exception of the lowest throwing index is rethrown on the caller.
//
// Worker count: the number of cores the process may run on (its CPU
// affinity on Linux, else hardware_concurrency(); at least 1) unless set with
// setWorkerCount(); a count of 1 runs everything on the caller, in index
// order. Changing the count joins the workers; call it while no job runs
// and never from inside a task.
//
// Cost: posting a job takes one mutex and wakes the sleeping workers; an
// index costs one atomic increment. Thread creation happens once per
// process (and again after each setWorkerCount()).
//
// Posting without waiting: post(count, body) hands the indices to the
// workers and returns at once, so that the caller goes on with other work;
// the returned PostedJob's wait() takes the indices no worker has claimed
// yet, returns once every index has ended and rethrows as run() does. The
// body must outlive the wait; destroying an unwaited PostedJob waits (and
// drops the exception). With one worker every index runs in wait(), on the
// caller, in index order.
//
// Background work: jobs posted by a thread inside a ThreadPool::Background
// scope (and the jobs their tasks post in turn) come after every other job.
// A worker takes an index of a background job only while no other job waits,
// and leaves it after the index it runs when another job is posted, so that
// work made beside the main one (the canvas's heights while the photo
// arrives and is painted) fills the cores the main work leaves idle instead
// of holding it up. At most all workers but two are on background jobs at
// once (at least one), so that with their callers one core stays for the
// threads that feed the main work. The background job's own caller keeps
// taking its indices, so it always finishes. Which thread runs an index changes, never
// which indices there are or what they compute.

#include <cstdint>
#include <type_traits>
#include <utility>

namespace Nuvel {

class ThreadPool;

// A job handed to the pool by ThreadPool::post(); see above.
class PostedJob {
public:
    PostedJob() = default;
    PostedJob(PostedJob&& other) noexcept : m_job(other.m_job) { other.m_job = nullptr; }
    PostedJob& operator=(PostedJob&& other) noexcept;
    ~PostedJob();
    PostedJob(const PostedJob&) = delete;
    PostedJob& operator=(const PostedJob&) = delete;

    // Whether there is a job not waited for yet.
    bool pending() const { return m_job != nullptr; }
    // Runs the unclaimed indices here, waits for the rest and rethrows the
    // exception of the lowest throwing index. Does nothing when not pending.
    void wait();

private:
    friend class ThreadPool;
    struct Impl;
    explicit PostedJob(Impl* job) : m_job(job) {}
    Impl* m_job = nullptr;
};

class ThreadPool {
public:
    static ThreadPool& instance();

    // Threads that share a job's work, the caller included (>= 1).
    int workerCount() const;

    // Sets the worker count (n <= 0: the cores, as above). Waits for the
    // present workers to finish their tasks and joins them; the new workers
    // start when next needed. For tests and benchmarks.
    void setWorkerCount(int n);

    // Threads the pool has started since the process began.
    static std::uint64_t threadsStarted();

    // While one lives, the jobs this thread posts are background jobs (see
    // the header comment). Scopes nest.
    class Background {
    public:
        Background();
        ~Background();
        Background(const Background&) = delete;
        Background& operator=(const Background&) = delete;
    };
    // Whether this thread is inside a Background scope, or runs a task of a
    // background job.
    static bool inBackground();

    // Calls body(i) for every i in [0, count), on up to workerCount()
    // threads; see the header comment for ordering and exceptions.
    template <class Body>
    void run(int count, Body&& body)
    {
        using B = std::remove_reference_t<Body>;
        runErased(count, [](void* ctx, int i) { (*static_cast<B*>(ctx))(i); },
            const_cast<void*>(static_cast<const void*>(&body)));
    }

    // Hands body(i) for every i in [0, count) to the workers and returns
    // without waiting; `body` is held by reference until the wait.
    template <class Body>
    PostedJob post(int count, Body& body)
    {
        return postErased(count, [](void* ctx, int i) { (*static_cast<Body*>(ctx))(i); },
            const_cast<void*>(static_cast<const void*>(&body)));
    }

    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

private:
    ThreadPool();
    ~ThreadPool();

    using Fn = void (*)(void*, int);
    void runErased(int count, Fn fn, void* ctx);
    PostedJob postErased(int count, Fn fn, void* ctx);
    friend class PostedJob;

    struct State;
    struct ShutdownGuard;
    State* m_state;
};

// Calls body(i) for every i in [0, count) on the pool's workers.
template <class Body>
void parallelFor(int count, Body&& body)
{
    ThreadPool::instance().run(count, std::forward<Body>(body));
}

// Calls body(first, last) on `pieces` contiguous pieces of [0, count): piece
// p is [count * p / pieces, count * (p + 1) / pieces). Empty pieces are
// skipped. Which thread runs a piece is not fixed; the split is.
template <class Body>
void parallelForPieces(int count, int pieces, Body&& body)
{
    if (count <= 0)
        return;
    if (pieces <= 1) {
        body(0, count);
        return;
    }
    ThreadPool::instance().run(pieces, [&](int p) {
        int const first = int(std::int64_t(count) * p / pieces);
        int const last = int(std::int64_t(count) * (p + 1) / pieces);
        if (first < last)
            body(first, last);
    });
}

} // namespace Nuvel

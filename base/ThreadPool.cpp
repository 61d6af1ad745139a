#include "base/ThreadPool.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <limits>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#ifdef __linux__
#include <sched.h>
#endif

namespace Nuvel {

namespace {

std::atomic<std::uint64_t> g_threadsStarted{0};

// Background scopes of this thread, plus one while it runs a task of a
// background job.
thread_local int t_background = 0;

// The cores this process may run on (its CPU affinity, so that a run under
// taskset gets as many workers as it has cores), else the machine's.
int hardwareWorkers()
{
#ifdef __linux__
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return CPU_COUNT(&set);
#endif
    return int(std::max(1u, std::thread::hardware_concurrency()));
}

// One run() call. Lives on the caller's stack; the caller leaves only when
// every index has ended and no worker holds the job any more.
struct Job {
    void (*fn)(void*, int) = nullptr;
    void* ctx = nullptr;
    int count = 0;
    bool background = false;     // posted inside a Background scope
    std::atomic<int> next{0};    // next index to hand out
    std::atomic<int> left{0};    // indices not yet ended
    int users = 0;               // workers holding the job (pool mutex)
    std::mutex errorMutex;
    std::exception_ptr error;    // of the lowest throwing index
    int errorIndex = std::numeric_limits<int>::max();

    // Runs indices until none is left to claim; with `stop`, also returns
    // once it reads true after an index (a worker on a background job
    // leaving it for a job posted meanwhile).
    void work(const std::atomic<int>* stop = nullptr)
    {
        struct Scope {
            bool on;
            explicit Scope(bool b) : on(b) { t_background += on; }
            ~Scope() { t_background -= on; }
        } const scope(background);
        for (;;) {
            int const i = next.fetch_add(1, std::memory_order_relaxed);
            if (i >= count)
                return;
            try {
                fn(ctx, i);
            } catch (...) {
                std::lock_guard<std::mutex> lock(errorMutex);
                if (i < errorIndex) {
                    errorIndex = i;
                    error = std::current_exception();
                }
            }
            left.fetch_sub(1, std::memory_order_acq_rel);
            if (stop && stop->load(std::memory_order_relaxed) > 0)
                return;
        }
    }
};

} // namespace

struct ThreadPool::State {
    std::mutex mutex;
    std::condition_variable wake;  // workers: a job was posted, or stop
    std::condition_variable done;  // callers: a worker let go of a job
    std::deque<Job*> queue;        // jobs with indices possibly unclaimed
    std::deque<Job*> background;   // the same for background jobs, served after queue
    std::atomic<int> queued{0};    // queue.size(), read without the mutex
    int onBackground = 0;          // workers on background jobs
    std::vector<std::thread> threads;
    int configured = 0;            // 0: the cores
    int const cores = hardwareWorkers(); // read once, when the pool is made
    bool stop = false;
    bool shutDown = false;         // after exit began: everything inline

    int workers() const { return configured > 0 ? configured : cores; }
    // Workers that may be on background jobs at once: with the caller of
    // one, all cores but one, which stays for the threads that feed the
    // main work (a transfer's hand-overs wait for a core otherwise).
    int backgroundWorkers() const { return std::max(1, workers() - 2); }

    bool post(Job& job, int minCount);
    void finish(Job& job, bool posted);

    void workerLoop()
    {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            wake.wait(lock, [&] {
                return stop || !queue.empty() || (!background.empty() && onBackground < backgroundWorkers());
            });
            if (stop)
                return;
            bool const main = !queue.empty();
            std::deque<Job*>& from = main ? queue : background;
            Job* job = from.front();
            if (job->next.load(std::memory_order_relaxed) >= job->count) {
                from.pop_front();
                if (main)
                    queued.store(int(queue.size()), std::memory_order_relaxed);
                continue;
            }
            ++job->users;
            onBackground += !main;
            lock.unlock();
            job->work(main ? nullptr : &queued);
            lock.lock();
            if (--job->users == 0)
                done.notify_all();
            if (!main) {
                // A worker held back by the limit may take its place.
                --onBackground;
                wake.notify_one();
            }
        }
    }

    // Starts the missing workers; called with the mutex held.
    void startWorkers()
    {
        if (stop)
            return;
        int const wanted = workers() - 1;
        while (int(threads.size()) < wanted) {
            try {
                threads.emplace_back([this] { workerLoop(); });
            } catch (const std::system_error&) {
                return; // no thread to spare: the callers do the work
            }
            g_threadsStarted.fetch_add(1, std::memory_order_relaxed);
        }
    }

    // Stops and joins every worker; called without the mutex.
    void joinWorkers()
    {
        std::vector<std::thread> old;
        {
            std::lock_guard<std::mutex> lock(mutex);
            stop = true;
            old.swap(threads);
        }
        wake.notify_all();
        for (std::thread& t : old)
            t.join();
        std::lock_guard<std::mutex> lock(mutex);
        stop = false;
    }
};

// Joins the workers when the process exits; the pool itself is never
// destroyed, so a static destructor that runs later still finds it and
// runs its loops on the calling thread.
struct ThreadPool::ShutdownGuard {
    State* state;
    ~ShutdownGuard()
    {
        {
            std::lock_guard<std::mutex> lock(state->mutex);
            state->shutDown = true;
        }
        state->joinWorkers();
    }
};

ThreadPool::ThreadPool() : m_state(new State) {}

ThreadPool::~ThreadPool() = default;

ThreadPool& ThreadPool::instance()
{
    static ThreadPool* pool = new ThreadPool;
    static ShutdownGuard guard{pool->m_state};
    (void)guard;
    return *pool;
}

int ThreadPool::workerCount() const
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->workers();
}

void ThreadPool::setWorkerCount(int n)
{
    m_state->joinWorkers();
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->configured = std::max(0, n);
}

std::uint64_t ThreadPool::threadsStarted()
{
    return g_threadsStarted.load(std::memory_order_relaxed);
}

ThreadPool::Background::Background()
{
    ++t_background;
}

ThreadPool::Background::~Background()
{
    --t_background;
}

bool ThreadPool::inBackground()
{
    return t_background > 0;
}

// Puts the job in the queue when there are workers to take it; false when
// the caller must run every index itself.
bool ThreadPool::State::post(Job& job, int minCount)
{
    State& s = *this;
    bool posted = false;
    if (job.count >= minCount) {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (!s.shutDown && s.workers() > 1) {
            s.startWorkers();
            if (!s.threads.empty()) {
                if (job.background) {
                    s.background.push_back(&job);
                } else {
                    s.queue.push_back(&job);
                    s.queued.store(int(s.queue.size()), std::memory_order_relaxed);
                }
                posted = true;
            }
        }
    }
    if (posted)
        s.wake.notify_all();
    return posted;
}

// Works on the job's unclaimed indices, then waits until no worker holds
// it any more and rethrows its exception.
void ThreadPool::State::finish(Job& job, bool posted)
{
    State& s = *this;
    job.work();
    if (posted) {
        std::unique_lock<std::mutex> lock(s.mutex);
        std::deque<Job*>& from = job.background ? s.background : s.queue;
        auto it = std::find(from.begin(), from.end(), &job);
        if (it != from.end())
            from.erase(it);
        if (!job.background)
            s.queued.store(int(s.queue.size()), std::memory_order_relaxed);
        s.done.wait(lock, [&] {
            return job.users == 0 && job.left.load(std::memory_order_acquire) == 0;
        });
    }
    if (job.error)
        std::rethrow_exception(job.error);
}

void ThreadPool::runErased(int count, Fn fn, void* ctx)
{
    if (count <= 0)
        return;
    Job job;
    job.fn = fn;
    job.ctx = ctx;
    job.count = count;
    job.background = t_background > 0;
    job.left.store(count, std::memory_order_relaxed);
    m_state->finish(job, m_state->post(job, 2));
}

struct PostedJob::Impl {
    ThreadPool::State* state = nullptr;
    Job job;
    bool posted = false;
};

PostedJob ThreadPool::postErased(int count, Fn fn, void* ctx)
{
    if (count <= 0)
        return PostedJob();
    auto* impl = new PostedJob::Impl;
    impl->state = m_state;
    impl->job.fn = fn;
    impl->job.ctx = ctx;
    impl->job.count = count;
    impl->job.background = t_background > 0;
    impl->job.left.store(count, std::memory_order_relaxed);
    try {
        impl->posted = m_state->post(impl->job, 1);
    } catch (...) {
        delete impl;
        throw;
    }
    return PostedJob(impl);
}

void PostedJob::wait()
{
    if (!m_job)
        return;
    Impl* const impl = m_job;
    m_job = nullptr;
    struct Free {
        Impl* impl;
        ~Free() { delete impl; }
    } const free{impl};
    impl->state->finish(impl->job, impl->posted);
}

PostedJob& PostedJob::operator=(PostedJob&& other) noexcept
{
    if (this != &other) {
        try {
            wait();
        } catch (...) {
        }
        m_job = other.m_job;
        other.m_job = nullptr;
    }
    return *this;
}

PostedJob::~PostedJob()
{
    try {
        wait();
    } catch (...) {
    }
}

} // namespace Nuvel

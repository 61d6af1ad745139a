// A small program of the ThreadSanitizer build (ctest -L tsan_order): two
// threads hand a plain int over, or race on it, through Qt's signals and
// invoked calls. The run-time is told the order that Qt gives by the
// program's own definitions in front of Qt (cmake/TsanQtOrder.cpp, linked
// into every program of that build): a sound hand-over must stay silent
// and a real race must still be reported, with its report naming g_value.
//
//   corvanta-tsan-order-probe MODE
//   race-plain     two threads write it with no Qt call between: a race
//   race-signals   two threads each emit a signal of their own (direct
//                  connections) around their access: a race
//   race-unrelated a thread hands its value over through a blocking queued
//                  signal while a third thread, which only emits signals
//                  of its own, writes it too: a race
//   blocking       a blocking queued signal's slot writes, the emitter
//                  reads once the signal returns: sound
//   invoke         the same through a blocking QMetaObject::invokeMethod
//   queued         the emitter writes, then a queued signal's slot reads
//   finished       a QThread's run() writes, then the slot that its
//                  finished() signal (emitted inside Qt) reaches through a
//                  queued connection reads on the main thread: sound
//   race-finished  the same QThread writes, and the main thread writes
//                  too before the thread has finished: a race
// Exits 0 after the hand-over; the run-time's exit status (66) marks a
// report. A QThread's own code is checked as a std::thread's is (its run()
// and the slots it serves are our code); only code run inside
// pthread_once (std::call_once, std::async, QThread::create) goes unchecked
// under the build's ignore_noninstrumented_modules=1 (docs/build.md).
#include <QApplication>
#include <QCoreApplication>
#include <QObject>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <thread>
#include <cstdio>
#include <cstring>

namespace {

int g_value = 0;
std::atomic<int> g_step{0};

// Waits for `step` without giving the run-time any order (a relaxed spin).
void waitFor(int step)
{
    while (g_step.load(std::memory_order_relaxed) < step)
        QThread::yieldCurrentThread();
}

} // namespace

class Pinger : public QObject {
    Q_OBJECT
signals:
    void ping();
};

class Keeper : public QObject {
    Q_OBJECT
public slots:
    void write() { g_value = 7; }
    void read() { std::printf("read %d\n", g_value); }
};

namespace {

// Runs `body` on a thread of its own while the main thread's loop serves
// the queued calls; returns once the thread has ended.
template <class F>
void onWorker(F body)
{
    std::thread worker([body] {
        body();
        QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
    });
    QCoreApplication::exec();
    worker.join();
}

int racePlain()
{
    std::thread first([] {
        g_value = 1;
        g_step.store(1, std::memory_order_relaxed);
    });
    std::thread second([] {
        waitFor(1);
        g_value = 2;
        g_step.store(2, std::memory_order_relaxed);
    });
    first.join();
    second.join();
    return 0;
}

int raceSignals()
{
    Pinger a;
    Pinger b;
    QObject::connect(&a, &Pinger::ping, [] {});
    QObject::connect(&b, &Pinger::ping, [] {});
    // Emitted from two threads of their own: the connections are direct.
    std::thread first([&a] {
        g_value = 1;
        emit a.ping();
        g_step.store(1, std::memory_order_relaxed);
    });
    std::thread second([&b] {
        waitFor(1);
        emit b.ping();
        g_value = 2;
        g_step.store(2, std::memory_order_relaxed);
    });
    first.join();
    second.join();
    return 0;
}

int raceUnrelated()
{
    Keeper keeper;
    Pinger handOver;
    Pinger other;
    QObject::connect(&handOver, &Pinger::ping, &keeper, &Keeper::read, Qt::BlockingQueuedConnection);
    QObject::connect(&other, &Pinger::ping, [] {});
    std::thread third([&other] {
        waitFor(1);
        emit other.ping();
        g_value = 3;
        g_step.store(2, std::memory_order_relaxed);
    });
    onWorker([&handOver] {
        g_value = 5;
        g_step.store(1, std::memory_order_relaxed);
        waitFor(2);
        emit handOver.ping();
    });
    third.join();
    return 0;
}

int blocking()
{
    Keeper keeper;
    Pinger pinger;
    QObject::connect(&pinger, &Pinger::ping, &keeper, &Keeper::write, Qt::BlockingQueuedConnection);
    onWorker([&pinger] {
        emit pinger.ping();
        std::printf("read %d\n", g_value);
    });
    return 0;
}

int invoke()
{
    Keeper keeper;
    onWorker([&keeper] {
        QMetaObject::invokeMethod(&keeper, [] { g_value = 9; }, Qt::BlockingQueuedConnection);
        std::printf("read %d\n", g_value);
    });
    return 0;
}

int queued()
{
    Keeper keeper;
    Pinger pinger;
    QObject::connect(&pinger, &Pinger::ping, &keeper, &Keeper::read, Qt::QueuedConnection);
    QObject::connect(&pinger, &Pinger::ping, QCoreApplication::instance(), &QCoreApplication::quit,
                     Qt::QueuedConnection);
    std::thread worker([&pinger] {
        g_value = 4;
        emit pinger.ping();
    });
    QCoreApplication::exec();
    worker.join();
    return 0;
}

class Writer : public QThread {
public:
    explicit Writer(int step) : m_step(step) {}

protected:
    void run() override
    {
        g_value = 6;
        g_step.store(m_step, std::memory_order_relaxed);
    }

private:
    int m_step;
};

// Qt emits finished() itself, from inside its own library, where the
// program's definitions in front of Qt do not see the emission. When the
// main thread sleeps in its loop, the wake-up through a file descriptor
// orders the two threads for the run-time; a main thread kept busy by a
// zero-interval timer picks the queued call up without one, so only the
// order told at the signal can say that the slot comes after the write.
// Without it about one hand-over in two was reported: twenty rounds, each
// with a thread of its own, make a missing order all but certain to show.
int finished()
{
    QTimer busy;
    QObject::connect(&busy, &QTimer::timeout, [] {});
    busy.start(0);
    for (int round = 0; round < 20; ++round) {
        Writer writer(round + 1);
        Keeper keeper;
        QObject::connect(&writer, &QThread::finished, &keeper, &Keeper::read, Qt::QueuedConnection);
        QObject::connect(&writer, &QThread::finished, QCoreApplication::instance(), &QCoreApplication::quit,
                         Qt::QueuedConnection);
        writer.start();
        QCoreApplication::exec();
        writer.wait();
    }
    return 0;
}

int raceFinished()
{
    Writer writer(1);
    Keeper keeper;
    QObject::connect(&writer, &QThread::finished, &keeper, &Keeper::read, Qt::QueuedConnection);
    QObject::connect(&writer, &QThread::finished, QCoreApplication::instance(), &QCoreApplication::quit,
                     Qt::QueuedConnection);
    writer.start();
    waitFor(1);
    g_value = 8; // the thread's write came first, with nothing between
    QCoreApplication::exec();
    writer.wait();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // The editor's application object, whose event delivery is watched.
    QApplication app(argc, argv);
    char const* mode = argc > 1 ? argv[1] : "";
    if (!std::strcmp(mode, "race-plain"))
        return racePlain();
    if (!std::strcmp(mode, "race-signals"))
        return raceSignals();
    if (!std::strcmp(mode, "race-unrelated"))
        return raceUnrelated();
    if (!std::strcmp(mode, "blocking"))
        return blocking();
    if (!std::strcmp(mode, "invoke"))
        return invoke();
    if (!std::strcmp(mode, "queued"))
        return queued();
    if (!std::strcmp(mode, "finished"))
        return finished();
    if (!std::strcmp(mode, "race-finished"))
        return raceFinished();
    std::fprintf(stderr, "usage: corvanta-tsan-order-probe race-plain|race-signals|race-unrelated|blocking|invoke|queued|"
                         "finished|race-finished\n");
    return 2;
}

#include "QtOrderProbe.moc"

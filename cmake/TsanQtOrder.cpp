// The CORVANTA_TSAN build only (linked into every program with the
// suppressions, see CMakeLists.txt and docs/build.md).
//
// ThreadSanitizer sees the order that a lock, a wait or a hand-over gives
// only where the synchronisation runs instrumented code or an intercepted
// pthread call. The system's Qt is not instrumented, and its mutexes,
// semaphores, thread ends and queued signals synchronise through futexes
// and atomics of its own: every datum handed over through them would be
// reported as a race in our code. These definitions stand in front of the
// Qt functions that our code calls (the program's own definitions come
// first for its calls and, the program being linked with -rdynamic, for
// the libraries it loads) and tell the run-time the order they give:
//
// - a mutex or read-write lock: acquire after locking, release before
//   unlocking (the inline fast paths in our code are atomics on the same
//   word, which the run-time already sees);
// - a semaphore: release before release(), acquire after acquire();
// - a thread: start() releases and the started() signal (on the thread
//   itself) acquires; its end (the finished() signal, before Qt marks it
//   not running) releases, and wait(), isRunning() false and isFinished()
//   true acquire; started() and finished() also release as an emission
//   does, for the calls queued on them (Qt emits both inside its own
//   library, out of sight of the definition in front of activate);
// - a wait condition: waking releases, the end of a wait acquires (and the
//   mutex it locked again);
// - a signal: emitting releases, and every queued call (a MetaCall event,
//   or one of our own posted events) delivered through the application
//   object acquires before and releases after it; an emission by an object
//   that has a blocking queued connection (made by QObject::connect with
//   Qt::BlockingQueuedConnection) acquires once it returns, and so does a
//   blocking QMetaObject::invokeMethod, which releases before it as every
//   invokeMethod does. Other emissions acquire nothing: two threads that
//   only emit signals are not ordered by them, and a race between them is
//   reported.
//
// The queued calls share one order: it may hide a race between two
// unrelated queued hand-overs. A signal that Qt emits inside its own
// library, other than a thread's started() and finished(), releases
// nothing: a call queued on it (a QTimer's timeout() from another thread,
// say) that reads what the emitting thread wrote is reported although Qt
// ordered it, unless something else orders the two (docs/build.md).
//
// The senders with a blocking queued connection are kept in a fixed table
// of relaxed atomics (no lock: a lock would order every emitting thread
// with every other), each entry cleared when its object is destroyed. A
// sender whose blocking connection is disconnected stays in it until then;
// a full table takes no more senders, whose blocking returns then acquire
// nothing (a report, never a hidden race).
#ifndef CORVANTA_TSAN
#error "TsanQtOrder.cpp belongs to the CORVANTA_TSAN build"
#endif

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMetaMethod>
#include <QMetaObject>
#include <QObject>
#include <QEvent>
#include <QThread>
#include <QVariant>

#include <dlfcn.h>
#include <sanitizer/tsan_interface.h>

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace {

char g_queued;

template <class F>
F realFunction(char const* name)
{
    void* f = dlsym(RTLD_NEXT, name);
    if (!f)
        f = dlsym(RTLD_DEFAULT, name);
    return reinterpret_cast<F>(f);
}

// The real function, looked up on first use and kept in a relaxed atomic:
// a function-local static would be guarded by __cxa_guard, which the
// run-time takes for an order between the first caller and every later one.
#define CORVANTA_REAL(type, name)                                                                                      \
    using RealType = type;                                                                                             \
    static std::atomic<RealType> realSlot{nullptr};                                                                    \
    RealType real = realSlot.load(std::memory_order_relaxed);                                                          \
    if (!real) {                                                                                                       \
        real = realFunction<RealType>(name);                                                                           \
        realSlot.store(real, std::memory_order_relaxed);                                                               \
    }

void acquire(void const* key) { __tsan_acquire(const_cast<void*>(key)); }
void release(void const* key) { __tsan_release(const_cast<void*>(key)); }

bool queuedCall(QEvent const* e)
{
    return e && (e->type() == QEvent::MetaCall || e->type() >= QEvent::User);
}

bool blocking(Qt::ConnectionType type)
{
    return (int(type) & ~int(Qt::UniqueConnection)) == int(Qt::BlockingQueuedConnection);
}

// ---- the senders with a blocking queued connection
constexpr std::size_t kSenders = 4096;
std::atomic<QObject const*> g_senders[kSenders];
QObject const* const kGone = reinterpret_cast<QObject const*>(std::uintptr_t(1));

std::size_t slotOf(QObject const* o)
{
    return (std::uintptr_t(o) >> 4) * 0x9E3779B97F4A7C15ull % kSenders;
}

bool hasBlockingConnection(QObject const* sender)
{
    std::size_t i = slotOf(sender);
    for (std::size_t n = 0; n < kSenders; ++n, i = (i + 1) % kSenders) {
        QObject const* const o = g_senders[i].load(std::memory_order_relaxed);
        if (o == sender)
            return true;
        if (!o)
            return false;
    }
    return false;
}

void forgetSender(QObject const* sender)
{
    std::size_t i = slotOf(sender);
    for (std::size_t n = 0; n < kSenders; ++n, i = (i + 1) % kSenders) {
        QObject const* o = g_senders[i].load(std::memory_order_relaxed);
        if (!o)
            return;
        if (o == sender)
            g_senders[i].compare_exchange_strong(o, kGone, std::memory_order_relaxed);
    }
}

void noteBlockingSender(QObject const* sender)
{
    if (!sender || hasBlockingConnection(sender))
        return;
    std::size_t i = slotOf(sender);
    for (std::size_t n = 0; n < kSenders; ++n, i = (i + 1) % kSenders) {
        QObject const* o = g_senders[i].load(std::memory_order_relaxed);
        if (o && o != kGone)
            continue;
        if (g_senders[i].compare_exchange_strong(o, sender, std::memory_order_relaxed)) {
            QObject::connect(
                sender, &QObject::destroyed, [sender] { forgetSender(sender); });
            return;
        }
    }
}

} // namespace

// ---- mutexes
void corvantaLockInternal(void* self) __asm__("_ZN11QBasicMutex12lockInternalEv");
void corvantaLockInternal(void* self)
{
    CORVANTA_REAL(void (*)(void*), "_ZN11QBasicMutex12lockInternalEv");
    real(self);
    acquire(self);
}

bool corvantaLockInternalTimed(void* self, int timeout) __asm__("_ZN11QBasicMutex12lockInternalEi");
bool corvantaLockInternalTimed(void* self, int timeout)
{
    CORVANTA_REAL(bool (*)(void*, int), "_ZN11QBasicMutex12lockInternalEi");
    bool const locked = real(self, timeout);
    if (locked)
        acquire(self);
    return locked;
}

void corvantaUnlockInternal(void* self) __asm__("_ZN11QBasicMutex14unlockInternalEv");
void corvantaUnlockInternal(void* self)
{
    CORVANTA_REAL(void (*)(void*), "_ZN11QBasicMutex14unlockInternalEv");
    release(self);
    real(self);
}

void corvantaMutexLock(void* self) __asm__("_ZN6QMutex4lockEv");
void corvantaMutexLock(void* self)
{
    CORVANTA_REAL(void (*)(void*), "_ZN6QMutex4lockEv");
    real(self);
    acquire(self);
}

bool corvantaMutexTryLock(void* self, int timeout) __asm__("_ZN6QMutex7tryLockEi");
bool corvantaMutexTryLock(void* self, int timeout)
{
    CORVANTA_REAL(bool (*)(void*, int), "_ZN6QMutex7tryLockEi");
    bool const locked = real(self, timeout);
    if (locked)
        acquire(self);
    return locked;
}

void corvantaMutexUnlock(void* self) __asm__("_ZN6QMutex6unlockEv");
void corvantaMutexUnlock(void* self)
{
    CORVANTA_REAL(void (*)(void*), "_ZN6QMutex6unlockEv");
    release(self);
    real(self);
}

// ---- read-write locks
#define CORVANTA_RW_LOCK(fn, mangled)                                                                                  \
    void fn(void* self) __asm__(mangled);                                                                              \
    void fn(void* self)                                                                                                \
    {                                                                                                                  \
        CORVANTA_REAL(void (*)(void*), mangled);                                                                       \
        real(self);                                                                                                    \
        acquire(self);                                                                                                 \
    }
#define CORVANTA_RW_TRY(fn, mangled)                                                                                   \
    bool fn(void* self) __asm__(mangled);                                                                              \
    bool fn(void* self)                                                                                                \
    {                                                                                                                  \
        CORVANTA_REAL(bool (*)(void*), mangled);                                                                       \
        bool const locked = real(self);                                                                                \
        if (locked)                                                                                                    \
            acquire(self);                                                                                             \
        return locked;                                                                                                 \
    }
#define CORVANTA_RW_TRY_TIMED(fn, mangled)                                                                             \
    bool fn(void* self, int timeout) __asm__(mangled);                                                                 \
    bool fn(void* self, int timeout)                                                                                   \
    {                                                                                                                  \
        CORVANTA_REAL(bool (*)(void*, int), mangled);                                                                  \
        bool const locked = real(self, timeout);                                                                       \
        if (locked)                                                                                                    \
            acquire(self);                                                                                             \
        return locked;                                                                                                 \
    }
CORVANTA_RW_LOCK(corvantaLockForRead, "_ZN14QReadWriteLock11lockForReadEv")
CORVANTA_RW_LOCK(corvantaLockForWrite, "_ZN14QReadWriteLock12lockForWriteEv")
CORVANTA_RW_TRY(corvantaTryLockForRead, "_ZN14QReadWriteLock14tryLockForReadEv")
CORVANTA_RW_TRY(corvantaTryLockForWrite, "_ZN14QReadWriteLock15tryLockForWriteEv")
CORVANTA_RW_TRY_TIMED(corvantaTryLockForReadTimed, "_ZN14QReadWriteLock14tryLockForReadEi")
CORVANTA_RW_TRY_TIMED(corvantaTryLockForWriteTimed, "_ZN14QReadWriteLock15tryLockForWriteEi")

void corvantaReadWriteUnlock(void* self) __asm__("_ZN14QReadWriteLock6unlockEv");
void corvantaReadWriteUnlock(void* self)
{
    CORVANTA_REAL(void (*)(void*), "_ZN14QReadWriteLock6unlockEv");
    release(self);
    real(self);
}

// ---- semaphores
void corvantaSemAcquire(void* self, int n) __asm__("_ZN10QSemaphore7acquireEi");
void corvantaSemAcquire(void* self, int n)
{
    CORVANTA_REAL(void (*)(void*, int), "_ZN10QSemaphore7acquireEi");
    real(self, n);
    acquire(self);
}

bool corvantaSemTryAcquire(void* self, int n) __asm__("_ZN10QSemaphore10tryAcquireEi");
bool corvantaSemTryAcquire(void* self, int n)
{
    CORVANTA_REAL(bool (*)(void*, int), "_ZN10QSemaphore10tryAcquireEi");
    bool const got = real(self, n);
    if (got)
        acquire(self);
    return got;
}

bool corvantaSemTryAcquireTimed(void* self, int n, int timeout) __asm__("_ZN10QSemaphore10tryAcquireEii");
bool corvantaSemTryAcquireTimed(void* self, int n, int timeout)
{
    CORVANTA_REAL(bool (*)(void*, int, int), "_ZN10QSemaphore10tryAcquireEii");
    bool const got = real(self, n, timeout);
    if (got)
        acquire(self);
    return got;
}

void corvantaSemRelease(void* self, int n) __asm__("_ZN10QSemaphore7releaseEi");
void corvantaSemRelease(void* self, int n)
{
    CORVANTA_REAL(void (*)(void*, int), "_ZN10QSemaphore7releaseEi");
    release(self);
    real(self, n);
}

// ---- threads
namespace {
// Qt emits a thread's started() and finished() itself, from inside its own
// library, where the definitions below in front of QMetaObject::activate do
// not see the emission: these direct connections, made before any other
// connection of the thread (on its first connect or its start, whichever
// comes first) and so run before any queued call of the signal is posted,
// tell the run-time the order instead. Both signals are emitted on the
// thread itself. started() acquires what start() released; finished()
// releases for wait() and the like, and releases as an emission does for
// the queued calls it posts (a slot queued on finished() reads what run()
// wrote).
void orderThread(QThread* thread)
{
    static char const* const kMarked = "corvantaTsanOrder";
    if (thread->property(kMarked).toBool())
        return;
    thread->setProperty(kMarked, true);
    QObject::connect(
        thread, &QThread::started, thread,
        [thread] {
            acquire(thread);
            release(&g_queued);
        },
        Qt::DirectConnection);
    QObject::connect(
        thread, &QThread::finished, thread,
        [thread] {
            release(thread);
            release(&g_queued);
        },
        Qt::DirectConnection);
}

void orderSender(QObject const* sender)
{
    if (QThread const* thread = qobject_cast<QThread const*>(sender))
        orderThread(const_cast<QThread*>(thread));
}
} // namespace

void corvantaThreadStart(QThread* self, QThread::Priority priority) __asm__("_ZN7QThread5startENS_8PriorityE");
void corvantaThreadStart(QThread* self, QThread::Priority priority)
{
    CORVANTA_REAL(void (*)(QThread*, QThread::Priority), "_ZN7QThread5startENS_8PriorityE");
    orderThread(self);
    release(self);
    real(self, priority);
}

bool corvantaThreadWait(QThread* self, QDeadlineTimer deadline) __asm__("_ZN7QThread4waitE14QDeadlineTimer");
bool corvantaThreadWait(QThread* self, QDeadlineTimer deadline)
{
    CORVANTA_REAL(bool (*)(QThread*, QDeadlineTimer), "_ZN7QThread4waitE14QDeadlineTimer");
    bool const ended = real(self, deadline);
    if (ended)
        acquire(self);
    return ended;
}

bool corvantaThreadWaitMs(QThread* self, unsigned long ms) __asm__("_ZN7QThread4waitEm");
bool corvantaThreadWaitMs(QThread* self, unsigned long ms)
{
    CORVANTA_REAL(bool (*)(QThread*, unsigned long), "_ZN7QThread4waitEm");
    bool const ended = real(self, ms);
    if (ended)
        acquire(self);
    return ended;
}

bool corvantaThreadIsRunning(QThread const* self) __asm__("_ZNK7QThread9isRunningEv");
bool corvantaThreadIsRunning(QThread const* self)
{
    CORVANTA_REAL(bool (*)(QThread const*), "_ZNK7QThread9isRunningEv");
    bool const running = real(self);
    if (!running)
        acquire(self);
    return running;
}

bool corvantaThreadIsFinished(QThread const* self) __asm__("_ZNK7QThread10isFinishedEv");
bool corvantaThreadIsFinished(QThread const* self)
{
    CORVANTA_REAL(bool (*)(QThread const*), "_ZNK7QThread10isFinishedEv");
    bool const finished = real(self);
    if (finished)
        acquire(self);
    return finished;
}

// ---- wait conditions (the mutex is locked again inside Qt)
void corvantaWakeAll(void* self) __asm__("_ZN14QWaitCondition7wakeAllEv");
void corvantaWakeAll(void* self)
{
    CORVANTA_REAL(void (*)(void*), "_ZN14QWaitCondition7wakeAllEv");
    release(self);
    real(self);
}

void corvantaWakeOne(void* self) __asm__("_ZN14QWaitCondition7wakeOneEv");
void corvantaWakeOne(void* self)
{
    CORVANTA_REAL(void (*)(void*), "_ZN14QWaitCondition7wakeOneEv");
    release(self);
    real(self);
}

bool corvantaConditionWait(void* self, void* mutex, QDeadlineTimer deadline)
    __asm__("_ZN14QWaitCondition4waitEP6QMutex14QDeadlineTimer");
bool corvantaConditionWait(void* self, void* mutex, QDeadlineTimer deadline)
{
    CORVANTA_REAL(bool (*)(void*, void*, QDeadlineTimer), "_ZN14QWaitCondition4waitEP6QMutex14QDeadlineTimer");
    release(mutex);
    bool const woken = real(self, mutex, deadline);
    acquire(mutex);
    acquire(self);
    return woken;
}

bool corvantaConditionWaitMs(void* self, void* mutex, unsigned long ms) __asm__("_ZN14QWaitCondition4waitEP6QMutexm");
bool corvantaConditionWaitMs(void* self, void* mutex, unsigned long ms)
{
    CORVANTA_REAL(bool (*)(void*, void*, unsigned long), "_ZN14QWaitCondition4waitEP6QMutexm");
    release(mutex);
    bool const woken = real(self, mutex, ms);
    acquire(mutex);
    acquire(self);
    return woken;
}

// ---- signals and queued calls
void corvantaActivate(QObject* sender, QMetaObject const* meta, int index, void** args)
    __asm__("_ZN11QMetaObject8activateEP7QObjectPKS_iPPv");
void corvantaActivate(QObject* sender, QMetaObject const* meta, int index, void** args)
{
    CORVANTA_REAL(void (*)(QObject*, QMetaObject const*, int, void**), "_ZN11QMetaObject8activateEP7QObjectPKS_iPPv");
    release(&g_queued);
    real(sender, meta, index, args);
    // Only a blocking queued call has run the receiver's slot by now.
    if (hasBlockingConnection(sender))
        acquire(&g_queued);
}

// ---- connections and invoked calls
QMetaObject::Connection corvantaConnectString(QObject const* sender, char const* signal, QObject const* receiver,
                                              char const* method, Qt::ConnectionType type)
    __asm__("_ZN7QObject7connectEPKS_PKcS1_S3_N2Qt14ConnectionTypeE");
QMetaObject::Connection corvantaConnectString(QObject const* sender, char const* signal, QObject const* receiver,
                                              char const* method, Qt::ConnectionType type)
{
    using Real = QMetaObject::Connection (*)(QObject const*, char const*, QObject const*, char const*,
                                             Qt::ConnectionType);
    CORVANTA_REAL(Real, "_ZN7QObject7connectEPKS_PKcS1_S3_N2Qt14ConnectionTypeE");
    orderSender(sender);
    QMetaObject::Connection c = real(sender, signal, receiver, method, type);
    if (c && blocking(type))
        noteBlockingSender(sender);
    return c;
}

QMetaObject::Connection corvantaConnectMethod(QObject const* sender, QMetaMethod const& signal,
                                              QObject const* receiver, QMetaMethod const& method,
                                              Qt::ConnectionType type)
    __asm__("_ZN7QObject7connectEPKS_RK11QMetaMethodS1_S4_N2Qt14ConnectionTypeE");
QMetaObject::Connection corvantaConnectMethod(QObject const* sender, QMetaMethod const& signal,
                                              QObject const* receiver, QMetaMethod const& method,
                                              Qt::ConnectionType type)
{
    using Real = QMetaObject::Connection (*)(QObject const*, QMetaMethod const&, QObject const*, QMetaMethod const&,
                                             Qt::ConnectionType);
    CORVANTA_REAL(Real, "_ZN7QObject7connectEPKS_RK11QMetaMethodS1_S4_N2Qt14ConnectionTypeE");
    orderSender(sender);
    QMetaObject::Connection c = real(sender, signal, receiver, method, type);
    if (c && blocking(type))
        noteBlockingSender(sender);
    return c;
}

QMetaObject::Connection corvantaConnectImpl(QObject const* sender, void** signal, QObject const* receiver,
                                            void** slotPtr, QtPrivate::QSlotObjectBase* slot, Qt::ConnectionType type,
                                            int const* types, QMetaObject const* senderMetaObject)
    __asm__("_ZN7QObject11connectImplEPKS_PPvS1_S3_PN9QtPrivate15QSlotObjectBaseEN2Qt14ConnectionTypeEPKiPK11QMetaObject");
QMetaObject::Connection corvantaConnectImpl(QObject const* sender, void** signal, QObject const* receiver,
                                            void** slotPtr, QtPrivate::QSlotObjectBase* slot, Qt::ConnectionType type,
                                            int const* types, QMetaObject const* senderMetaObject)
{
    using Real = QMetaObject::Connection (*)(QObject const*, void**, QObject const*, void**,
                                             QtPrivate::QSlotObjectBase*, Qt::ConnectionType, int const*,
                                             QMetaObject const*);
    CORVANTA_REAL(
        Real, "_ZN7QObject11connectImplEPKS_PPvS1_S3_PN9QtPrivate15QSlotObjectBaseEN2Qt14ConnectionTypeEPKiPK11QMetaObject");
    orderSender(sender);
    QMetaObject::Connection c = real(sender, signal, receiver, slotPtr, slot, type, types, senderMetaObject);
    if (c && blocking(type))
        noteBlockingSender(sender);
    return c;
}

bool corvantaInvokeMethodImpl(QObject* object, QtPrivate::QSlotObjectBase* slot, Qt::ConnectionType type, void* ret)
    __asm__("_ZN11QMetaObject16invokeMethodImplEP7QObjectPN9QtPrivate15QSlotObjectBaseEN2Qt14ConnectionTypeEPv");
bool corvantaInvokeMethodImpl(QObject* object, QtPrivate::QSlotObjectBase* slot, Qt::ConnectionType type, void* ret)
{
    CORVANTA_REAL(bool (*)(QObject*, QtPrivate::QSlotObjectBase*, Qt::ConnectionType, void*),
                  "_ZN11QMetaObject16invokeMethodImplEP7QObjectPN9QtPrivate15QSlotObjectBaseEN2Qt14ConnectionTypeEPv");
    release(&g_queued);
    bool const done = real(object, slot, type, ret);
    if (blocking(type))
        acquire(&g_queued);
    return done;
}

bool corvantaInvokeMethod(QObject* object, char const* member, Qt::ConnectionType type, QGenericReturnArgument ret,
                          QGenericArgument a0, QGenericArgument a1, QGenericArgument a2, QGenericArgument a3,
                          QGenericArgument a4, QGenericArgument a5, QGenericArgument a6, QGenericArgument a7,
                          QGenericArgument a8, QGenericArgument a9)
    __asm__("_ZN11QMetaObject12invokeMethodEP7QObjectPKcN2Qt14ConnectionTypeE22QGenericReturnArgument16QGenericArgumentS7_S7_S7_S7_S7_S7_S7_S7_S7_");
bool corvantaInvokeMethod(QObject* object, char const* member, Qt::ConnectionType type, QGenericReturnArgument ret,
                          QGenericArgument a0, QGenericArgument a1, QGenericArgument a2, QGenericArgument a3,
                          QGenericArgument a4, QGenericArgument a5, QGenericArgument a6, QGenericArgument a7,
                          QGenericArgument a8, QGenericArgument a9)
{
    using Real = bool (*)(QObject*, char const*, Qt::ConnectionType, QGenericReturnArgument, QGenericArgument,
                          QGenericArgument, QGenericArgument, QGenericArgument, QGenericArgument, QGenericArgument,
                          QGenericArgument, QGenericArgument, QGenericArgument, QGenericArgument);
    CORVANTA_REAL(Real, "_ZN11QMetaObject12invokeMethodEP7QObjectPKcN2Qt14ConnectionTypeE22QGenericReturnArgument16"
                        "QGenericArgumentS7_S7_S7_S7_S7_S7_S7_S7_S7_");
    release(&g_queued);
    bool const done = real(object, member, type, ret, a0, a1, a2, a3, a4, a5, a6, a7, a8, a9);
    if (blocking(type))
        acquire(&g_queued);
    return done;
}

void corvantaPostEvent(QObject* receiver, QEvent* event, int priority)
    __asm__("_ZN16QCoreApplication9postEventEP7QObjectP6QEventi");
void corvantaPostEvent(QObject* receiver, QEvent* event, int priority)
{
    CORVANTA_REAL(void (*)(QObject*, QEvent*, int), "_ZN16QCoreApplication9postEventEP7QObjectP6QEventi");
    release(&g_queued);
    real(receiver, event, priority);
}

namespace {
template <class Real>
bool deliver(Real real, QCoreApplication* app, QObject* receiver, QEvent* event)
{
    bool const queued = queuedCall(event);
    if (queued)
        acquire(&g_queued);
    bool const done = real(app, receiver, event);
    if (queued)
        release(&g_queued);
    return done;
}
} // namespace

bool corvantaApplicationNotify(QCoreApplication* self, QObject* receiver, QEvent* event)
    __asm__("_ZN12QApplication6notifyEP7QObjectP6QEvent");
bool corvantaApplicationNotify(QCoreApplication* self, QObject* receiver, QEvent* event)
{
    CORVANTA_REAL(bool (*)(QCoreApplication*, QObject*, QEvent*), "_ZN12QApplication6notifyEP7QObjectP6QEvent");
    return deliver(real, self, receiver, event);
}

bool corvantaCoreApplicationNotify(QCoreApplication* self, QObject* receiver, QEvent* event)
    __asm__("_ZN16QCoreApplication6notifyEP7QObjectP6QEvent");
bool corvantaCoreApplicationNotify(QCoreApplication* self, QObject* receiver, QEvent* event)
{
    CORVANTA_REAL(bool (*)(QCoreApplication*, QObject*, QEvent*), "_ZN16QCoreApplication6notifyEP7QObjectP6QEvent");
    return deliver(real, self, receiver, event);
}

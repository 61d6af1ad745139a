#pragma once
// Waiting in tests without depending on the machine's speed.
//
// settle(ms) runs the event loop until a single-shot timer of `ms`, started
// at the call, has fired. Qt fires due timers in the order they fall due, so
// every timer started before the call with an interval up to `ms` has fired
// by then, however long the process was kept from running; QTest::qWait(ms)
// only promises that `ms` of wall time passed, and can return before a timer
// due within it ran when the process was stalled. Deferred deletions are
// carried out, as QTest::qWait does.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QThread>
#include <QTimer>

namespace CorvantaTest {

inline void settle(int ms)
{
    bool fired = false;
    QTimer::singleShot(ms < 0 ? 0 : ms, [&fired] { fired = true; });
    QElapsedTimer guard; // a broken event loop must not hang the program
    guard.start();
    while (!fired && guard.elapsed() < 600000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!fired)
            QThread::msleep(1);
    }
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace CorvantaTest

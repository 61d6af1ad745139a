// Linked into every GoogleTest program of the tree (cmake/Corvanta.cmake
// gives it to each executable that links GoogleTest, beside
// cmake/TestTempGuard.cpp): the programs a test starts get the signal
// dispositions of a program started at an interactive terminal, whatever
// the test program was started with.
//
// A signal a process ignores stays ignored in every program it starts
// (exec keeps SIG_IGN, and the blocked mask), so a test program started
// under `nohup` (SIGHUP ignored) or as a background job of a script
// (SIGINT and SIGQUIT ignored) would start a corvanta-host that ignores the
// signal a test sends it, and the test would wait for an end that never
// comes. Before main, each of those signals that the process ignores is
// given a handler that does nothing instead: the test program itself still
// lives through them, as it was asked to, and exec, which resets every
// handled signal to its default, gives each program it starts the default.
// They are unblocked too. A test that wants another disposition in a child
// sets it there (RPC/tests/CleanupTest.cpp's "HupIgnored").
#include <signal.h>

#include <initializer_list>

namespace {

void leftAlone(int) {}

struct ChildrenStartWithDefaultSignals {
  ChildrenStartWithDefaultSignals() {
    sigset_t unblocked;
    sigemptyset(&unblocked);
    for (const int s : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2}) {
      sigaddset(&unblocked, s);
      struct sigaction now;
      if (::sigaction(s, nullptr, &now) != 0 || (now.sa_flags & SA_SIGINFO) || now.sa_handler != SIG_IGN) continue;
      struct sigaction alone = {};
      alone.sa_handler = leftAlone;
      alone.sa_flags = SA_RESTART;
      sigemptyset(&alone.sa_mask);
      ::sigaction(s, &alone, nullptr);
    }
    ::sigprocmask(SIG_UNBLOCK, &unblocked, nullptr);
  }
};

const ChildrenStartWithDefaultSignals childrenStartWithDefaultSignals;

}  // namespace
